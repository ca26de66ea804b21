// Model nodes without drawing: materials on their masked meshes, attachment
// points on the node and on bones, the skinning cache (world, clip and time;
// forced by a new skeleton), mesh visibility, what Update and ResetAnims
// advance, clones and the references a node holds.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimSkeletonPose.h"
#include "engine/core/BitArray.h"
#include "engine/math/VertexWeightList.h"
#include "engine/platform/os/Log.h"
#include "engine/scene/SceneMaterial.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneSkeleton.h"
#include "tests/engine/scene/SceneModelTestSupport.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/support/ChildProcess.h"

namespace {

// Adds scene materials to the model fixture. The tests pass each new ModelInstance to a
// SceneModelNode and never release it themselves: the node takes over that reference, and the
// instance goes when the node does.
class SceneModelNodeTest : public SceneModelTest {
protected:
    // The caller gets one reference on the scene material. The local reference on the Material is
    // dropped once the scene material holds its own, so the Material lives as long as its scene
    // material or a mesh that uses it.
    SceneMaterial* NewSceneMaterial(const char* name) {
        Material* material = NewMaterial();
        SceneMaterial* scene = new SceneMaterial(name, material);
        material->Release();
        return scene;
    }
};

// Bits that are not listed stay clear, and each listed bit must be below size. The size can be
// given so that a test can pass a mask shorter than the usual kSceneMeshMaskBits.
BitArray Mask(std::initializer_list<uint32_t> bits, uint32_t size = kSceneMeshMaskBits) {
    BitArray mask(size);
    for (uint32_t bit : bits) mask.Set(bit);
    return mask;
}

// count bones in a row, each one further along x than its parent.
SceneSkeleton* RowSkeleton(int count) {
    SceneSkeleton* skeleton = new SceneSkeleton("rig", count);
    // The root has no parent, so the loop starts at 1 and bone i hangs from bone i - 1. The rest
    // offsets add up along the row: bone i ends at x = i + 1, for instance bone 3 at x = 4. The
    // tests' expected positions rest on this.
    skeleton->AddBone(MoveBy(1.0f, 0.0f, 0.0f), kSceneBoneNoParent);
    for (int i = 1; i < count; ++i) skeleton->AddBone(MoveBy(1.0f, 0.0f, 0.0f), static_cast<uint32_t>(i - 1));
    return skeleton;
}

// Clip 0: two bones, the root's x following the frame and the child one
// above it. Clip 1: 64-byte mesh masks, mesh 0 alone from frame 0, meshes
// 1 and 2 from frame 10. Clips 2 and 3: alpha and mesh masks, auto-playing.
AnimFileDef ModelAnims() {
    AnimFileDef def;
    // Tracks and clips name curves by their index here: 0 is the curve whose value equals the
    // frame, 1 is the constant 1. Changing the order changes what every clip below plays.
    def.curves = {FrameCurve(), ConstantCurve(1.0f)};
    AnimClipDef pose = ClipOfType(5, "walk");
    AnimBoneDef root;
    // Curve 0 drives the root's x and curve 1 the child's y. With the child under bone 0, frame 5
    // puts the child at (5, 1, 0) and frame 6 at (6, 1, 0).
    root.track.position[0] = 0;
    AnimBoneDef child;
    child.parent = 0;
    child.track.position[1] = 1;
    pose.bones = {root, child};
    AnimClipDef meshes = ClipOfType(6, "meshes");
    // Each sample is a whole 64-byte mask, so values must hold 64 bytes for each entry of frames,
    // in the same order: bytes 0 to 63 belong to frame 0 and bytes 64 to 127 to frame 10.
    meshes.sampled.valueSize = 64;
    meshes.sampled.frames = {0, 10};
    meshes.sampled.endFrame = 100;
    std::string first(64, '\0');
    first[0] = 0x01;
    std::string second(64, '\0');
    second[0] = 0x06;
    meshes.sampled.values = first + second;
    AnimClipDef alpha = ClipOfType(1, "fade");
    alpha.curve = 0;
    alpha.flags = kAnimClipAutoPlay;
    // Copied after the samples are filled in, so that both mesh clips have the same masks and
    // differ in name and in the auto-play flag.
    AnimClipDef autoMeshes = meshes;
    autoMeshes.name = "blink";
    autoMeshes.flags = kAnimClipAutoPlay;
    def.clips = {pose, meshes, alpha, autoMeshes};
    return def;
}

}  // namespace

