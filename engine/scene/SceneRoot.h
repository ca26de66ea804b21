#pragma once
// Holds the node "root" under which game and interface code hang their
// scenes. Main thread only.

class SceneNode;

class SceneRoot {
public:
    // Creates the node "root".
    SceneRoot();
    // Removes the root's children, then releases it.
    ~SceneRoot();
    SceneRoot(const SceneRoot&) = delete;
    SceneRoot& operator=(const SceneRoot&) = delete;

    // Removes all children of the root.
    void Clear();
    // SceneNode::Update of the root; dt in seconds.
    void Update(float dt);
    // SceneNode::RenderSubtree of the root, inside a render scene.
    void Render();

    SceneNode* GetRoot() const { return m_root; }

private:
    SceneNode* m_root;  // owned
};
