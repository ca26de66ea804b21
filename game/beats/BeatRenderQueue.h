#pragma once
// The beat parts one view draws: the beats' Render adds the root node of
// each part it shows, and the view draws them in the order added inside its
// render scene. The nodes are not owned; they must live until the queue is
// drawn or emptied. The storage is kept from frame to frame. Main thread only.

#include "engine/core/DynArray.h"

class SceneNode;

class BeatRenderQueue {
public:
    // Null is ignored.
    void AddNode(SceneNode* node);
    // RenderSubtree of every node in order (between the scene's Begin and
    // End), then empties the queue.
    void Draw();
    void Empty() { m_nodes.Empty(); }

    int Num() const { return m_nodes.Num(); }
    SceneNode* GetNode(int index) const { return m_nodes[index]; }

private:
    DynArray<SceneNode*> m_nodes;
};