TEST_F(SceneModelNodeTest, MaterialsGoToTheirMaskedMeshes) {
    ModelInstance* instance = NewInstance(4);
    SceneModelNode* node = new SceneModelNode("body", instance);
    EXPECT_EQ(node->GetObjectType(), kSceneObjectModelNode);
    SceneMaterial* a = NewSceneMaterial("skin");
    SceneMaterial* b = NewSceneMaterial("cloth");
    SceneMaterial* unused = NewSceneMaterial("spare");
    SceneMaterial* twin = NewSceneMaterial("skin");
    // The two masks overlap on mesh 2, where b is added later and wins. Mesh 1 is in no mask and
    // so has no material.
    node->AddMaterial(a, Mask({0, 2}));
    node->AddMaterial(b, Mask({2, 3}, 32));  // a shorter mask gives what it has
    node->AddMaterial(unused, BitArray(kSceneMeshMaskBits));
    node->AddMaterial(twin, BitArray(kSceneMeshMaskBits));

    // A mesh named by two masks keeps the later one's material; an all-zero
    // mask assigns none but the material is still the node's.
    const Material* expected[4] = {a->GetMaterial(), nullptr, b->GetMaterial(), b->GetMaterial()};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(instance->meshInstances[i].material, expected[i]) << "mesh " << i;
    ASSERT_EQ(node->GetMaterialCount(), 4);
    EXPECT_TRUE(node->GetMaterialEntry(1).meshMask.IsSet(3));
    EXPECT_EQ(node->GetMaterialEntry(2).meshMask.CountSet(), 0u);
    // Two of the materials are called "skin"; the search returns the one added first. The "Skin"
    // lookup below shows that case matters.
    EXPECT_EQ(node->FindMaterial("skin"), a);
    EXPECT_EQ(node->FindMaterial("spare"), unused);
    EXPECT_EQ(node->FindMaterial("Skin"), nullptr);

    DynArray<uint32_t> masks;
    masks.Append(5);
    masks.Append(12);
    // The index picks an entry of the array given to ApplyLightMasks: index 1 gives a the value 12
    // and index 0 gives b the value 5. The unused material was given no index and keeps -1.
    a->SetLightMaskIndex(1);
    b->SetLightMaskIndex(0);
    node->ApplyLightMasks(masks);
    EXPECT_EQ(a->GetMaterial()->lightMask, 12);
    EXPECT_EQ(b->GetMaterial()->lightMask, 5);
    EXPECT_EQ(unused->GetMaterial()->lightMask, -1);

    // The node holds one reference on each material, and the meshes on theirs.
    EXPECT_EQ(a->refCount, 2);
    EXPECT_EQ(b->GetMaterial()->refCount, 3);  // its scene material and meshes 2 and 3
    // Releasing the node also frees its model instance, so the references held by the meshes go
    // too. What is left is the test's reference on each scene material and that one's reference on
    // its Material.
    node->Release();
    for (SceneMaterial* material : {a, b, unused, twin}) {
        EXPECT_EQ(material->refCount, 1);
        EXPECT_EQ(material->GetMaterial()->refCount, 1);
        material->Release();
    }
}

