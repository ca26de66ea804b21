/*
 * Holds the settings of one light and keeps a global list of the lights that cast shadows. The
 * list stores plain pointers, so membership has to follow the m_castsShadow flag exactly and end
 * when the light is destroyed. The direction is derived from the transform and is recomputed when
 * the whole transform is set. Each light also owns a reference on its shadow map, given up when
 * casting stops, when settings are copied over it or when it is destroyed.
 */
#include "engine/render/RenderLight.h"

#include <cassert>

#include "engine/core/DynArray.h"
#include "engine/render/TextureHandle.h"

namespace {

DynArray<RenderLight*> g_shadowCasters;

void AddShadowCaster(RenderLight* light) { g_shadowCasters.Append(light); }

// Order is not kept: the last entry takes the removed one's place.
void RemoveShadowCaster(RenderLight* light) {
    int index = g_shadowCasters.FindIndex(light);
    if (index < 0) return;
    int last = g_shadowCasters.Num() - 1;
    // Removing A from [A, B, C] gives [C, B], so an index obtained before a removal may name
    // another light afterwards. When the entry is itself the last, this assigns it to itself.
    g_shadowCasters[index] = g_shadowCasters[last];
    g_shadowCasters.RemoveIndex(last);
}

void SetColor(float* out, int count, const float* in) {
    for (int i = 0; i < count; ++i) out[i] = in[i];
}

}  // namespace

int GetShadowCasterCount() { return g_shadowCasters.Num(); }

RenderLight* GetShadowCaster(int index) {
    assert(index >= 0 && index < g_shadowCasters.Num());
    // Repeats the assert's test so that a bad index yields null where asserts are compiled out.
    if (index < 0 || index >= g_shadowCasters.Num()) return nullptr;
    return g_shadowCasters[index];
}

RenderLight::RenderLight(const Transform& transform, int kind)
    : m_transform(transform),
      m_diffuse{1.0f, 1.0f, 1.0f},
      m_intensity(1.0f),
      m_specular{1.0f, 1.0f, 1.0f, 1.0f},
      m_shadowColor{0.0f, 0.0f, 0.0f, 1.0f},
      m_lightMask(-1),
      m_kind(kind),
      m_shadowMap(nullptr),
      m_shadowMapWidth(512),
      m_shadowMapHeight(512),
      m_castsShadow(false) {
    UpdateDirection();
}

RenderLight::~RenderLight() {
    ReleaseShadowMap();
    // Called without checking the flag, because removing a light that is not listed does nothing.
    RemoveShadowCaster(this);
}

void RenderLight::UpdateDirection() {
    // The light points along its local +Z axis. Scaling by scale.z means the result is not always
    // of unit length: no rotation and a scale.z of 2 give (0, 0, 2, 0). A w of 0 keeps translation
    // from affecting it.
    m_transform.rotation.Rotate(m_direction, Vector4(0.0f, 0.0f, 1.0f, 0.0f));
    m_direction.x *= m_transform.scale.z;
    m_direction.y *= m_transform.scale.z;
    m_direction.z *= m_transform.scale.z;
    m_direction.w = 0.0f;
}

void RenderLight::SetTransform(const Transform& transform) {
    m_transform = transform;
    UpdateDirection();
}

// The direction depends on rotation and scale alone, so it needs no update here.
void RenderLight::SetPosition(const Vector4& position) { m_transform.position = position; }

void RenderLight::SetDiffuseColor(float red, float green, float blue) {
    const float color[3] = {red, green, blue};
    SetColor(m_diffuse, 3, color);
}

void RenderLight::SetSpecularColor(float red, float green, float blue, float alpha) {
    const float color[4] = {red, green, blue, alpha};
    SetColor(m_specular, 4, color);
}

void RenderLight::SetIntensity(float intensity) { m_intensity = intensity; }

void RenderLight::SetShadowColor(float red, float green, float blue, float alpha) {
    const float color[4] = {red, green, blue, alpha};
    SetColor(m_shadowColor, 4, color);
}

void RenderLight::SetLightMask(int32_t mask) { m_lightMask = mask; }

void RenderLight::SetShadowMapSize(int width, int height) {
    m_shadowMapWidth = width;
    m_shadowMapHeight = height;
}

void RenderLight::SetCastsShadow(bool castsShadow) {
    // Without this return, a repeated true would list the light twice, and the single removal in
    // the destructor would leave a dangling pointer behind.
    if (castsShadow == m_castsShadow) return;
    m_castsShadow = castsShadow;
    if (castsShadow) {
        AddShadowCaster(this);
    } else {
        RemoveShadowCaster(this);
        ReleaseShadowMap();
    }
}

void RenderLight::ReleaseShadowMap() {
    if (m_shadowMap == nullptr) return;
    TextureHandle* map = m_shadowMap;
    m_shadowMap = nullptr;
    map->Release();
}

void RenderLight::CopySettings(RenderLight& destination, const RenderLight& source) {
    // The destination gives up its own map and does not receive the source's; only the map's size
    // is copied.
    destination.ReleaseShadowMap();
    destination.m_transform = source.m_transform;
    SetColor(destination.m_diffuse, 3, source.m_diffuse);
    destination.m_intensity = source.m_intensity;
    SetColor(destination.m_specular, 4, source.m_specular);
    SetColor(destination.m_shadowColor, 4, source.m_shadowColor);
    destination.m_lightMask = source.m_lightMask;
    destination.m_shadowMapWidth = source.m_shadowMapWidth;
    destination.m_shadowMapHeight = source.m_shadowMapHeight;
    // The removal must test the old flag, before the next line overwrites it. When both lights
    // cast, the destination is taken out and added again, so it stays listed once.
    if (destination.m_castsShadow) RemoveShadowCaster(&destination);
    destination.m_castsShadow = source.m_castsShadow;
    if (destination.m_castsShadow) AddShadowCaster(&destination);
}
