// Model data without a GL context: the checks every model file passes
// before anything is built, bones and silhouettes of a model without
// meshes, culling against the view, and the primitives' segment counts and
// sweeps.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/math/Matrix4.h"
#include "engine/platform/os/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ModelCuller.h"
#include "engine/render/ModelFileCheck.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/ModelResource.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderScene.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "tests/engine/render/ModelFixture.h"
#include "tests/support/ChildProcess.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Where the written skinned model keeps its records.
struct Layout {
    // Reads the table offsets straight from the written bytes, so the patches below follow the
    // writer if it moves a record. meshes has to be read before firstPart, because the first mesh
    // record holds the offset of its parts at byte 32.
    explicit Layout(const std::string& b) : bytes(b) {
        meshes = BytesU32(bytes, 44);
        firstPart = BytesU32(bytes, meshes + 32);
        bones = BytesU32(bytes, 68);
        silhouette = BytesU32(bytes, 60);
    }
    std::string bytes;
    uint32_t meshes, firstPart, bones, silhouette;
};

// A model resource on a transient id, in a database of its own.
class ModelResourceTest : public testing::Test {
protected:
    // gtest runs this once, before the first test of the suite, so the database is ready before a
    // ScopedResourceId is made.
    static void SetUpTestSuite() { ResourceManager::GetDatabase().Init(64); }
};

// Writes the definition to bytes, loads it and hands the reference to the caller, who ends with
// Release. The byte buffer dies on return while the tests go on reading bones and silhouettes, so
// nothing the model keeps may point into it. The definition must have no meshes, since there is no
// GL context to build them in.
ModelResource* LoadWithoutMeshes(const ModelFileDef& def) {
    ScopedResourceId scope("test.qzmod", kModelResourceType, kScopedResourceIdTransient);
    ModelResource* model = new ModelResource(scope.Get());
    std::string bytes = BuildModelBytes(def);
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    model->LoadFromMemory(data, data, bytes.size(), "test.qzmod");
    return model;
}

}  // namespace

// There is nothing to expect here: a failed check ends the process, so coming back from both calls
// is the pass. The second definition is the default one, which covers a file without bones or
// silhouette.
TEST(ModelFileCheckTest, WrittenModelsPass) {
    for (const ModelFileDef& def : {SkinnedModelDef(), ModelFileDef()}) {
        std::string bytes = BuildModelBytes(def);
        const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
        CheckModelData(data, data, bytes.size(), "test.qzmod", kMaterialCastsShadows);
    }
}

