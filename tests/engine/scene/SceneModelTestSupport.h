#pragma once
// Models, materials and clips for the model node tests, without a GL
// context: models with meshes but no geometry, materials on a bare shader,
// and animation clips written with the project's writer.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimClip.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/ModelResource.h"
#include "engine/render/ShaderResource.h"
#include "engine/resource/ScopedResourceId.h"
#include "tests/engine/anim/AnimTestSupport.h"

// A fresh resource database with a bare shader for materials.
class SceneModelTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        ScopedResourceId scope("bare.qzshader", kShaderResourceType, kScopedResourceIdTransient);
        m_shader = new ShaderResource(scope.Get());
    }
    void TearDown() override {
        m_shader->Release();
        AnimTest::TearDown();
    }

    // One reference for the caller.
    Material* NewMaterial() { return new Material(m_shader); }

    // meshCount meshes without parts and, when boneCount > 0, that many
    // bones; one reference for the caller.
    static ModelResource* NewModel(int meshCount, int boneCount = 0) {
        ScopedResourceId scope("meshes.qzmod", kModelResourceType, kScopedResourceIdTransient);
        ModelResource* model = new ModelResource(scope.Get());
        model->meshes.SetNum(meshCount);
        if (boneCount > 0) {
            model->bones = new DynArray<ModelBone>;
            model->bones->SetNum(boneCount);
        }
        return model;
    }

    // An instance of its own model.
    static ModelInstance* NewInstance(int meshCount, int boneCount = 0) {
        ModelResource* model = NewModel(meshCount, boneCount);
        ModelInstance* instance = ModelInstance::Create(model);
        model->Release();
        return instance;
    }

    ShaderResource* m_shader = nullptr;
};

// A curve that holds value from frame 0 to 100.
inline AnimCurveDef ConstantCurve(float value) {
    AnimCurveDef curve;
    curve.type = 1;
    curve.endFrame = 100;
    AnimKeyDef key;
    key.value = value;
    curve.keys = {key};
    return curve;
}

// A linear curve from 0 at frame 0 to 100 at frame 100: the value is the frame.
inline AnimCurveDef FrameCurve() {
    AnimCurveDef curve;
    curve.type = 2;
    curve.endFrame = 100;
    AnimKeyDef first;
    AnimKeyDef last;
    last.frame = 100;
    last.value = 100.0f;
    curve.keys = {first, last};
    return curve;
}

inline AnimClipDef ClipOfType(int type, const char* name) {
    AnimClipDef clip;
    clip.name = name;
    clip.type = type;
    clip.length = 100;
    return clip;
}

inline Transform MoveBy(float x, float y, float z) {
    return Transform(Vector4(x, y, z, 0.0f), Quaternion(0.0f, 0.0f, 0.0f, 1.0f));
}
