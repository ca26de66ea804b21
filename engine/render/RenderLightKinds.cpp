/*
 * Builds the point, spot and directional lights and copies them. Each Clone constructs the new
 * light first, which fixes its kind and direction, and only then calls CopySettings, since that
 * call leaves both as the destination has them.
 */
#include "engine/math/Quaternion.h"
#include "engine/render/RenderLight.h"

namespace {

Transform TransformFromDirection(const Vector4& direction) {
    Matrix4 rotation;
    Matrix4::SetRotationFromDirection(rotation, direction);
    Transform transform;
    Transform::FromMatrix(transform, rotation);
    return transform;
}

}  // namespace

PointLight::PointLight(const Vector4& position, float range)
    : RenderLight(Transform(position, Quaternion()), kPointLight), m_range(range) {}

RenderLight* PointLight::Clone() const {
    PointLight* light = new PointLight(m_transform.position, m_range);
    CopySettings(*light, *this);
    return light;
}

SpotLight::SpotLight(const Transform& transform, float range, float cone)
    : RenderLight(transform, kSpotLight), m_range(range), m_cone(cone), m_innerCone(0.0f) {}

RenderLight* SpotLight::Clone() const {
    SpotLight* light = new SpotLight(m_transform, m_range, m_cone);
    // CopySettings handles only what the base class holds, and the constructor sets the inner cone
    // to 0, so it is carried over here.
    light->m_innerCone = m_innerCone;
    CopySettings(*light, *this);
    return light;
}

DirectionalLight::DirectionalLight(const Vector4& direction)
    : RenderLight(TransformFromDirection(direction), kDirectionalLight) {}

RenderLight* DirectionalLight::Clone() const {
    DirectionalLight* light = new DirectionalLight(m_direction);
    CopySettings(*light, *this);
    return light;
}

// Going through SetTransform keeps the transform and the stored direction in step.
void DirectionalLight::SetDirection(const Vector4& direction) { SetTransform(TransformFromDirection(direction)); }
