#pragma once
// A node that carries a projection; game code reads it with the node's world
// matrix to set up a view. Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/math/Projection.h"
#include "engine/scene/SceneNode.h"

// Camera type data of a scene file: f32 vertical field of view in radians,
// aspect, left, right, bottom, top, near, far at 0 to 28; u32 at 32: non-zero
// for a perspective projection, zero for an orthographic one.
constexpr size_t kSceneCameraDataSize = 36;

class SceneCameraNode : public SceneNode {
public:
    // With a default projection.
    explicit SceneCameraNode(const char* name);
    static SceneCameraNode* Create(const char* name) { return new SceneCameraNode(name); }

    // The projection that a scene file's type data describe.
    void SetProjectionFromData(const uint8_t* typeData);

    // The node of a scene's node record of this kind, built from its type
    // data; the caller owns the returned reference.
    static SceneCameraNode* CreateFromRecord(SceneResource* scene, const uint8_t* record);

    uint32_t GetObjectType() const override { return kSceneObjectCamera; }
    SceneCameraNode* Clone() const override;

    Projection projection;
};