TEST_F(SceneModelNodeTest, AttachmentPointsFollowTheNodeOrTheirBone) {
    SceneModelNode* node = new SceneModelNode("body", NewInstance(1, 4));
    SceneSkeleton* skeleton = RowSkeleton(4);
    node->SetSkeleton(skeleton);
    skeleton->Release();
    // The last argument is the bone index. Bone 3 rests at x = 4, so with the node at z = 5 the
    // hand is at (4, 1, 5). Both -1 and an index past the four bones fall back to the node's own
    // matrix.
    node->AddAttachmentPoint("hand", MoveBy(0.0f, 1.0f, 0.0f), 3);
    node->AddAttachmentPoint("head", MoveBy(0.0f, 2.0f, 0.0f), -1);
    node->AddAttachmentPoint("tail", MoveBy(0.0f, 3.0f, 0.0f), 9);  // no such bone: on the node
    node->SetPosition(Vector4(0.0f, 0.0f, 5.0f, 0.0f));

    struct Case {
        const char* name;
        float x, y, z;
    } const cases[] = {{"hand", 4.0f, 1.0f, 5.0f}, {"head", 0.0f, 2.0f, 5.0f}, {"tail", 0.0f, 3.0f, 5.0f}};
    // The second pass runs after the node has moved up by 10, which shows that attachments are
    // worked out from the current world matrix, for bone points too. The cases are in the order
    // the points were added, so i is also the attachment index for GetEffectMatrix.
    for (int move = 0; move < 2; ++move) {
        for (int i = 0; i < 3; ++i) {
            const Case& c = cases[i];
            Matrix4 expected = Translation(c.x, c.y + 10.0f * static_cast<float>(move), c.z);
            Matrix4 found;
            ASSERT_TRUE(node->FindAttachment(c.name, found)) << c.name;
            EXPECT_TRUE(MatrixNear(found, expected)) << c.name << ", move " << move;
            Matrix4 placed;
            node->GetEffectMatrix(placed, static_cast<uint32_t>(i));
            EXPECT_TRUE(MatrixNear(placed, expected)) << c.name << ", move " << move;
        }
        node->SetPosition(Vector4(0.0f, 10.0f, 5.0f, 0.0f));
    }
    Matrix4 atNode;
    node->GetEffectMatrix(atNode, kSceneNodeNoAttachment);
    EXPECT_TRUE(MatrixNear(atNode, Translation(0.0f, 10.0f, 5.0f)));

    // A failed search must leave the caller's matrix as it was. The value is far from identity so
    // that a write would show, and "han" shows that the beginning of a name is no match.
    Matrix4 untouched = Translation(7.0f, 8.0f, 9.0f);
    EXPECT_FALSE(node->FindAttachment("foot", untouched));
    EXPECT_FALSE(node->FindAttachment("han", untouched));
    EXPECT_TRUE(MatrixNear(untouched, Translation(7.0f, 8.0f, 9.0f)));
    node->Release();
}

TEST_F(SceneModelNodeTest, AttachmentNameThatDoesNotFitIsFatal) {
    // The fatal error ends the process, so the calls run in a child whose exit code and output can
    // be checked. The log has to be created first for the message to reach stdout, and the
    // resource database before NewInstance makes its model's id.
    ChildResult r = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        ResourceManager::GetDatabase().Init(64);
        SceneModelNode* node = new SceneModelNode("body", NewInstance(1));
        // A name of 63 characters still fits in 64 bytes with its terminator. Were it refused, the
        // message would quote the a's and the check below would fail.
        node->AddAttachmentPoint(std::string(63, 'a').c_str(), MoveBy(0, 0, 0), -1);
        node->AddAttachmentPoint(std::string(64, 'b').c_str(), MoveBy(0, 0, 0), -1);
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("string: failed to copy string '" + std::string(64, 'b') + "' (64 < 64)"), std::string::npos)
        << r.out;
}

