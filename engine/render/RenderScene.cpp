/*
 * Gathers the draws, lights and fog of one view and turns them into device state and sorted
 * drawing. Begin publishes the camera and projection through the view, which the queues need for
 * their keys, so it comes before any submission. Each submission is routed by its material to one
 * of three queues, or dropped. End hands over the lighting first and then flushes the queues,
 * since that is when drawing happens. Lights, ambient, fog and parameters stay set after End,
 * while the queues are left empty.
 */
#include "engine/render/RenderScene.h"

#include "engine/math/Vector4.h"
#include "engine/render/BufferGeometry.h"
#include "engine/render/CpuSkinning.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderLight.h"
#include "engine/render/RenderStats.h"

RenderScene* CurrentRenderScene = nullptr;

RenderScene::RenderScene() {
    // No camera is known before Begin, so the frustum starts out invalid.
    frustum.Invalidate();
    opaqueQueue.Init(kSortVariantFrontToBack);
    alphaTestedQueue.Init(kSortBackToFront);
    blendedQueue.Init(kSortSubmission);
}

RenderScene::~RenderScene() {
    EndQuadRun();
    parameters.entries.Clear();
    lights.Clear();
    if (CurrentRenderScene == this) {
        CurrentRenderScene = nullptr;
        // The view pointer is tested separately, so that a view set by someone else is left alone.
        if (CurrentRenderSceneView == &view) CurrentRenderSceneView = nullptr;
    }
}

void RenderScene::Begin(const Matrix4& camera) {
    cameraMatrix = camera;
    // The rigid inverse holds only for a camera matrix made of rotation and translation, without
    // scale.
    Matrix4::InvertRigid(viewMatrix, camera);
    Projection copy = projection;
    frustum.SetFromProjection(cameraMatrix, copy);
    RenderDevice* device = CurrentRenderDevice;
    device->SetViewMatrix(viewMatrix);
    device->SetWorldMatrix(Matrix4::Identity);
    device->SetProjection(projection);
    view.cameraMatrix = cameraMatrix;
    // The view gets a copy, so a projection assigned after Begin does not reach the sort keys of
    // this scene.
    view.projection = projection;
    view.receiveShadows = 1;
    // Begin clears the shadow pass, so SetShadowPass has to be called after it.
    view.shadowPass = 0;
    EndQuadRun();
    CurrentRenderScene = this;
    CurrentRenderSceneView = &view;
}

// Signed depth: negative for a point on the other side of the camera along its z axis.
float RenderScene::CameraDepth(const Vector4& point) const {
    const float* m = cameraMatrix.m;
    return (point.x - m[12]) * m[8] + (point.y - m[13]) * m[9] + (point.z - m[14]) * m[10];
}

void RenderScene::End() {
    RenderDevice* device = CurrentRenderDevice;
    device->SetGlobalAmbient(ambientColor);
    device->SetDirAmbientColor(directionalAmbientColor);
    device->SetFogEnabled(fogEnabled);
    device->SetFogRange(fogStart, fogEnd);
    device->SetFogColor(fogColor);
    device->ClearLights();
    for (int i = 0; i < lights.Num(); ++i) {
        RenderLight* light = lights[i];
        // Only point lights are culled; spot and directional lights always reach the device. The
        // kind test is also what makes the cast below valid.
        if (light->GetKind() == kPointLight) {
            const Vector4& position = light->GetTransform().position;
            float range = static_cast<PointLight*>(light)->GetRange();
            // Skips a light whose nearest reach already lies past the fog: depth 120 with range 10
            // and fogEnd 100 gives 110 > 100.
            if (fogEnabled && CameraDepth(position) - range > fogEnd) continue;
            if (!frustum.IntersectsSphere(position, range)) continue;
        }
        device->AddLight(light);
    }
    device->SetSceneParameters(parameters.entries);
    // Drops the scene's own reference on the quad batch; its queue entry keeps the batch alive
    // until it has been drawn.
    EndQuadRun();
    opaqueQueue.Flush();
    alphaTestedQueue.Flush();
    blendedQueue.Flush();
    // Cleared only after the flushes, because materials read the current view while they are
    // applied.
    CurrentRenderScene = nullptr;
    CurrentRenderSceneView = nullptr;
    if (CurrentRenderStats != nullptr) ++CurrentRenderStats->scenes;
}