TEST(ModelFileCheckTest, BadFilesStopNamingTheModel) {
    const std::string good = BuildModelBytes(SkinnedModelDef());
    // Offsets taken from the good file hold for each patched copy too, since a copy is identical
    // until its own patch runs.
    const Layout at(good);
    // A message that starts with a parenthesis is the reason given for a bad file and comes with a
    // line naming the model. The others are complete messages of their own.
    struct Case {
        const char* message;
        // Changes one spot of a copy. Limits are tried at one past the limit, such as 513 meshes
        // or 49 bone indices, and 0xffffffff is -1 as a signed count. 400 bones stay under the
        // limit of 512, so that case gets as far as the size of the records. A word patched into
        // 16-bit indices sets two at once: 0x00010002 gives 2 and 1, and 2 is too high for two
        // bones. Nested reads fetch a list's offset first, then patch the list itself.
        std::function<void(std::string&)> patch;
    } const cases[] = {
        {"ModelResource: version mismatch (39 != 40)", [](std::string& b) { PatchBytesU32(b, 4, 39); }},
        {"ModelResource: version mismatch (41 != 40)", [](std::string& b) { PatchBytesU32(b, 4, 41); }},
        {"(header outside the data)", [](std::string& b) { b.resize(100); }},
        {"(mesh records outside the data)", [](std::string& b) { PatchBytesU32(b, 44, uint32_t(b.size()) - 30); }},
        {"(more than 512 meshes)", [](std::string& b) { PatchBytesU32(b, 48, 513); }},
        {"(material records outside the data)", [](std::string& b) { PatchBytesU32(b, 56, 0x10000000u); }},
        {"(material index out of range)", [&](std::string& b) { PatchBytesU32(b, at.meshes + 40, 2); }},
        {"(part records outside the data)", [&](std::string& b) { PatchBytesU32(b, at.meshes + 36, 0x7fffffff); }},
        {"(vertex data outside the data)",
         [&](std::string& b) { PatchBytesU32(b, at.firstPart + 36, uint32_t(b.size()) - 8); }},
        {"(vertex index out of range)",
         [&](std::string& b) { PatchBytesU32(b, BytesU32(b, at.firstPart + 64), 0x00040000); }},
        {"(index data outside the data)", [&](std::string& b) { PatchBytesU32(b, at.firstPart + 68, 0x40000000); }},
        {"VertexBuffer: invalid data type 8", [&](std::string& b) { PatchBytesU32(b, at.firstPart + 80, 8); }},
        {"(more than 48 bone indices in a part)", [&](std::string& b) { PatchBytesU32(b, at.firstPart + 132, 49); }},
        {"(bone index list outside the data)",
         [&](std::string& b) { PatchBytesU32(b, at.firstPart + 128, uint32_t(b.size()) - 2); }},
        {"(bone index out of range)",
         [&](std::string& b) { PatchBytesU32(b, BytesU32(b, at.firstPart + 128), 0x00010002); }},
        {"(bone table outside the data)", [](std::string& b) { PatchBytesU32(b, 68, uint32_t(b.size()) - 4); }},
        {"(more than 512 bones)", [&](std::string& b) { PatchBytesU32(b, at.bones + 4, 513); }},
        {"(bone records outside the data)", [&](std::string& b) { PatchBytesU32(b, at.bones + 4, 400); }},
        {"(negative mesh count)", [](std::string& b) { PatchBytesU32(b, 48, 0xffffffffu); }},
        {"(negative material count)", [](std::string& b) { PatchBytesU32(b, 56, 0x80000000u); }},
        {"(negative part count)", [&](std::string& b) { PatchBytesU32(b, at.meshes + 36, 0xfffffffeu); }},
        {"(negative bone index count)", [&](std::string& b) { PatchBytesU32(b, at.firstPart + 132, 0xffffffffu); }},
        {"(negative bone count)", [&](std::string& b) { PatchBytesU32(b, at.bones + 4, 0xffffffffu); }},
        {"(silhouette outside the data)", [](std::string& b) { PatchBytesU32(b, 60, uint32_t(b.size()) - 40); }},
        {"(silhouette triangles outside the data)",
         [&](std::string& b) { PatchBytesU32(b, at.silhouette + 64, uint32_t(b.size()) - 4); }},
        {"(silhouette vertex index out of range)", [&](std::string& b) { PatchBytesU32(b, at.silhouette + 40, 2); }},
        {"(silhouette edge triangle out of range)",
         [&](std::string& b) { PatchBytesU32(b, BytesU32(b, at.silhouette + 84) + 4, 0x00020000); }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so one patch can't set off the message of another.
        std::string bytes = good;
        c.patch(bytes);
        // The check ends the process with 255, so it runs in a child. The log is created there
        // too, with a stdout sink, which is how the message reaches r.out.
        ChildResult r = RunInChild([&] {
            CreateLog(StdoutAndFileSink);
            const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
            CheckModelData(data, data, bytes.size(), "test.qzmod", kMaterialCastsShadows);
        });
        EXPECT_EQ(r.exitCode, 255) << c.message;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.message << "\n" << r.out;
        if (c.message[0] == '(') {
            EXPECT_NE(r.out.find("ModelResource: bad file test.qzmod"), std::string::npos);
        }
    }
}

// Shadow copies read the position at the record's own stride: a
// shadow-casting mesh without a position stops, one that does not cast
// shadows loads.
TEST(ModelFileCheckTest, ShadowCastingPartsNeedAPosition) {
    ModelFileDef def;
    def.materials = {FlatMaterialDef(true)};
    ModelMeshDef mesh;
    mesh.material = 0;
    ModelPartDef part;
    // The part's single element is not a position. One vertex of three floats fills the stride of
    // 12, so the data is sound apart from the missing position.
    part.elements = {{1, 7, 3, 0}};
    part.stride = 12;
    part.vertexCount = 1;
    part.vertexData = PackFloats({0, 0, 1});
    mesh.parts = {part};
    def.meshes = {mesh};
    std::string bytes = BuildModelBytes(def);
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    ChildResult r = RunInChild([&] {
        CreateLog(StdoutAndFileSink);
        CheckModelData(data, data, bytes.size(), "test.qzmod", 0);
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("VertexBuffer: skin source without a position element"), std::string::npos) << r.out;

    // Only the material's flags change between the two halves, so the shadow casting alone decides
    // the result. This call runs in the test process itself, where a failed check would end the
    // whole run.
    def.materials[0].flags = 0;
    bytes = BuildModelBytes(def);
    // Assigning to bytes may move its buffer, so the pointer has to be taken again.
    data = reinterpret_cast<const uint8_t*>(bytes.data());
    CheckModelData(data, data, bytes.size(), "test.qzmod", 0);
}

// Goes through LoadFromMemory rather than calling the check directly, which shows that loading a
// resource makes the same check and stops with the same message.
TEST_F(ModelResourceTest, VersionMismatchStopsTheLoad) {
    ModelFileDef def;
    def.version = 39;
    ChildResult r = RunInChild([&] {
        CreateLog(StdoutAndFileSink);
        LoadWithoutMeshes(def);
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("ModelResource: version mismatch (39 != 40)"), std::string::npos) << r.out;
}

TEST_F(ModelResourceTest, BonesGetInverseBindsCullRadiiAndMasks) {
    ModelFileDef def = SkinnedModelDef();
    // Without materials and meshes no vertex buffers are needed. The bones keep their mesh
    // numbers, as the masks are filled from those and not from the mesh records.
    def.materials.clear();
    def.meshes.clear();
    ModelBoneDef flat;  // zero scale on z: singular
    // The position of 5 is there to show up if any of it leaks into the matrix a singular bind
    // falls back to.
    flat.bind[0] = 5;
    flat.bind[9] = 0;
    // Floats 0 to 2 of a bind are the position, 3 to 6 the rotation as a quaternion with w last,
    // and 7 to 9 the scale. A z of 1 with a w of 0 is half a turn.
    ModelBoneDef turned;  // half a turn about z, twice the size, moved along x
    turned.bind[0] = 2;
    turned.bind[5] = 1;
    turned.bind[6] = 0;
    turned.bind[7] = 2;
    turned.bind[8] = 2;
    turned.bind[9] = 2;
    // 511 is the highest mesh number under the limit of 512, so the mask's last bit is tried as
    // well.
    turned.meshes = {3, 40, 511};
    def.bones.push_back(flat);
    def.bones.push_back(turned);
    def.pointE[1] = 7;
    ModelResource* model = LoadWithoutMeshes(def);
    ASSERT_TRUE(model->loaded);
    // The fixture's two bones come first, so flat is bone 2 and turned is bone 3.
    ASSERT_EQ(model->GetBoneCount(), 4);
    const DynArray<ModelBone>& bones = *model->bones;

    // The inverse of the bind matrix maps the bind position back to the origin.
    EXPECT_FLOAT_EQ(bones[1].inverseBind.m[13], -1.0f);
    EXPECT_FLOAT_EQ(bones[1].cullRadius, 5.5f);
    EXPECT_FLOAT_EQ(bones[0].cullRadius, 1.0f);
    // A bind that can't be inverted gives zeros with a 1 in the corner. The comparison is exact
    // because these values are set, not computed.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bones[2].inverseBind.m[i], i == 15 ? 1.0f : 0.0f) << i;
    Matrix4 bind;
    Matrix4::SetRotationZ(bind, kPi);
    // Scales the three axes and leaves the last four elements alone, so the position stays 2 and
    // the corner stays 1. The half turn makes m[0] and m[5] -2, while m[10] is 2.
    for (int i = 0; i < 12; ++i) bind.m[i] *= 2.0f;
    bind.m[12] = 2;
    Matrix4 product;
    Matrix4::Multiply(product, bones[3].inverseBind, bind);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], Matrix4::Identity.m[i], 1e-5f) << i;

    EXPECT_TRUE(bones[0].meshMask.IsSet(0));
    EXPECT_FALSE(bones[0].meshMask.IsSet(1));
    EXPECT_EQ(bones[3].meshMask.CountSet(), 3u);
    EXPECT_TRUE(bones[3].meshMask.IsSet(511));
    EXPECT_FLOAT_EQ(model->bounds.radius, 2.0f);
    EXPECT_FLOAT_EQ(model->pointE[1], 7.0f);
    model->Release();
}

TEST_F(ModelResourceTest, SkeletonsAndSilhouettesAsStored) {
    ModelFileDef none;
    ModelResource* model = LoadWithoutMeshes(none);
    EXPECT_EQ(model->bones, nullptr);
    EXPECT_EQ(model->silhouette, nullptr);
    // Kept as the baseline for the next model, and read before Release because the model may be
    // gone afterwards.
    int bare = model->sizes[0];
    model->Release();

    ModelFileDef empty;
    // A skeleton with no bones differs from no skeleton: the array exists, is empty and adds 12 to
    // sizes[0]. Code that tests bones for null must still cope with a count of zero.
    empty.hasSkeleton = true;
    model = LoadWithoutMeshes(empty);
    ASSERT_NE(model->bones, nullptr);
    EXPECT_EQ(model->bones->Num(), 0);
    EXPECT_EQ(model->sizes[0], bare + 12);
    model->Release();

    // The stored index count says less than three per triangle: the
    // triangles are kept whole all the same.
    ModelFileDef def = SkinnedModelDef();
    def.materials.clear();
    def.meshes.clear();
    def.silhouette.indexCount = 1;
    model = LoadWithoutMeshes(def);
    const SilhouetteMesh* s = model->silhouette;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->vertexCount, 4);
    EXPECT_EQ(s->triangleCount, 2);
    EXPECT_EQ(s->edgeCount, 3);
    // Element 5 is the last of the six indices that two triangles need, so it would be missing if
    // the stored count of 1 were used.
    EXPECT_EQ(s->triangles[5], 2);
    EXPECT_FLOAT_EQ(s->vertices[3].position[0], 1.0f);
    EXPECT_FLOAT_EQ(s->vertices[3].normal[2], 1.0f);
    EXPECT_FLOAT_EQ(s->faceNormals[1].z, 1.0f);
    // An edge with a triangle on one side only has -1 in place of the second.
    EXPECT_EQ(s->edges[2].secondTriangle, -1);
    EXPECT_EQ(s->edges[1].secondTriangle, 1);
    model->Release();
}

