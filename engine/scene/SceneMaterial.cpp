/*
 * Feeds animated colours, alpha and texture matrices into a reference-counted render material.
 * Apply evaluates the players of the bindings at their current time and does not advance them, so
 * the animations must be updated beforehand. The light mask takes a separate path: the object
 * keeps only an index, and ApplyLightMask looks it up in the list it is given.
 */
#include "engine/scene/SceneMaterial.h"

#include "engine/anim/AnimBinding.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Transform.h"
#include "engine/math/Vector4.h"
#include "engine/render/Material.h"

namespace {

constexpr int kMaxAnimatedLayers = 4;

// Clamps before the cast, so a component never spills into the neighbouring byte of the packed
// colour. For example, 0.5 gives 127.5 and packs as 127, while 1.2 gives 306 and packs as 255.
uint32_t PackComponent(float value) {
    float scaled = value * 255.0f;
    // Written so that NaN lands on 0.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<uint32_t>(scaled);
}

// Red in the lowest byte, then green, blue and alpha.
uint32_t PackMaterialColor(const Vector4& color) {
    return PackComponent(color.x) | PackComponent(color.y) << 8 | PackComponent(color.z) << 16 |
           PackComponent(color.w) << 24;
}

}  // namespace

SceneMaterial::SceneMaterial(const char* materialName, Material* renderMaterial)
    : SceneObject(materialName), m_material(renderMaterial) {
    m_material->AddRef();
}

SceneMaterial::~SceneMaterial() { m_material->Release(); }

bool SceneMaterial::SupportsAnimType(uint32_t animType) const {
    // One range test suffices because the supported types are consecutive, from the diffuse colour
    // up to texture layer 3 (6 + 3 = 9).
    return animType >= kAnimDiffuseColor && animType <= kAnimTextureLayer0 + 3;
}

SceneMaterial* SceneMaterial::Clone() const {
    Material* copy = m_material->Clone();
    SceneMaterial* clone = new SceneMaterial(name, copy);
    // The constructor took its own reference, so the one from Material::Clone is given up here;
    // keeping it would leak the copy.
    copy->Release();
    clone->CopyAnimsFrom(*this);
    clone->m_lightMaskIndex = m_lightMaskIndex;
    return clone;
}

void SceneMaterial::Apply() {
    int layers = m_material->textureCount < kMaxAnimatedLayers ? m_material->textureCount : kMaxAnimatedLayers;
    for (int i = 0; i < layers; ++i) {
        uint32_t animType = kAnimTextureLayer0 + static_cast<uint32_t>(i);
        Matrix4 matrix;
        if (HasAnim(animType)) {
            Transform transform;
            FindAnimBinding(animType)->player.EvaluateTransform(transform);
            transform.ToMatrix(matrix);
        }
        // Written for layers without an animation too, so a matrix set on the material elsewhere
        // does not survive Apply.
        m_material->textures[i].SetMatrix(matrix.m);
    }
    if (HasAnim(kAnimDiffuseColor)) {
        Vector4 color;
        FindAnimBinding(kAnimDiffuseColor)->player.EvaluateColor(color);
        m_material->SetDiffuseColor(PackMaterialColor(color));
    }
    if (HasAnim(kAnimAmbientColor)) {
        Vector4 color;
        FindAnimBinding(kAnimAmbientColor)->player.EvaluateColor(color);
        m_material->SetAmbientColor(PackMaterialColor(color));
    }
    if (HasAnim(kAnimAlpha)) m_material->SetAlpha(FindAnimBinding(kAnimAlpha)->player.EvaluateFloat());
}

void SceneMaterial::ApplyLightMask(const DynArray<uint32_t>& lightMasks) {
    // Index -1 means no mask and ends here, as does an index past the list: with 3 masks, only 0
    // to 2 are looked up.
    if (m_lightMaskIndex < 0 || m_lightMaskIndex >= lightMasks.Num()) return;
    m_material->SetLightMask(static_cast<int>(lightMasks[m_lightMaskIndex]));
}