void RenderScene::SetAmbientColor(float r, float g, float b, float a) {
    ambientColor[0] = r;
    ambientColor[1] = g;
    ambientColor[2] = b;
    ambientColor[3] = a;
}

void RenderScene::SetDirectionalAmbientColor(float r, float g, float b, float a) {
    directionalAmbientColor[0] = r;
    directionalAmbientColor[1] = g;
    directionalAmbientColor[2] = b;
    directionalAmbientColor[3] = a;
}

void RenderScene::SetFogRange(float start, float end) {
    fogStart = start;
    fogEnd = end;
}

void RenderScene::SetFogColor(float r, float g, float b, float a) {
    fogColor[0] = r;
    fogColor[1] = g;
    fogColor[2] = b;
    fogColor[3] = a;
}

RenderQueue* RenderScene::ChooseQueue(PrimitiveBatch* geometry, Material* material) {
    // Empty geometry is dropped here, before it can take a queue entry or any references.
    if (geometry->vertexCount == 0) return nullptr;
    return QueueOf(material);
}

RenderQueue* RenderScene::QueueOf(const Material* material) {
    if (view.shadowPass && (material->flags & kMaterialCastsShadows) == 0) return nullptr;
    // Tested before the blend mode, so an alpha-tested material lands in this queue even when it
    // also blends.
    if (material->alphaTest != 0 || material->blendMode == kBlendMultiplyDepth) return &alphaTestedQueue;
    if (material->blendMode == kBlendOff) return &opaqueQueue;
    return &blendedQueue;
}

void RenderScene::Submit(PrimitiveBatch* geometry, Material* material, const Matrix4& world,
                         const Vector4* sortPosition) {
    RenderQueue* queue = ChooseQueue(geometry, material);
    if (queue != nullptr) queue->AddTransformed(geometry, material, world, sortPosition);
}

void RenderScene::SubmitNoTransform(PrimitiveBatch* geometry, Material* material) {
    RenderQueue* queue = ChooseQueue(geometry, material);
    if (queue != nullptr) queue->Add(geometry, material);
}

void RenderScene::SubmitSkinned(PrimitiveBatch* geometry, Material* material, const Matrix4* matrices, int count,
                                const Vector4* sortPosition) {
    RenderQueue* queue = ChooseQueue(geometry, material);
    if (queue == nullptr) return;
    // Without shaders the palette cannot be drawn: the vertices are skinned here.
    if (!CurrentRenderDevice->IsShaderMode() && count > 1) {
        BufferGeometry* skinned = SkinGeometryOnCpu(geometry, matrices, count);
        if (skinned != nullptr) {
            // The skinned copy is drawn under the identity matrix and keyed at the world origin.
            // The queue takes its own reference, so the local one is released at once; if no copy
            // could be made, the palette is queued below instead.
            queue->Add(skinned, material);
            skinned->Release();
            return;
        }
    }
    queue->AddSkinned(geometry, material, matrices, count, sortPosition);
}

PrimitiveBatch* RenderScene::BeginColorBatch(Material* material, int vertexCapacity, int indexCapacity,
                                             int primitiveType) {
    openBatch = PrimitiveBatch::CreateColor(vertexCapacity, indexCapacity, primitiveType);
    // Held until EndBatch, so the caller may release the material while still filling the batch.
    material->AddRef();
    batchMaterial = material;
    return openBatch;
}

PrimitiveBatch* RenderScene::BeginTexturedBatch(Material* material, int vertexCapacity, int indexCapacity,
                                                int primitiveType) {
    openBatch = PrimitiveBatch::CreateTextured(vertexCapacity, indexCapacity, primitiveType);
    material->AddRef();
    batchMaterial = material;
    return openBatch;
}

void RenderScene::EndBatch(PrimitiveBatch* batch) {
    openBatch = nullptr;
    Material* material = batchMaterial;
    // The queue is chosen only now that the batch has been filled: one left without vertices is
    // released without being queued.
    RenderQueue* queue = ChooseQueue(batch, material);
    if (queue != nullptr) queue->Add(batch, material);
    batch->Release();
    material->Release();
    batchMaterial = nullptr;
}

