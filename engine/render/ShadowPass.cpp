/*
 * Sets up and closes the depth-only pass that draws a light's shadow casters. BeginShadowPass
 * derives the light's view, keeps the matching lookup matrix in the light and starts ShadowScene;
 * the casters are drawn next, and EndShadowPass ends the scene and takes the depth target as the
 * shadow map. All lights share ShadowScene and the device's colour mask, so each Begin needs its
 * End before another light's pass starts.
 */
#include "engine/render/ShadowPass.h"

#include <cmath>

#include "engine/math/Transform.h"
#include "engine/math/Vector3Ops.h"
#include "engine/math/Vector4.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderLight.h"
#include "engine/render/RenderScene.h"
#include "engine/render/TextureHandle.h"

RenderScene ShadowScene;

namespace {

// Applied to clip space, this takes x from -1..1 to 0..1, flips y so that 1 becomes 0 and -1
// becomes 1, and takes depth 1 to 0.998.
constexpr Matrix4 kShadowBias(0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.498f, 1);

void DirectionalView(const Vector4& d, const Vector4& boxMin, const Vector4& boxMax, Matrix4& camera,
                     Projection& projection) {
    Vector4 c((boxMin.x + boxMax.x) / 2, (boxMin.y + boxMax.y) / 2, (boxMin.z + boxMax.z) / 2, 1);
    float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    // The helper axis must not be parallel to d, or the cross product would vanish: a mostly-x
    // direction uses -z, others use -x.
    Vector4 h = (ax > ay && ax > az) ? Vector4(0, 0, -1, 0) : Vector4(-1, 0, 0, 0);
    // For d = (0, 0, 1), a is (0, 1, 0) and b is (1, 0, 0). Only a and b are normalised here, so d
    // must already have unit length.
    Vector4 a = NormalizeOrZero3(Cross3(h, d));
    Vector4 b = NormalizeOrZero3(Cross3(a, d));
    // Corners are measured from the box centre, so zero lies within each range and is a valid
    // start.
    float lo[3] = {0, 0, 0};  // along d, a, b
    float hi[3] = {0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        Vector4 corner((i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y, (i & 4) ? boxMax.z : boxMin.z, 0);
        Vector4 r(corner.x - c.x, corner.y - c.y, corner.z - c.z, 0);
        const float along[3] = {Dot3(r, d), Dot3(r, a), Dot3(r, b)};
        for (int k = 0; k < 3; ++k) {
            lo[k] = along[k] < lo[k] ? along[k] : lo[k];
            hi[k] = along[k] > hi[k] ? along[k] : hi[k];
        }
    }
    float hz = (hi[0] - lo[0]) / 2, ha = (hi[1] - lo[1]) / 2, hb = (hi[2] - lo[2]) / 2;
    float oa = (hi[1] + lo[1]) / 2, ob = (hi[2] + lo[2]) / 2;
    // Puts the eye one unit before the nearest corner. With hz = 1 the eye is 2 from the centre,
    // and the box spans depths 1 to 3, the near and far planes set below.
    float back = 1 + hz;
    Vector4 e(c.x - d.x * back + b.x * ob + a.x * oa, c.y - d.y * back + b.y * ob + a.y * oa,
              c.z - d.z * back + b.z * ob + a.z * oa, 1);
    camera.SetColumn(0, Vector4(b.x, b.y, b.z, 0));
    camera.SetColumn(1, Vector4(a.x, a.y, a.z, 0));
    camera.SetColumn(2, Vector4(d.x, d.y, d.z, 0));
    camera.SetColumn(3, e);
    // Left -hb, right hb, bottom ha, top -ha.
    projection.SetOrthographic(-hb, hb, -ha, ha, 1, 2 * hz + 1);
}

}  // namespace

void ComputeShadowView(const RenderLight& light, const Vector4& boxMin, const Vector4& boxMax, Matrix4& camera,
                       Projection& projection) {
    if (light.GetKind() == kDirectionalLight) {
        DirectionalView(light.GetDirection(), boxMin, boxMax, camera, projection);
        return;
    }
    // The box plays no part for these lights; their projection is fixed.
    light.GetTransform().ToMatrix(camera);
    projection.SetPerspective(0.5f, 1, 0.1f, 10);
}

void ComputeShadowMatrix(Matrix4& out, const Matrix4& camera, const Projection& projection) {
    Matrix4 view;
    // A rigid inverse is enough only while the camera matrix holds rotation and translation
    // without scale.
    Matrix4::InvertRigid(view, camera);
    Matrix4 projected;
    Matrix4::Multiply(projected, projection.matrix, view);
    Matrix4::Multiply(out, kShadowBias, projected);
}

void RenderLight::BeginShadowPass(const Vector4& boxMin, const Vector4& boxMax) {
    ReleaseShadowMap();
    RenderDevice* device = CurrentRenderDevice;
    device->SetViewport(0, 0, m_shadowMapWidth, m_shadowMapHeight);
    CurrentRenderBackend().Clear(kClearDepth);
    // Only depth is wanted; EndShadowPass turns the four colour channels back on with mask 15.
    device->SetColorWriteMask(0);
    Matrix4 camera;
    Projection projection;
    ComputeShadowView(*this, boxMin, boxMax, camera, projection);
    ComputeShadowMatrix(m_shadowMatrix, camera, projection);
    ShadowScene.projection = projection;
    ShadowScene.Begin(camera);
    ShadowScene.SetShadowPass();
}

void RenderLight::EndShadowPass() {
    ShadowScene.ClearLights();
    ShadowScene.End();
    m_shadowMap = CurrentRenderBackend().GetDepthTargetTexture();
    CurrentRenderDevice->SetColorWriteMask(15);
}