TEST_F(SceneModelNodeTest, RestPoseSkinsOnlyWhenTheWorldMovesOrASkeletonIsSet) {
    SceneModelNode* node = new SceneModelNode("body", NewInstance(1, 2));
    EXPECT_EQ(node->GetBoneCount(), 0);
    node->UpdateSkeleton(Matrix4::Identity);  // nothing to skin
    SceneSkeleton* skeleton = RowSkeleton(2);
    node->SetSkeleton(skeleton);
    EXPECT_EQ(skeleton->refCount, 2);
    ASSERT_EQ(node->GetBoneCount(), 2);
    // Reading a bone matrix is enough to bring the skinning up to date; no UpdateSkeleton call is
    // needed after the skeleton is set.
    EXPECT_TRUE(MatrixNear(node->GetBoneMatrix(1), Translation(2.0f, 0.0f, 0.0f)));

    // The rest pose changes behind the cache's back: only a new skinning shows it.
    auto setRest = [&](float x) {
        // All bones get the same x, so bone 1 lies at the node's x plus twice that value: 3 + 2 *
        // 5 = 13 once the node has moved, and 3 + 2 * 7 = 17 after the second change.
        for (SceneBone& bone : skeleton->bones) bone.rest.position.x = x;
    };
    setRest(5.0f);
    EXPECT_NEAR(node->GetBoneMatrix(1).m[12], 2.0f, 1e-5f) << "nothing moved";
    // 1e-7 is below 2^-19, about 1.9e-6, so the world counts as unmoved and the old 2 stays. A new
    // skinning would give about 10 here.
    node->SetLocalMatrix(Translation(1e-7f, 0.0f, 0.0f));
    EXPECT_NEAR(node->GetBoneMatrix(1).m[12], 2.0f, 1e-5f) << "moved by less than 2^-19";
    node->SetLocalMatrix(Translation(3.0f, 0.0f, 0.0f));
    EXPECT_NEAR(node->GetBoneMatrix(1).m[12], 13.0f, 1e-5f) << "moved";
    setRest(7.0f);
    EXPECT_NEAR(node->GetBoneMatrix(1).m[12], 13.0f, 1e-5f) << "nothing moved since";
    // Setting the same pointer again forces a skinning although the world has not moved, and the
    // reference count stays at 2: one for the test and one for the node.
    node->SetSkeleton(skeleton);
    EXPECT_NEAR(node->GetBoneMatrix(1).m[12], 17.0f, 1e-5f) << "the skeleton set again";
    EXPECT_EQ(skeleton->refCount, 2);
    // The new bone hangs from bone 1, so it lies one further than 17. The node was neither moved
    // nor given the skeleton again; the read alone notices the added bone.
    skeleton->AddBone(MoveBy(1.0f, 0.0f, 0.0f), 1);
    EXPECT_NEAR(node->GetBoneMatrix(2).m[12], 18.0f, 1e-5f) << "a bone added to the skeleton in use";
    node->SetSkeleton(nullptr);
    EXPECT_EQ(node->GetBoneCount(), 0);
    EXPECT_EQ(skeleton->refCount, 1);
    skeleton->Release();
    node->Release();
}

