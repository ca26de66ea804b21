/*
 * Tests bounding spheres in view space against the view volume of the current render scene. Cull
 * copies the view and projection from the scene on each call, then tests one sphere for a single
 * matrix or one per bone, and leaves the outcome in visibleMeshes. The shared culler reuses that
 * bit array, so its bits must be read before the next cull. CurrentRenderScene has to be set by
 * then.
 */
#include "engine/render/ModelCuller.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ModelInstance.h"
#include "engine/render/ModelResource.h"
#include "engine/render/RenderScene.h"

ModelCuller SharedModelCuller;
Matrix4 ModelPalette[kModelMaxBones];
Matrix4 PartPalette[kModelMaxPartBones];

namespace {

// Taking the largest axis keeps a sphere big enough under uneven scaling: scales 1, 3, 2 turn a
// radius of 2 into 6.
float LargestScale(const Matrix4& m) {
    Vector4 scale;
    Matrix4::GetScale(scale, m);
    return std::max(scale.x, std::max(scale.y, scale.z));
}

}  // namespace

ModelCuller::ModelCuller()
    : xExtent(0), yExtent(0), zNear(0), zFar(0), perspective(1.0f), visibleMeshes(kModelMaxMeshes) {}

void ModelCuller::SetupFromScene() {
    const RenderScene* scene = CurrentRenderScene;
    viewMatrix = scene->viewMatrix;
    const Projection& projection = scene->projection;
    // A field of view of 0 marks an orthographic projection. Its extents are fixed half sizes
    // taken from the left and bottom edges, so the volume is treated as symmetric about the view
    // axis.
    if (projection.fovY == 0.0f) {
        xExtent = std::fabs(projection.left);
        yExtent = std::fabs(projection.bottom);
        perspective = 0.0f;
    } else {
        // Here the extents are half sizes at depth 1: a tangent of 0.5 with aspect 2 gives yExtent
        // 0.5 and xExtent 1.
        yExtent = projection.tanHalfFovY;
        xExtent = projection.aspect * yExtent;
        perspective = 1.0f;
    }
    zNear = projection.zNear;
    zFar = projection.zFar;
}

bool ModelCuller::IsSphereVisible(const Vector4& p, float r) const {
    const float* m = viewMatrix.m;
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    // The factor stays 1 for an orthographic view and grows with depth in perspective. With
    // xExtent 1 and z 9 the side limit is 10: a sphere at x 12 is rejected with radius 1 and kept
    // with radius 3.
    float k = perspective * z + 1.0f;
    if (std::fabs(x) - r > xExtent * k) return false;
    if (std::fabs(y) - r > yExtent * k) return false;
    if (z + r < zNear) return false;
    if (z - r > zFar) return false;
    return true;
}

bool ModelCuller::Cull(const ModelInstance& instance, const Matrix4* matrices, int count) {
    SetupFromScene();
    // One matrix means the whole-model test, even for a model that has a single bone.
    if (count != 1) {
        // The per-bone test reads one matrix per bone.
        if (count < instance.model->GetBoneCount()) return false;
        return CullBones(instance, matrices);
    }
    const ModelResource* model = instance.model;
    const Matrix4& world = matrices[0];
    const Vector4& c = model->bounds.center;
    const float* m = world.m;
    Vector4 center(m[0] * c.x + m[4] * c.y + m[8] * c.z + m[12], m[1] * c.x + m[5] * c.y + m[9] * c.z + m[13],
                   m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14], 0.0f);
    if (!IsSphereVisible(center, model->bounds.radius * LargestScale(world))) return false;
    // Sets the whole array, including bits beyond the model's own meshes.
    visibleMeshes.SetAll();
    return true;
}

bool ModelCuller::CullBones(const ModelInstance& instance, const Matrix4* matrices) {
    visibleMeshes.ClearAll();
    const DynArray<ModelBone>* bones = instance.model->bones;
    if (bones == nullptr) return false;
    // Reads matrices[i] for each bone; Cull has compared the counts, and a direct caller must see
    // to that itself.
    for (int i = 0; i < bones->Num(); ++i) {
        const ModelBone& bone = (*bones)[i];
        const Matrix4& matrix = matrices[i];
        Vector4 center(matrix.m[12], matrix.m[13], matrix.m[14], 0.0f);
        // Masks are only added, so a mesh shared by several bones stays visible as long as one of
        // their spheres passes.
        if (IsSphereVisible(center, bone.cullRadius * LargestScale(matrix))) visibleMeshes |= bone.meshMask;
    }
    return visibleMeshes.AnySet();
}

bool CullModelInstance(const ModelInstance& instance, const Matrix4* matrices, int count) {
    return SharedModelCuller.Cull(instance, matrices, count);
}