uint8_t* RenderScene::AddQuad(Material* material, bool swapped) {
    RenderQueue* queue = QueueOf(material);
    if (queue == nullptr) return nullptr;
    // A quad may join only if the batch is still the last entry of its queue, so nothing queued in
    // between is overtaken. The queued key stays right as the batch grows, because it depends on
    // the material and the origin, not on the vertices.
    if (m_quadBatch != nullptr && queue == m_quadQueue && m_quadBatch->IsSwapped() == swapped &&
        queue->EndsWith(m_quadBatch, material)) {
        // A batch without room returns null, and the quad then starts a new one below.
        if (uint8_t* out = m_quadBatch->AddQuad()) return out;
    }
    EndQuadRun();
    // The reference from Create stays with the scene until EndQuadRun, next to the one the queue
    // takes.
    m_quadBatch = QuadBatch::Create(swapped);
    m_quadQueue = queue;
    uint8_t* out = m_quadBatch->AddQuad();
    queue->Add(m_quadBatch, material);
    return out;
}

void RenderScene::EndQuadRun() {
    if (m_quadBatch != nullptr) m_quadBatch->Release();
    m_quadBatch = nullptr;
    m_quadQueue = nullptr;
}

bool RenderScene::IsSphereVisible(const Vector4& center, float radius) const {
    // The same fog and frustum tests that End applies to point lights.
    if (fogEnabled && CameraDepth(center) - radius > fogEnd) return false;
    return frustum.IntersectsSphere(center, radius);
}

bool RenderScene::ProjectToScreen(const Vector4& position, float out[2]) const {
    const float* m = cameraMatrix.m;
    float dx = position.x - m[12];
    float dy = position.y - m[13];
    float dz = position.z - m[14];
    // Dotting the offset with the camera's three axes takes the point into camera space without
    // needing viewMatrix.
    Vector4 v(dx * m[0] + dy * m[1] + dz * m[2], dx * m[4] + dy * m[5] + dz * m[6], dx * m[8] + dy * m[9] + dz * m[10],
              1.0f);
    if (projection.zNear > v.z) return false;
    Vector4 p;
    projection.matrix.ProjectPoint(p, v);
    const float* viewport = CurrentRenderDevice->viewport;
    // Maps -1..1 to pixels and flips y: in an 800 x 600 viewport at 0, 0, the projected point
    // (0.5, 0.5) lands on (600, 150). Points beyond the sides still return true, with pixels
    // outside the viewport.
    out[0] = (1.0f + p.x) / 2.0f * viewport[2] + viewport[0];
    out[1] = (1.0f - p.y) / 2.0f * viewport[3] + viewport[1];
    return true;
}

void RenderScene::GetPixelToWorldMatrix(Matrix4& out) const {
    const float* viewport = CurrentRenderDevice->viewport;
    float w = viewport[2];
    float h = viewport[3];
    const Projection& p = projection;
    // Camera z of the plane the pixels lie on: the near distance plus a tiny margin, with the
    // projection's sign.
    float d = (p.zNear + 0.000001f) * p.signZ;
    Vector4 x = cameraMatrix.GetColumn(0);
    Vector4 y = cameraMatrix.GetColumn(1);
    Vector4 z = cameraMatrix.GetColumn(2);
    Vector4 eye = cameraMatrix.GetColumn(3);
    // Pixel y = 0 is the viewport's top edge and grows downwards, as text
    // lays its lines out: the projection's top bound is what shows at the
    // top, both in the y-down screen projection and in a perspective one.
    float sx = (p.right - p.left) / w;
    // World units per pixel, negative when top is above bottom: top 0.75, bottom -0.75 and 600
    // pixels give -0.0025, so row 300 lies at 0.75 - 0.75 = 0.
    float sy = (p.bottom - p.top) / h;
    out.SetColumn(0, Vector4(x.x * sx, x.y * sx, x.z * sx, 0));
    out.SetColumn(1, Vector4(y.x * sy, y.y * sy, y.z * sy, 0));
    out.SetColumn(2, Vector4(z.x, z.y, z.z, 0));
    // The origin is pixel (0, 0), the left and top bounds at depth d. The viewport's own offset is
    // not included, so pixels count from its corner.
    out.SetColumn(3, Vector4(p.left * x.x + p.top * y.x + d * z.x + eye.x, p.left * x.y + p.top * y.y + d * z.y + eye.y,
                             p.left * x.z + p.top * y.z + d * z.z + eye.z, 1));
}