// A unit sphere at the origin of a model without bones, seen from the
// origin looking along +z (view space = world space): near 1, far 100.
TEST_F(ModelResourceTest, InstancesCullAgainstTheView) {
    ModelFileDef def;
    ModelResource* model = LoadWithoutMeshes(def);
    model->bounds.radius = 1.0f;
    ModelInstance instance(model);
    model->Release();  // the instance holds its own
    RenderScene scene;
    // The culler takes the projection from this global, so it must be set before culling. It
    // points at a local and has to be cleared before the test returns.
    CurrentRenderScene = &scene;

    // The sphere's near side is what counts: at z 101.5 it starts at 100.5, past 100, but at 100.5
    // it starts at 99.5. Scaled by 3 at 102.5 it also starts at 99.5. In perspective the half
    // width at z 10 is 10, plus the margin of 1: x 11.5 reaches in to 10.5 and stays, 12.5 reaches
    // 11.5 and goes. The orthographic box has no such margin, so 10.5 is culled there.
    struct Case {
        bool orthographic;
        float x, z, scale;
        bool visible;
    } const cases[] = {
        {false, 0, 200, 1, false},                                  // beyond the far distance
        {false, 0, 101.5f, 1, false}, {false, 0, 100.5f, 1, true},  // reaches back over the far distance
        {false, 0, 102.5f, 3, true},                                // the matrix's scale grows the sphere
        {false, 0, 1.5f, 1, true},                                  // straddles the near distance
        {false, 0, -5, 1, false},                                   // behind the camera
        {false, 11.5f, 10, 1, true},                                // outside the side plane, within the unit of margin
        {false, 12.5f, 10, 1, false}, {true, 10.5f, 10, 1, true},   // orthographic: the box's half width 10
        {true, 11.5f, 10, 1, false},
    };
    for (const Case& c : cases) {
        if (c.orthographic)
            scene.projection.SetOrthographic(-10, 10, 5, -5, 1, 100);
        else
            scene.projection.SetPerspective(kPi / 2, 1.0f, 1.0f, 100.0f);
        Matrix4 world = Matrix4::Identity;
        // Elements 0, 5 and 10 are the diagonal; stopping before 15 keeps the corner at 1.
        for (int i = 0; i < 11; ++i)
            if (i % 5 == 0) world.m[i] = c.scale;
        world.m[12] = c.x;
        world.m[14] = c.z;
        // The set is shared, so bits left by an earlier visible case would make AnySet true for a
        // culled one.
        SharedModelCuller.visibleMeshes.ClearAll();
        EXPECT_EQ(CullModelInstance(instance, &world, 1), c.visible) << c.x << " " << c.z << " " << c.orthographic;
        // A visible model without bones marks the set even though it has no meshes, as there are
        // no bone masks to collect.
        EXPECT_EQ(SharedModelCuller.visibleMeshes.AnySet(), c.visible);
    }
    CurrentRenderScene = nullptr;
}

