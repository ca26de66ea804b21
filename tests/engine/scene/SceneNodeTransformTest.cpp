/*
 * Checks how scene nodes combine file matrix, local matrix, scale, animation and parent into a
 * world matrix, and when that matrix counts as out of date. The tests build small trees, call
 * setters, then compare flags, dirty state and matrices. A world matrix is current after
 * UpdateWorldTransform or GetUpdatedWorldMatrix, so one of them runs before the values are read.
 * Matrices keep their axes in m[0] to m[11] and the translation in m[12] to m[14]. Nodes are
 * reference counted, and a tree is freed through its top node.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimFormat.h"
#include "engine/math/Matrix4.h"
#include "engine/scene/SceneNode.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace {

// A quarter turn about z takes the x axis to y. The float is not exactly half of pi, so results
// that should be 0 are compared with a tolerance.
const float kHalfPi = 1.57079633f;

// Adds nothing to AnimTest; it gives the animated test that fixture under a suite name of its own.
class SceneAnimTest : public AnimTest {};

// Every node of the subtree, to clear their dirty flags.
void UpdateAll(SceneNode* node) {
    DynArray<SceneNode*> nodes;
    node->CollectNodes(nodes);
    for (SceneNode* each : nodes) each->UpdateWorldTransform();
}

TEST(SceneNodeTransform, PositionBelowTheToleranceLeavesTheSubtreeClean) {
    SceneNode* parent = SceneNode::Create("parent");
    SceneNode* child = SceneNode::Create("child");
    parent->AddChild(child);
    // The parent's child list now holds a reference, so the creator's is dropped. The pointer
    // stays usable until the parent lets the child go.
    child->Release();
    EXPECT_EQ(parent->GetFlags(), 0u);

    parent->SetPosition(Vector4(1.0f, 2.0f, 3.0f, 7.0f));
    EXPECT_EQ(parent->GetFlags(), static_cast<uint32_t>(kSceneNodeHasTranslation));
    EXPECT_EQ(parent->GetLocalMatrix().m[15], 1.0f) << "the translation's w is 1, not the caller's";
    UpdateAll(parent);
    ASSERT_FALSE(child->IsDirty());
    EXPECT_TRUE(MatrixNear(child->GetWorldMatrix(), Translation(1.0f, 2.0f, 3.0f)));

    // 1 + 1e-7 rounds to the next float above 1, about 1.2e-7 away, so x really differs here. A
    // setter that compared for equality would mark both nodes dirty.
    parent->SetPosition(Vector4(1.0f + 1e-7f, 2.0f, 3.0f - 1e-7f, 0.0f));
    EXPECT_FALSE(parent->IsDirty());
    EXPECT_FALSE(child->IsDirty());

    // A change of 0.01 in z alone is enough, and it must reach the child too, whose world matrix
    // depends on the parent's.
    parent->SetPosition(Vector4(1.0f, 2.0f, 3.01f, 0.0f));
    EXPECT_TRUE(parent->IsDirty());
    EXPECT_TRUE(child->IsDirty());
    EXPECT_TRUE(MatrixNear(child->GetUpdatedWorldMatrix(), Translation(1.0f, 2.0f, 3.01f)));
    EXPECT_FALSE(parent->IsDirty()) << "a child brings its dirty parent up to date first";

    // The flag is decided with a tolerance as well: an x of 1e-7 counts as zero, so the flag set
    // by the earlier calls is cleared again.
    parent->SetPosition(Vector4(1e-7f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(parent->GetFlags() & kSceneNodeHasTranslation, 0u) << "back at the origin";
    parent->Release();
}

TEST(SceneNodeTransform, SettersNormaliseAxesAndSetTheirFlags) {
    SceneNode* node = SceneNode::Create("n");

    Matrix4 stretched;
    Matrix4::SetRotationZ(stretched, kHalfPi);
    // Elements 0 to 11 are the three axes, each now of length 3. The translation from m[12] on is
    // left alone and stays zero, which is why the rotation flag is expected by itself below.
    for (int i = 0; i < 12; ++i) stretched.m[i] *= 3.0f;
    node->SetLocalMatrix(stretched);
    EXPECT_EQ(node->GetFlags(), static_cast<uint32_t>(kSceneNodeHasRotation));
    Matrix4 rotation;
    Matrix4::SetRotationZ(rotation, kHalfPi);
    EXPECT_TRUE(MatrixNear(node->GetLocalMatrix(), rotation)) << "scale does not survive the local matrix";

    rotation.m[12] = 4.0f;
    node->SetLocalMatrix(rotation);
    EXPECT_EQ(node->GetFlags(), static_cast<uint32_t>(kSceneNodeHasRotation | kSceneNodeHasTranslation));

    // A scale within the tolerance of 1 is no scale. Its w is kept as given, unlike the w of a
    // position.
    node->SetScale(Vector4(1.0f, 1.0f + 1e-7f, 1.0f, 9.0f));
    EXPECT_EQ(node->GetFlags() & kSceneNodeHasScale, 0u);
    EXPECT_EQ(node->GetScale().w, 9.0f);
    // One axis that differs from 1 sets the flag, even though x and z are still 1.
    node->SetScale(Vector4(1.0f, 2.0f, 1.0f, 0.0f));
    EXPECT_NE(node->GetFlags() & kSceneNodeHasScale, 0u);
    EXPECT_TRUE(node->WorldHasScale());

    node->SetHidden(true);
    EXPECT_TRUE(node->IsHidden());
    node->SetHidden(false);
    EXPECT_FALSE(node->IsHidden());
    node->Release();
}

TEST(SceneNodeTransform, GameTransformAppliesOnTopOfTheFileTransform) {
    SceneNode* node = SceneNode::Create("n");
    node->SetFileMatrix(Translation(1.0f, 0.0f, 0.0f));
    Matrix4 turn;
    Matrix4::SetRotationZ(turn, kHalfPi);
    turn.m[12] = 10.0f;
    node->SetLocalMatrix(turn);
    node->SetScale(Vector4(2.0f, 2.0f, 2.0f, 0.0f));

    // local = (turn with axes scaled) x file: the file's offset is turned and scaled.
    const Matrix4& world = node->GetUpdatedWorldMatrix();
    // The file's offset (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 2, 0) and then moved by
    // 10 in x, which gives (10, 2, 0). With the factors in the other order x would be 11 and y 0.
    EXPECT_NEAR(world.m[12], 10.0f, 1e-5f);
    EXPECT_NEAR(world.m[13], 2.0f, 1e-5f);
    // m[0] and m[1] belong to the x axis: (1, 0, 0) doubled and turned is (0, 2, 0).
    EXPECT_NEAR(world.m[0], 0.0f, 1e-5f);
    EXPECT_NEAR(world.m[1], 2.0f, 1e-5f);
    EXPECT_EQ(world.m[15], 1.0f);
    node->Release();
}

TEST(SceneNodeTransform, ChildrenOfAScaledParentKeepTheirSizeUnlessTheyInheritIt) {
    SceneNode* parent = SceneNode::Create("parent");
    parent->SetPosition(Vector4(5.0f, 0.0f, 0.0f, 0.0f));
    parent->SetScale(Vector4(2.0f, 2.0f, 2.0f, 0.0f));

    // The two rows differ in the inherit flag alone; axisLength and hasScale are what the child's
    // world matrix should then show.
    struct Case {
        uint32_t flags;
        float axisLength;
        bool hasScale;
    } cases[] = {
        {0, 1.0f, false},
        {kSceneNodeInheritScale, 2.0f, true},
    };
    for (const Case& c : cases) {
        SceneNode* child = SceneNode::Create("child");
        child->SetFlags(c.flags);
        child->SetPosition(Vector4(1.0f, 1.0f, 0.0f, 0.0f));
        parent->AddChild(child);
        child->Release();
        SceneNode* grandchild = SceneNode::Create("grandchild");
        grandchild->SetFlags(kSceneNodeInheritScale);
        grandchild->SetPosition(Vector4(0.0f, 1.0f, 0.0f, 0.0f));
        child->AddChild(grandchild);
        grandchild->Release();

        const Matrix4& world = child->GetUpdatedWorldMatrix();
        // Position is 5 + 2 * 1 = 7 in x and 2 * 1 = 2 in y for both rows. The inherit flag
        // decides the length of the axes, not whether the offset is scaled.
        EXPECT_NEAR(world.m[12], 7.0f, 1e-5f) << "flags " << c.flags << ": twice the local offset";
        EXPECT_NEAR(world.m[13], 2.0f, 1e-5f) << "flags " << c.flags;
        Vector4 scale;
        Matrix4::GetScale(scale, world);
        EXPECT_NEAR(scale.x, c.axisLength, 1e-5f) << "flags " << c.flags;
        EXPECT_NEAR(scale.z, c.axisLength, 1e-5f) << "flags " << c.flags;
        EXPECT_EQ(child->WorldHasScale(), c.hasScale) << "flags " << c.flags;

        // The grandchild inherits from the child, whose world carries the
        // parent's scale only when it inherits it too.
        EXPECT_EQ(grandchild->WorldHasScale(), c.hasScale) << "flags " << c.flags;
        // The grandchild's offset of 1 in y is stretched by the child's axes: 2 + 1 = 3 without
        // inheritance, 2 + 2 = 4 with it.
        EXPECT_NEAR(grandchild->GetUpdatedWorldMatrix().m[13], 2.0f + c.axisLength, 1e-5f) << "flags " << c.flags;
        // The child list held the last reference, so child and grandchild must not be used after
        // this. The next row starts with a parent that has no children.
        parent->RemoveChild(child);
    }
    parent->Release();
}

TEST(SceneNodeTransform, SetWorldMatrixPlacesTheNodeUnderItsParent) {
    SceneNode* parent = SceneNode::Create("parent");
    Matrix4 turn;
    Matrix4::SetRotationZ(turn, kHalfPi);
    turn.m[12] = 3.0f;
    parent->SetLocalMatrix(turn);
    SceneNode* child = SceneNode::Create("child");
    parent->AddChild(child);
    child->Release();

    Matrix4 target;
    Matrix4::SetRotationX(target, 0.5f);
    target.m[12] = 1.0f;
    target.m[13] = 2.0f;
    target.m[14] = 3.0f;
    // The node has to store a local matrix that undoes the parent. The target lies (-2, 2, 3) from
    // the parent's origin, and turning that back by a quarter gives a local offset of (2, 2, 3).
    // The parent was not updated since its own matrix was set, so its pending change must be taken
    // into account.
    child->SetWorldMatrix(target);
    EXPECT_EQ(child->GetFlags(), static_cast<uint32_t>(kSceneNodeHasTranslation | kSceneNodeHasRotation));
    EXPECT_TRUE(MatrixNear(child->GetUpdatedWorldMatrix(), target));

    SceneNode* top = SceneNode::Create("top");
    // With no parent there is nothing to undo, so the local matrix is the target itself.
    top->SetWorldMatrix(target);
    EXPECT_TRUE(MatrixNear(top->GetLocalMatrix(), target));
    EXPECT_TRUE(MatrixNear(top->GetUpdatedWorldMatrix(), target));
    top->Release();
    parent->Release();
}

TEST_F(SceneAnimTest, AnimatedTransformReplacesTheFileTransformAndMovesEveryUpdate) {
    AnimFileDef def;
    AnimCurveDef ramp;
    ramp.endFrame = 10;
    ramp.keys = {{0, 0.0f}, {10, 10.0f}};
    def.curves = {ramp};
    AnimClipDef clip;
    clip.name = "slide";
    // This type matches the kAnimTransform binding that takes the clip below.
    clip.type = 3;
    clip.flags = kAnimClipAutoPlay;
    clip.length = 10;
    clip.framesPerSecond = 10.0f;
    // Curve 0 drives y, so y equals the frame number while the ramp runs.
    clip.track.position[1] = 0;
    def.clips = {clip};
    AnimResource* anim = LoadAnimDef(def);

    SceneNode* node = SceneNode::Create("n");
    node->SetFileMatrix(Translation(100.0f, 0.0f, 0.0f));
    node->SetPosition(Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    node->AddAnimBinding(kAnimTransform)->AddClip(anim->clips[0]);
    // 0.2 s at 10 frames per second is frame 2, so y is 2. The file's x of 100 is gone, while the
    // node's own x of 1 still applies on top. The auto-play flag starts the clip without a call to
    // play it.
    node->Update(0.2f);
    EXPECT_TRUE(node->IsDirty());
    EXPECT_TRUE(MatrixNear(node->GetUpdatedWorldMatrix(), Translation(1.0f, 2.0f, 0.0f)));
    node->Update(0.2f);
    EXPECT_TRUE(node->IsDirty()) << "an animated node is dirty after every update";
    EXPECT_TRUE(MatrixNear(node->GetUpdatedWorldMatrix(), Translation(1.0f, 4.0f, 0.0f)));
    node->Release();
    anim->Release();
}

TEST(SceneNodeTransform, ChainQueriesLookAtEveryNodeAbove) {
    SceneNode* top = SceneNode::Create("top");
    SceneNode* middle = SceneNode::Create("middle");
    SceneNode* leaf = SceneNode::Create("leaf");
    top->AddChild(middle);
    middle->AddChild(leaf);
    middle->Release();
    leaf->Release();

    EXPECT_FALSE(leaf->HasTranslationInChain());
    EXPECT_FALSE(leaf->HasRotationInChain());
    top->SetPosition(Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(leaf->HasTranslationInChain());
    EXPECT_FALSE(leaf->HasRotationInChain());
    // Setting a matrix turns the rotation flag on even when it is the identity, so the flag does
    // not prove that the node is turned.
    middle->SetLocalMatrix(Matrix4::Identity);
    EXPECT_TRUE(leaf->HasRotationInChain());
    // The query walks up from the node, so a rotation below it does not count.
    EXPECT_FALSE(top->HasRotationInChain());

    EXPECT_TRUE(leaf->IsDescendantOf(top));
    EXPECT_TRUE(leaf->IsDescendantOf(middle));
    // A node is not its own descendant.
    EXPECT_FALSE(leaf->IsDescendantOf(leaf));
    EXPECT_FALSE(top->IsDescendantOf(leaf));
    top->Release();
}

}  // namespace
