#pragma once
// Visibility of a model instance against the current render scene: one
// sphere for the whole model, or one per bone whose mesh masks select the
// meshes to draw. The shared culler and the skinning palettes are
// process-wide and assume one drawing thread.

#include "engine/core/BitArray.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"
#include "engine/render/ModelFormat.h"

class ModelInstance;

class ModelCuller {
public:
    ModelCuller();

    // The current scene's view matrix and projection values.
    void SetupFromScene();
    // True when the instance is at least partly visible; fills
    // visibleMeshes. Count 1: the model's sphere placed by matrices[0], every
    // mesh visible when it passes (the bits stay as they were otherwise).
    // Any other count: one matrix per bone of the model (CullBones); false
    // when count is short of the model's bones.
    bool Cull(const ModelInstance& instance, const Matrix4* matrices, int count);
    // Clears the bits, then ORs in the mesh mask of every bone whose sphere
    // around its matrix's translation passes; true when any bit is set.
    bool CullBones(const ModelInstance& instance, const Matrix4* matrices);
    // The view-space test of a world sphere, with one unit of depth of
    // margin at the sides of a perspective view.
    bool IsSphereVisible(const Vector4& center, float radius) const;

    Matrix4 viewMatrix;
    float xExtent;
    float yExtent;
    float zNear;
    float zFar;
    float perspective;  // 1 perspective, 0 orthographic
    BitArray visibleMeshes;
};

// The culler of ModelInstance::Draw and DrawSkinned.
extern ModelCuller SharedModelCuller;
// Whole-model skinning palette, one matrix per bone; the sub-palette of the
// part being submitted.
extern Matrix4 ModelPalette[kModelMaxBones];
extern Matrix4 PartPalette[kModelMaxPartBones];

// SharedModelCuller.Cull.
bool CullModelInstance(const ModelInstance& instance, const Matrix4* matrices, int count);
