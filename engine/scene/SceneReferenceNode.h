#pragma once
// A node that instantiates another scene under itself, so that scenes can be
// assembled from other scenes. The content is built once, when the node is
// made; it then consists of ordinary nodes owned by this one, and the
// referenced scene is not held. Main thread only.

#include <cstdint>

#include "engine/core/Path.h"
#include "engine/scene/SceneNode.h"

// Reference nodes being instantiated at one time, nested, at most.
constexpr int kSceneReferenceDepthLimit = 5;

class SceneReferenceNode : public SceneNode {
public:
    // Stores the scene name and instantiates it at once. Fatal through the
    // bounded copy for a scene name of 512 characters or more.
    SceneReferenceNode(const char* name, const char* sceneName);

    // The node of a scene's reference record: the scene named by the type
    // data, instantiated, then the node's own flags, transform and
    // animations from the record. The caller owns the returned reference.
    static SceneReferenceNode* CreateFromRecord(SceneResource* scene, const uint8_t* record);

    // Builds a tree from the named scene's top record (waiting for the
    // scene to load) and moves the top node's children under this node in
    // their order; the top node itself is discarded. Fatal
    // "SceneReferenceNode: exceeded depth limit" when a sixth nested
    // instantiation starts (a scene that references itself, for one), and
    // "SceneReferenceNode: %s is not a scene" for a name of another type.
    void Instantiate();

    uint32_t GetObjectType() const override { return kSceneObjectReference; }
    // The same scene name and copies of this node's state and content,
    // which is not instantiated again (the clone holds it once).
    SceneReferenceNode* Clone() const override;

    const char* GetSceneName() const { return m_sceneName.text; }

private:
    // Without instantiating.
    explicit SceneReferenceNode(const char* name);

    Path m_sceneName;
};
