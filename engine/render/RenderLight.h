#pragma once
// Lights as scenes hand them to the render device: point, spot and
// directional lights on one base, each with its shadow settings and, after a
// shadow pass, the shadow map and shadow matrix.
//
// Lights belong to whoever creates them; scenes and the device only point at
// them. Lights that cast shadows are listed in a process-wide caster list
// while their flag is set. Main thread only.

#include <cstdint>

#include "engine/math/Matrix4.h"
#include "engine/math/Transform.h"
#include "engine/math/Vector4.h"

class TextureHandle;

enum RenderLightKind {
    kPointLight = 1,
    kSpotLight = 2,
    kDirectionalLight = 3,
};

class RenderLight {
public:
    // Default colours white, intensity 1, shadow colour opaque black, light
    // mask all bits, identity shadow matrix, no shadow map, shadow-map size
    // 512 x 512, no shadow.
    RenderLight(const Transform& transform, int kind);
    // Releases the shadow map and leaves the caster list.
    virtual ~RenderLight();
    RenderLight(const RenderLight&) = delete;
    RenderLight& operator=(const RenderLight&) = delete;

    // A new light of the same kind and settings, owned by the caller, with an
    // identity shadow matrix and no shadow map.
    virtual RenderLight* Clone() const = 0;

    // Copies the transform and recomputes the direction.
    void SetTransform(const Transform& transform);
    // Copies all four components into the transform's position.
    void SetPosition(const Vector4& position);
    void SetDiffuseColor(float red, float green, float blue);
    void SetSpecularColor(float red, float green, float blue, float alpha);
    // Scales diffuse and specular red, green, blue when they are uploaded.
    void SetIntensity(float intensity);
    // Colour of the shadowed area.
    void SetShadowColor(float red, float green, float blue, float alpha);
    // The light reaches only materials whose mask shares a bit with it.
    void SetLightMask(int32_t mask);
    // Viewport of the shadow pass, in pixels.
    void SetShadowMapSize(int width, int height);
    // Joins the caster list when the flag turns on; leaves it and releases
    // the shadow map when it turns off. Setting the same value does nothing.
    void SetCastsShadow(bool castsShadow);
    // Drops the shadow map reference, if any.
    void ReleaseShadowMap();
    // Starts drawing the casters inside the box (minimum and maximum
    // corners) into the bound depth target from this light: ShadowScene
    // becomes the current scene, in its shadow pass.
    void BeginShadowPass(const Vector4& boxMin, const Vector4& boxMax);
    // Draws the queued casters and keeps the depth target's texture as the
    // shadow map.
    void EndShadowPass();

    const Transform& GetTransform() const { return m_transform; }
    // Rotation of (0, 0, 1) times the z scale; w = 0.
    const Vector4& GetDirection() const { return m_direction; }
    const float* GetDiffuseColor() const { return m_diffuse; }  // 3 floats
    float GetIntensity() const { return m_intensity; }
    const float* GetSpecularColor() const { return m_specular; }   // 4 floats
    const float* GetShadowColor() const { return m_shadowColor; }  // 4 floats
    int32_t GetLightMask() const { return m_lightMask; }
    int GetKind() const { return m_kind; }
    // World space to shadow-map texture space.
    const Matrix4& GetShadowMatrix() const { return m_shadowMatrix; }
    TextureHandle* GetShadowMap() const { return m_shadowMap; }
    bool HasShadowMap() const { return m_shadowMap != nullptr; }
    int GetShadowMapWidth() const { return m_shadowMapWidth; }
    int GetShadowMapHeight() const { return m_shadowMapHeight; }
    bool CastsShadow() const { return m_castsShadow; }

    // Releases destination's shadow map, then copies transform, colours,
    // intensity, shadow colour, light mask, shadow-map size and the shadow
    // flag, moving destination on or off the caster list with the flag. The
    // direction, kind and shadow matrix stay destination's own.
    static void CopySettings(RenderLight& destination, const RenderLight& source);

protected:
    void UpdateDirection();

    Transform m_transform;
    Vector4 m_direction;
    float m_diffuse[3];
    float m_intensity;
    float m_specular[4];
    float m_shadowColor[4];
    int32_t m_lightMask;
    int32_t m_kind;
    Matrix4 m_shadowMatrix;
    TextureHandle* m_shadowMap;  // holds a reference
    int32_t m_shadowMapWidth;
    int32_t m_shadowMapHeight;
    bool m_castsShadow;
};

class PointLight : public RenderLight {
public:
    // At position, identity rotation, scale 1.
    PointLight(const Vector4& position, float range);
    RenderLight* Clone() const override;

    void SetRange(float range) { m_range = range; }
    float GetRange() const { return m_range; }

private:
    float m_range;
};

class SpotLight : public RenderLight {
public:
    // Inner cone 0: the light fades from the axis out to the cone value.
    SpotLight(const Transform& transform, float range, float cone);
    RenderLight* Clone() const override;

    void SetRange(float range) { m_range = range; }
    void SetCone(float cone) { m_cone = cone; }
    void SetInnerCone(float innerCone) { m_innerCone = innerCone; }
    float GetRange() const { return m_range; }
    float GetCone() const { return m_cone; }
    float GetInnerCone() const { return m_innerCone; }

private:
    float m_range;
    float m_cone;
    float m_innerCone;
};

class DirectionalLight : public RenderLight {
public:
    // The transform is the rotation that turns z onto the direction.
    explicit DirectionalLight(const Vector4& direction);
    RenderLight* Clone() const override;

    // Rebuilds the transform from the direction and recomputes it.
    void SetDirection(const Vector4& direction);
};

// The lights whose shadow flag is set, in no particular order.
int GetShadowCasterCount();
RenderLight* GetShadowCaster(int index);
