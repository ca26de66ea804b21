/*
 * Turns the light data of a scene file into a renderer light and ties that light to a node. A new
 * light starts with placeholder placement; Update moves it to the node's world transform, and
 * Render hands it to the current render scene, if there is one. Render sets no transform, so the
 * light is drawn where the last Update left it.
 */
#include "engine/scene/SceneLight.h"

#include "engine/core/ByteOrder.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Transform.h"
#include "engine/platform/os/FatalError.h"
#include "engine/render/RenderLight.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/ScenePackedColor.h"

SceneLight::SceneLight(const char* nodeName, RenderLight* ownedLight) : SceneNode(nodeName), m_light(ownedLight) {}

SceneLight::~SceneLight() { delete m_light; }

RenderLight* SceneLight::CreateLightFromData(const uint8_t* data) {
    RenderLight* created = nullptr;
    uint8_t kind = ReadU8(data + 28);
    switch (kind) {
        case kPointLight:
            created = new PointLight(Vector4(0.0f, 0.0f, 0.0f, 0.0f), ReadLEFloat(data + 16));
            break;
        case kSpotLight: {
            Transform identity;
            identity.SetIdentity();
            // The range at 20 is passed before the cone at 16, the reverse of their order in the
            // record.
            SpotLight* spot = new SpotLight(identity, ReadLEFloat(data + 20), ReadLEFloat(data + 16));
            spot->SetInnerCone(ReadLEFloat(data + 24));
            created = spot;
            break;
        }
        case kDirectionalLight:
            created = new DirectionalLight(Vector4(0.0f, -1.0f, 0.0f, 0.0f));
            break;
        default:
            FatalError("SceneLight: invalid light type %d", kind);
    }
    ScenePackedColor diffuse(ReadLE32(data + 0));
    // The unpacked diffuse alpha is not passed on, unlike that of the specular and shadow colours.
    created->SetDiffuseColor(diffuse.r, diffuse.g, diffuse.b);
    created->SetIntensity(ReadLEFloat(data + 12));
    ScenePackedColor specular(ReadLE32(data + 4));
    created->SetSpecularColor(specular.r, specular.g, specular.b, specular.a);
    created->SetLightMask(ReadLEI32(data + 32));
    ScenePackedColor shadow(ReadLE32(data + 8));
    created->SetShadowColor(shadow.r, shadow.g, shadow.b, shadow.a);
    created->SetCastsShadow(ReadU8(data + 29) != 0);
    return created;
}

void SceneLight::Update(float dt) {
    // The node updates first, so that the matrix read below reflects this step and the light does
    // not trail its node.
    SceneNode::Update(dt);
    Transform transform;
    transform.SetFromMatrix(GetUpdatedWorldMatrix());
    m_light->SetTransform(transform);
}

SceneLight* SceneLight::Clone() const {
    // The new node needs a light of its own: each node deletes the light it holds, so a shared one
    // would be deleted twice.
    SceneLight* node = new SceneLight(name, m_light->Clone());
    node->CopyFrom(*this);
    return node;
}

void SceneLight::Render() {
    if (CurrentRenderScene != nullptr) CurrentRenderScene->AddLight(m_light);
}
