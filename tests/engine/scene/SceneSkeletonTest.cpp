// Skeletons: bones under their parents in the rest pose, parents that must
// come first, the bone animation in place of the rest pose (and a pose of
// another size that cannot be), pose matching and clones.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimSkeletonPose.h"
#include "engine/scene/SceneSkeleton.h"
#include "tests/engine/scene/SceneModelTestSupport.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace {

constexpr float kHalfPi = 1.57079632679f;

class SceneSkeletonTest : public SceneModelTest {};

// A root turned a quarter about z and moved by (1, 0, 0); its child two up
// in the root's space, then a grandchild one further along x.
SceneSkeleton* ThreeBoneSkeleton() {
    SceneSkeleton* skeleton = new SceneSkeleton("rig", 3);
    Transform root = MoveBy(1.0f, 0.0f, 0.0f);
    root.rotation = Quaternion(0.0f, 0.0f, std::sin(kHalfPi / 2), std::cos(kHalfPi / 2));
    EXPECT_TRUE(skeleton->AddBone(root, kSceneBoneNoParent));
    EXPECT_TRUE(skeleton->AddBone(MoveBy(0.0f, 2.0f, 0.0f), 0));
    EXPECT_TRUE(skeleton->AddBone(MoveBy(1.0f, 0.0f, 0.0f), 1));
    return skeleton;
}

// Two bones: the root's x follows the frame, the child sits one above it.
AnimFileDef TwoBonePose() {
    AnimFileDef def;
    def.curves = {FrameCurve(), ConstantCurve(1.0f)};
    AnimClipDef clip = ClipOfType(5, "walk");
    AnimBoneDef root;
    root.track.position[0] = 0;
    AnimBoneDef child;
    child.parent = 0;
    child.track.position[1] = 1;
    clip.bones = {root, child};
    def.clips = {clip};
    return def;
}

}  // namespace