// Bone 0 (radius 1) and bone 1 (radius 5.5) of the skinned model: the
// meshes drawn are those of the visible bones' masks.
TEST_F(ModelResourceTest, SkinnedInstancesCullBoneByBone) {
    ModelFileDef def = SkinnedModelDef();
    def.materials.clear();
    def.meshes.clear();
    ModelResource* model = LoadWithoutMeshes(def);
    ModelInstance instance(model);
    model->Release();  // the instance holds its own
    RenderScene scene;
    scene.projection.SetPerspective(kPi / 2, 1.0f, 1.0f, 100.0f);
    CurrentRenderScene = &scene;
    // Only the z position is set below, which relies on a new Matrix4 being the identity.
    Matrix4 bones[2];
    bones[0].m[14] = 10;
    // Bone 1's sphere reaches -20 + 5.5 = -14.5, well behind the near distance of 1, so only bone
    // 0's mask counts and mesh 1 stays out.
    bones[1].m[14] = -20;
    EXPECT_TRUE(SharedModelCuller.Cull(instance, bones, 2));
    EXPECT_TRUE(SharedModelCuller.visibleMeshes.IsSet(0));
    EXPECT_FALSE(SharedModelCuller.visibleMeshes.IsSet(1));
    bones[0].m[14] = -20;
    bones[1].m[14] = 10;
    EXPECT_TRUE(SharedModelCuller.Cull(instance, bones, 2));
    // Bone 1 alone is visible now, and its mask holds both meshes.
    EXPECT_EQ(SharedModelCuller.visibleMeshes.CountSet(), 2u);
    // -4 + 5.5 = 1.5 passes the near distance of 1, while -5 + 5.5 = 0.5 falls short. Bone 0 is
    // still at -20 and adds nothing.
    bones[1].m[14] = -4;  // the larger sphere reaches the near distance
    EXPECT_TRUE(SharedModelCuller.Cull(instance, bones, 2));
    bones[1].m[14] = -5;
    EXPECT_FALSE(SharedModelCuller.Cull(instance, bones, 2));
    // The call before the last one left meshes set and the test does not clear them, so Cull
    // itself has to drop earlier results.
    EXPECT_FALSE(SharedModelCuller.visibleMeshes.AnySet());
    CurrentRenderScene = nullptr;
}

