#pragma once
// A node that carries one renderer light and keeps it at the node's world
// transform (animations included); drawing the node adds the light to the
// current render scene, so a hidden light node gives no light. Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/scene/SceneNode.h"

class RenderLight;

// Light type data of a scene file: packed diffuse, specular and shadow
// colours at 0, 4, 8; intensity f32 at 12; point range or spot cone at 16;
// spot range at 20; spot inner cone at 24; kind u8 at 28 (1 point, 2 spot,
// 3 directional); casts shadows u8 at 29; light mask u32 at 32.
constexpr size_t kSceneLightDataSize = 36;

class SceneLight : public SceneNode {
public:
    // Takes ownership of the light.
    SceneLight(const char* name, RenderLight* light);
    static SceneLight* Create(const char* name, RenderLight* light) { return new SceneLight(name, light); }
    // Deletes the light.
    ~SceneLight() override;

    // The light that a scene file's type data describes (kSceneLightDataSize
    // bytes), owned by the caller. Fatal "SceneLight: invalid light type %d"
    // for a kind other than 1 to 3.
    static RenderLight* CreateLightFromData(const uint8_t* typeData);

    // The node of a scene's node record of this kind, built from its type
    // data; the caller owns the returned reference.
    static SceneLight* CreateFromRecord(SceneResource* scene, const uint8_t* record);

    uint32_t GetObjectType() const override { return kSceneObjectLight; }
    // The node's update, then the light takes the node's world transform.
    void Update(float dt) override;
    // A copy of the light in a new node with this node's copied state.
    SceneLight* Clone() const override;
    // Adds the light to the current render scene.
    void Render() override;

    RenderLight* GetLight() const { return m_light; }

private:
    RenderLight* m_light;  // owned
};