TEST_F(SceneSkeletonTest, RestPoseChainsEachBoneUnderItsParent) {
    SceneSkeleton* skeleton = ThreeBoneSkeleton();
    EXPECT_EQ(skeleton->GetObjectType(), kSceneObjectSkeleton);
    DynArray<Matrix4> out;
    out.Append(Translation(9.0f, 9.0f, 9.0f));  // emptied first
    skeleton->ComputeBoneMatrices(out, Translation(0.0f, 0.0f, 5.0f));
    ASSERT_EQ(out.Num(), 3);
    // The quarter turn maps y to -x: the child lands two to the left of the root.
    const float expected[3][3] = {{1.0f, 0.0f, 5.0f}, {-1.0f, 0.0f, 5.0f}, {-1.0f, 1.0f, 5.0f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(out[i].m[12], expected[i][0], 1e-5f) << "bone " << i;
        EXPECT_NEAR(out[i].m[13], expected[i][1], 1e-5f) << "bone " << i;
        EXPECT_NEAR(out[i].m[14], expected[i][2], 1e-5f) << "bone " << i;
        EXPECT_EQ(out[i].m[3], 0.0f);
        EXPECT_EQ(out[i].m[15], 1.0f);
    }
    EXPECT_NEAR(out[2].m[1], 1.0f, 1e-5f);  // the turn is inherited: x axis now along y
    skeleton->Release();
}

TEST_F(SceneSkeletonTest, BoneParentMustComeFirst) {
    struct Case {
        uint32_t parent;
        bool added;
    } const cases[] = {
        {kSceneBoneNoParent, true}, {0, true}, {1, true}, {2, false}, {3, false}, {0x7FFFFFFFu, false},
    };
    for (const Case& c : cases) {
        SceneSkeleton skeleton("rig", 3);
        skeleton.AddBone(MoveBy(0, 0, 0), kSceneBoneNoParent);
        skeleton.AddBone(MoveBy(0, 0, 0), 0);
        EXPECT_EQ(skeleton.AddBone(MoveBy(0, 0, 0), c.parent), c.added) << "parent " << c.parent;
        EXPECT_EQ(skeleton.GetBoneCount(), c.added ? 3 : 2) << "parent " << c.parent;
    }
}

TEST_F(SceneSkeletonTest, BoneAnimationReplacesTheRestPose) {
    AnimResource* anim = LoadAnimDef(TwoBonePose());
    SceneSkeleton* skeleton = new SceneSkeleton("rig", 2);
    skeleton->AddBone(MoveBy(0.0f, 0.0f, 7.0f), kSceneBoneNoParent);
    skeleton->AddBone(MoveBy(0.0f, 0.0f, 7.0f), 0);
    AnimBinding* binding = skeleton->AddAnimBinding(kAnimBones);
    DynArray<Matrix4> out;

    // A binding without a clip is no animation.
    skeleton->ComputeBoneMatrices(out, Matrix4::Identity);
    ASSERT_EQ(out.Num(), 2);
    EXPECT_EQ(out[1].m[14], 14.0f);

    binding->Play(anim->clips[0]);
    binding->player.SetTime(5.0f);
    skeleton->ComputeBoneMatrices(out, Translation(0.0f, 0.0f, 2.0f));
    ASSERT_EQ(out.Num(), 2);
    EXPECT_TRUE(MatrixNear(out[0], Translation(5.0f, 0.0f, 2.0f)));
    EXPECT_TRUE(MatrixNear(out[1], Translation(5.0f, 1.0f, 2.0f)));
    skeleton->Release();
    anim->Release();
}

// Users index the matrices by the skeleton's bones, so a pose of another
// size gives way to the rest pose, reported once.
TEST_F(SceneSkeletonTest, PoseOfAnotherBoneCountFallsBackToRestPose) {
    CapturedLog log;
    AnimResource* anim = LoadAnimDef(TwoBonePose());
    SceneSkeleton* skeleton = ThreeBoneSkeleton();
    AnimBinding* binding = skeleton->AddAnimBinding(kAnimBones);
    binding->Play(anim->clips[0]);
    binding->player.SetTime(5.0f);
    DynArray<Matrix4> out;
    for (int pass = 0; pass < 2; ++pass) {
        skeleton->ComputeBoneMatrices(out, Matrix4::Identity);
        ASSERT_EQ(out.Num(), 3);
        EXPECT_NEAR(out[2].m[12], -1.0f, 1e-5f);
    }
    EXPECT_EQ(CapturedLog::Count("SceneSkeleton: rig has 3 bones, its animation 2; using the rest pose"), 1)
        << CapturedLog::Text();
    skeleton->Release();
    anim->Release();
}

TEST_F(SceneSkeletonTest, MatchesPoseComparesCountAndParents) {
    AnimResource* anim = LoadAnimDef(TwoBonePose());
    const AnimSkeletonPose& pose = *anim->clips[0]->pose;
    struct Case {
        uint32_t parents[3];
        int count;
        bool matches;
    } const cases[] = {
        {{kSceneBoneNoParent, 0, 0}, 2, true},
        {{kSceneBoneNoParent, kSceneBoneNoParent, 0}, 2, false},
        {{kSceneBoneNoParent, 0, 1}, 3, false},
        {{kSceneBoneNoParent, 0, 0}, 1, false},
    };
    for (const Case& c : cases) {
        SceneSkeleton skeleton("rig", c.count);
        for (int i = 0; i < c.count; ++i) skeleton.AddBone(MoveBy(0, 0, 0), c.parents[i]);
        EXPECT_EQ(skeleton.MatchesPose(pose), c.matches) << c.count << " bones, parent of 1: " << c.parents[1];
    }
    anim->Release();
}

TEST_F(SceneSkeletonTest, CloneCopiesBonesAndBindings) {
    AnimResource* anim = LoadAnimDef(TwoBonePose());
    SceneSkeleton* skeleton = new SceneSkeleton("rig", 8);
    skeleton->AddBone(MoveBy(0.0f, 0.0f, 7.0f), kSceneBoneNoParent);
    skeleton->AddBone(MoveBy(0.0f, 3.0f, 0.0f), 0);
    skeleton->AddAnimBinding(kAnimBones)->Play(anim->clips[0]);
    skeleton->FindAnimBinding(kAnimBones)->player.SetTime(5.0f);

    SceneSkeleton* clone = skeleton->Clone();
    skeleton->bones[1].rest.position.y = 100.0f;  // the clone keeps its own bones
    skeleton->Release();
    EXPECT_STREQ(clone->GetName(), "rig");
    EXPECT_EQ(clone->GetBoneCapacity(), 8);
    ASSERT_EQ(clone->GetBoneCount(), 2);
    EXPECT_EQ(clone->bones[1].parent, 0u);
    EXPECT_EQ(clone->bones[1].rest.position.y, 3.0f);
    AnimBinding* binding = clone->FindAnimBinding(kAnimBones);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->target, clone);
    EXPECT_EQ(binding->player.clip, anim->clips[0]);
    EXPECT_EQ(binding->player.time, 5.0f);
    clone->Release();
    anim->Release();
}
