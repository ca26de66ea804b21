#pragma once
// A model node's own copy of a scene material: the render Material it feeds
// and the animations of its colours, alpha and texture layers, pushed into
// the material each time the node renders. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/scene/SceneObject.h"

class Material;

// The light-mask index of a material that takes no light mask from its scene.
constexpr int32_t kSceneMaterialNoLightMask = -1;

class SceneMaterial : public SceneObject {
public:
    // Takes a new reference on material (not null); light-mask index -1.
    SceneMaterial(const char* name, Material* material);
    // A material of its own built from a scene's material record, with the
    // record's animations and light-mask index (its mask applied when the
    // scene's list has that entry). The caller owns the returned reference.
    static SceneMaterial* CreateFromRecord(SceneResource* scene, const uint8_t* record);
    // Releases the material.
    ~SceneMaterial() override;

    uint32_t GetObjectType() const override { return kSceneObjectMaterial; }
    // Diffuse and ambient colour, alpha and texture layers 0 to 3.
    bool SupportsAnimType(uint32_t animType) const override;
    // A copy of the material (Material::Clone) under the same name, with
    // clones of the bindings and the same light-mask index.
    SceneMaterial* Clone() const override;

    // Texture layer i (at most four) takes the transform of anim type 6 + i
    // as its texture matrix, or the identity without that animation; then
    // the diffuse colour, ambient colour and alpha animations, where present.
    // Colours are packed with each component times 255, truncated toward
    // zero and clamped to 0 to 255.
    void Apply();
    // With an index at least 0 and below the number of masks, the material
    // takes that entry as its light mask; otherwise nothing changes.
    void ApplyLightMask(const DynArray<uint32_t>& lightMasks);

    // An index into the scene's light-mask list, or kSceneMaterialNoLightMask.
    void SetLightMaskIndex(int32_t index) { m_lightMaskIndex = index; }
    int32_t GetLightMaskIndex() const { return m_lightMaskIndex; }
    Material* GetMaterial() const { return m_material; }

private:
    Material* m_material;  // one reference
    int32_t m_lightMaskIndex = kSceneMaterialNoLightMask;
};