TEST_F(SceneModelNodeTest, BoneAnimationSkinsWhenItsClipOrTimeChanges) {
    AnimResource* anim = LoadAnimDef(ModelAnims());
    AnimClip* walk = anim->clips[0];
    SceneModelNode* node = new SceneModelNode("body", NewInstance(1, 2));
    SceneSkeleton* skeleton = RowSkeleton(2);
    AnimBinding* binding = skeleton->AddAnimBinding(kAnimBones);
    node->SetSkeleton(skeleton);
    skeleton->Release();
    EXPECT_NEAR(node->GetBoneMatrix(1).m[12], 2.0f, 1e-5f);  // no clip yet: the rest pose

    binding->Play(walk);
    binding->player.SetTime(5.0f);
    // Counted after Play, so the binding's own hold on the clip is already in it. The one extra
    // reference below comes from the skinning that the matrix read sets off.
    int references = anim->refCount;
    EXPECT_TRUE(MatrixNear(node->GetBoneMatrix(1), Translation(5.0f, 1.0f, 0.0f)));
    EXPECT_EQ(anim->refCount, references + 1);  // the cache holds the clip

    // The pose's last result changes behind the cache's back: only a new
    // skinning shows it.
    walk->pose->bones[0].local.position.x = 50.0f;
    EXPECT_NEAR(node->GetBoneMatrix(1).m[12], 5.0f, 1e-5f) << "same time";
    // Written straight to the field to get the next float after 5, a step of about 5e-7. That is
    // too small to count as a new time.
    binding->player.time = std::nextafter(5.0f, 6.0f);
    EXPECT_NEAR(node->GetBoneMatrix(1).m[12], 5.0f, 1e-5f) << "a time within the frame tolerance";
    // Moving the node forces a skinning but no new sampling of the curves, since the time still
    // counts as the same: the planted 50 comes through.
    node->SetPosition(Vector4(0.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(node->GetBoneMatrix(1).m[12], 50.0f, 1e-5f) << "world moved";
    // A real change of time samples the curves again, which overwrites the planted 50 with 6. The
    // z of 1 is the node's position.
    binding->player.SetTime(6.0f);
    EXPECT_TRUE(MatrixNear(node->GetBoneMatrix(1), Translation(6.0f, 1.0f, 1.0f))) << "new time";

    // Losing the clip brings the rest pose back and the reference goes.
    binding->player.SetClip(nullptr);
    EXPECT_TRUE(MatrixNear(node->GetBoneMatrix(1), Translation(2.0f, 0.0f, 1.0f)));
    EXPECT_EQ(anim->refCount, references - 1);
    node->Release();
    anim->Release();
}

TEST_F(SceneModelNodeTest, MeshVisibilityShowsExactlyTheMaskedMeshes) {
    AnimResource* anim = LoadAnimDef(ModelAnims());
    ModelInstance* instance = NewInstance(4);
    SceneModelNode* node = new SceneModelNode("body", instance);
    // Mesh 3 starts hidden by hand to show that the call leaves flags alone when the node has no
    // mesh visibility binding.
    instance->meshInstances[3].SetHidden(true);
    node->ApplyMeshVisibility();  // without the animation nothing changes
    for (int i = 0; i < 4; ++i) EXPECT_EQ(instance->meshInstances[i].hidden, i == 3 ? 1 : 0) << "mesh " << i;

    AnimBinding* binding = node->AddAnimBinding(kAnimMeshVisibility);
    // The clip's mask decides for every mesh: a set bit shows it and a clear bit hides it. Mesh 3
    // is in neither mask and stays hidden throughout.
    binding->Play(anim->clips[1]);
    struct Case {
        float time;
        uint8_t hidden[4];
    } const cases[] = {{0.0f, {0, 1, 1, 1}}, {9.9f, {0, 1, 1, 1}}, {10.0f, {1, 0, 0, 1}}, {40.0f, {1, 0, 0, 1}}};
    for (const Case& c : cases) {
        binding->player.SetTime(c.time);
        node->ApplyMeshVisibility();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(instance->meshInstances[i].hidden, c.hidden[i]) << "mesh " << i << " at frame " << c.time;
    }
    node->Release();
    anim->Release();
}

TEST_F(SceneModelNodeTest, UpdateAdvancesEverythingAndResetLeavesTheSkeleton) {
    AnimResource* anim = LoadAnimDef(ModelAnims());
    SceneModelNode* node = new SceneModelNode("body", NewInstance(2));
    SceneMaterial* material = NewSceneMaterial("skin");
    node->AddMaterial(material, Mask({0}));
    SceneSkeleton* skeleton = RowSkeleton(2);
    node->SetSkeleton(skeleton);
    SceneNode* child = SceneNode::Create("child");
    node->AddChild(child);

    AnimClip* autoClip = anim->clips[3];
    AnimBinding* bindings[4] = {node->AddAnimBinding(kAnimMeshVisibility), material->AddAnimBinding(kAnimAlpha),
                                skeleton->AddAnimBinding(kAnimBones), child->AddAnimBinding(kAnimVisibility)};
    // AddClip is enough to start these clips because they carry the auto-play flag; Play is not
    // called.
    bindings[0]->AddClip(autoClip);
    bindings[1]->AddClip(anim->clips[2]);
    bindings[2]->AddClip(autoClip);  // any auto-play clip does for the players' times
    bindings[3]->AddClip(autoClip);
    // Two updates of 0.1 seconds at 30 frames a second make frame 6. A binding advanced twice in
    // one update would be at 12, and one left out at 0.
    for (int pass = 0; pass < 2; ++pass) node->Update(0.1f);
    for (AnimBinding* binding : bindings) EXPECT_NEAR(binding->player.time, 6.0f, 1e-4f);

    // Resets the node's own bindings and those of its materials. The skeleton and the child keep
    // their time, so a caller who wants them back at the start has to reset them separately.
    node->ResetAnims();
    EXPECT_EQ(bindings[0]->player.time, 0.0f);
    EXPECT_EQ(bindings[1]->player.time, 0.0f);
    EXPECT_NEAR(bindings[2]->player.time, 6.0f, 1e-4f) << "the skeleton is not reset";
    EXPECT_NEAR(bindings[3]->player.time, 6.0f, 1e-4f) << "nor are the children";

    child->Release();
    skeleton->Release();
    material->Release();
    node->Release();
    anim->Release();
}

TEST_F(SceneModelNodeTest, CloneHasItsOwnMaterialsSkeletonAndWeights) {
    ModelInstance* instance = NewInstance(3, 2);
    SceneModelNode* node = new SceneModelNode("body", instance);
    SceneMaterial* material = NewSceneMaterial("skin");
    material->SetLightMaskIndex(2);
    // Mesh 0 is left out of the mask, so the clone can be checked for meshes without a material as
    // well as for those with one.
    node->AddMaterial(material, Mask({1, 2}));
    SceneSkeleton* skeleton = RowSkeleton(2);
    node->SetSkeleton(skeleton);
    VertexWeightList* weights = new VertexWeightList;
    weights->AddInfluence(0, 1, 0.5f);
    node->SetVertexWeights(weights);
    node->AddAttachmentPoint("hand", MoveBy(0.0f, 1.0f, 0.0f), 1);
    node->SetPosition(Vector4(0.0f, 0.0f, 4.0f, 0.0f));
    SceneNode* child = SceneNode::Create("child");
    node->AddChild(child);
    child->Release();

    SceneModelNode* clone = node->Clone();
    EXPECT_STREQ(clone->GetName(), "body");
    ModelInstance* copy = clone->GetModelInstance();
    ASSERT_NE(copy, instance);
    // The instance is copied but the model behind it is shared.
    EXPECT_EQ(copy->model, instance->model);
    ASSERT_EQ(clone->GetMaterialCount(), 1);
    SceneMaterial* cloned = clone->GetMaterialEntry(0).material;
    EXPECT_NE(cloned, material);
    EXPECT_NE(cloned->GetMaterial(), material->GetMaterial());
    EXPECT_EQ(cloned->GetLightMaskIndex(), 2);
    EXPECT_TRUE(clone->GetMaterialEntry(0).meshMask == node->GetMaterialEntry(0).meshMask);
    EXPECT_EQ(copy->meshInstances[0].material, nullptr);
    // The clone's meshes must use the clone's materials. If they kept the original's, a change to
    // the original material would show on the clone too.
    EXPECT_EQ(copy->meshInstances[1].material, cloned->GetMaterial());
    EXPECT_EQ(copy->meshInstances[2].material, cloned->GetMaterial());
    EXPECT_EQ(instance->meshInstances[1].material, material->GetMaterial());
    ASSERT_NE(clone->GetSkeleton(), nullptr);
    EXPECT_NE(clone->GetSkeleton(), skeleton);
    EXPECT_EQ(clone->GetBoneCount(), 2);
    ASSERT_NE(clone->GetVertexWeights(), nullptr);
    EXPECT_NE(clone->GetVertexWeights(), weights);
    EXPECT_EQ(clone->GetVertexWeights()->entries.Num(), 1);
    ASSERT_EQ(clone->GetAttachmentPointCount(), 1);
    EXPECT_STREQ(clone->GetAttachmentPoint(0).name, "hand");
    Matrix4 hand;
    ASSERT_TRUE(clone->FindAttachment("hand", hand));
    // Bone 1 rests at x = 2, the attachment adds y = 1 and the copied node position z = 4, so the
    // clone's own skeleton, point and transform all take part.
    EXPECT_TRUE(MatrixNear(hand, Translation(2.0f, 1.0f, 4.0f)));
    ASSERT_EQ(clone->GetChildCount(), 1);
    EXPECT_NE(clone->GetChild(0), child);

    // Each node holds its own references; the clone's go with it.
    clone->Release();
    // One reference is the test's and one the original node's, so the clone neither kept nor
    // dropped a reference on the originals.
    EXPECT_EQ(material->refCount, 2);
    EXPECT_EQ(skeleton->refCount, 2);
    node->Release();
    EXPECT_EQ(material->refCount, 1);
    EXPECT_EQ(skeleton->refCount, 1);
    material->Release();
    skeleton->Release();
}

TEST_F(SceneModelNodeTest, EachKindAcceptsItsAnimTypes) {
    SceneModelNode* node = new SceneModelNode("body", NewInstance(1));
    SceneMaterial* material = NewSceneMaterial("skin");
    SceneSkeleton* skeleton = RowSkeleton(1);
    const SceneObject* objects[3] = {node, material, skeleton};
    // Anim types 0 to 11, one row per kind.
    const char* accepted[3] = {"011000000010", "000111111100", "000000000001"};
    for (int o = 0; o < 3; ++o)
        for (uint32_t type = 0; type < kAnimTypeCount; ++type)
            EXPECT_EQ(objects[o]->SupportsAnimType(type), accepted[o][type] == '1')
                << "object type " << objects[o]->GetObjectType() << ", anim type " << type;
    skeleton->Release();
    material->Release();
    node->Release();
}
