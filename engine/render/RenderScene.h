#pragma once
// The drawing context of one view: the caller assigns the projection,
// begins the scene with the camera's world matrix, submits draws, lights,
// ambient and fog, and ends it, which hands the lighting to the render
// device and flushes the three queues: opaque, alpha-tested, blended.
// At most one scene is current at a time. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/math/Frustum.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Projection.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSceneView.h"
#include "engine/render/ShaderParameterList.h"

class Material;
class PrimitiveBatch;
class QuadBatch;
class RenderLight;
struct Vector4;

class RenderScene {
public:
    RenderScene();
    ~RenderScene();
    RenderScene(const RenderScene&) = delete;
    RenderScene& operator=(const RenderScene&) = delete;

    // Stores the camera, builds the frustum, sets the device's view, world
    // and projection, resets the shadow switches and makes this scene current.
    void Begin(const Matrix4& camera);
    // Hands ambient, fog and the visible lights to the device, flushes the
    // queues in order and clears the current scene.
    void End();

    void SetAmbientColor(float r, float g, float b, float a);
    void SetDirectionalAmbientColor(float r, float g, float b, float a);
    void SetFogEnabled(bool enabled) { fogEnabled = enabled ? 1 : 0; }
    void SetFogRange(float start, float end);
    void SetFogColor(float r, float g, float b, float a);
    void ClearLights() { lights.Empty(); }
    void AddLight(RenderLight* light) { lights.Append(light); }
    void SetShadowPass() { view.shadowPass = 1; }
    void SetReceiveShadows(bool receive) { view.receiveShadows = receive ? 1 : 0; }
    void SetOverlaySortMode(int mode) { blendedQueue.SetSortMode(mode); }
    void SetShaderParameter(const char* name, const float value[4]) { parameters.Set(name, value); }

    // Queue one draw; geometry and material gain a reference each.
    void Submit(PrimitiveBatch* geometry, Material* material, const Matrix4& world, const Vector4* sortPosition);
    void SubmitNoTransform(PrimitiveBatch* geometry, Material* material);
    void SubmitSkinned(PrimitiveBatch* geometry, Material* material, const Matrix4* matrices, int count,
                       const Vector4* sortPosition);

    // Open a batch for the caller to fill (one at a time); EndBatch queues
    // it with the material and drops the caller's reference on it.
    PrimitiveBatch* BeginColorBatch(Material* material, int vertexCapacity, int indexCapacity, int primitiveType);
    PrimitiveBatch* BeginTexturedBatch(Material* material, int vertexCapacity, int indexCapacity, int primitiveType);
    void EndBatch(PrimitiveBatch* batch);
    // The 96 bytes for the four 24-byte vertices of one quad drawn with
    // material (DrawQuad's path), or null when the material is not drawn in
    // this pass. A quad that follows one of the same material in its queue,
    // and would be queued just like it, joins that quad's batch: one draw for
    // the run. swapped: the triangles' turn (QuadBatch::Create).
    uint8_t* AddQuad(Material* material, bool swapped);

    bool IsSphereVisible(const Vector4& center, float radius) const;
    // Pixel position of a world point in the device viewport; false (out
    // untouched) for a point before the near distance.
    bool ProjectToScreen(const Vector4& position, float out[2]) const;
    // Viewport pixels to the camera plane: y = 0 on the edge that shows at the
    // top (the projection's top bound), growing downwards, as text lays out.
    void GetPixelToWorldMatrix(Matrix4& out) const;

    // The queue a draw of that material goes to, or null when it is not drawn.
    RenderQueue* ChooseQueue(PrimitiveBatch* geometry, Material* material);

    Projection projection;
    Matrix4 cameraMatrix;
    Matrix4 viewMatrix;
    Frustum frustum;
    PrimitiveBatch* openBatch = nullptr;
    Material* batchMaterial = nullptr;  // holds a reference while the batch is open
    RenderQueue opaqueQueue;
    RenderQueue alphaTestedQueue;
    RenderQueue blendedQueue;
    float ambientColor[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    float directionalAmbientColor[4] = {0, 0, 0, 0};
    DynArray<RenderLight*> lights;  // not owned
    int32_t fogEnabled = 0;
    float fogStart = 0;
    float fogEnd = 0;
    float fogColor[4] = {0, 0, 0, 0};
    // Camera, projection and the shadow switches, as the queues and
    // materials read them while the scene is current.
    RenderSceneView view;
    ShaderParameterList parameters;

private:
    // Distance of a point along the camera's z axis from the camera.
    float CameraDepth(const Vector4& point) const;
    void Queue(PrimitiveBatch* geometry, Material* material);
    // The queue of a material's draws, or null when it is not drawn.
    RenderQueue* QueueOf(const Material* material);
    // Forgets the batch that quads may join.
    void EndQuadRun();

    // The batch of the last quads, with a reference, and its queue.
    QuadBatch* m_quadBatch = nullptr;
    RenderQueue* m_quadQueue = nullptr;
};

// The scene between its Begin and End, else null.
extern RenderScene* CurrentRenderScene;