// The counts agree with two segments per unit of length, rounded down: a circle of radius 2 is
// 12.57 long and gets 25. Small shapes are held at 8, large circles at 50 and large arcs at 20, so
// the full arc of radius 10 gets 20 where the circle gets 50.
TEST(PrimitiveCountTest, SegmentCountsAndSweeps) {
    EXPECT_EQ(CircleSegmentCount(0.5f), 8);
    EXPECT_EQ(CircleSegmentCount(2.0f), 25);
    EXPECT_EQ(CircleSegmentCount(10.0f), 50);
    EXPECT_EQ(ArcSegmentCount(kPi, 0.5f), 8);
    EXPECT_EQ(ArcSegmentCount(kPi, 2.0f), 12);
    EXPECT_EQ(ArcSegmentCount(2 * kPi, 10.0f), 20);
    // An end below the start wraps by a full turn: 1.25 to 0.25 gives 2 pi - 1. Equal angles give
    // 0 rather than a full circle, exactly 2 pi stays a full circle, and anything longer is cut to
    // one turn.
    struct Case {
        float start, end, sweep;
    } const cases[] = {
        {0, 2 * kPi, 2 * kPi},         {0, 0, 0},
        {1.5f * kPi, 0.5f * kPi, kPi}, {0, 4 * kPi, 2 * kPi},
        {0.25f, 1.25f, 1.0f},          {1.25f, 0.25f, 2 * kPi - 1.0f},
        {-0.5f, 0.5f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(NormalizeSweep(c.start, c.end), c.sweep, 1e-5f) << c.start << " " << c.end;
}
