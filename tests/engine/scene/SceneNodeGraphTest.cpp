/*
 * Builds small trees of scene nodes and checks their ownership, their walks and what an update
 * does to them. A parent holds one reference on each child, so most tests hand a node over with
 * Hang and free the whole tree by releasing its top. Searching, collecting and drawing go through
 * the tree in the same order, a parent first and then each child's subtree in turn. Animation
 * tests load clips from definitions, bind them to a child and drive them by updating the top.
 * Cloned trees share the clips but no nodes or bindings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimFormat.h"
#include "engine/platform/os/Log.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneRoot.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/support/ChildProcess.h"

namespace {

class SceneGraphTest : public AnimTest {};

std::vector<std::string> Names(const DynArray<SceneNode*>& nodes) {
    std::vector<std::string> names;
    for (SceneNode* node : nodes) names.push_back(node->GetName());
    return names;
}

std::vector<std::string> ChildNames(const SceneNode* node) {
    std::vector<std::string> names;
    for (int i = 0; i < node->GetChildCount(); ++i) names.push_back(node->GetChild(i)->GetName());
    return names;
}

// Hangs a new node under parent; parent's list holds the only reference.
SceneNode* Hang(SceneNode* parent, SceneNode* child) {
    // AddChild has to come before Release: the other way round, the last reference would go and
    // the node would be deleted. The returned pointer is good for as long as the parent keeps the
    // child.
    parent->AddChild(child);
    child->Release();
    return child;
}

TEST(SceneGraph, ChildrenAreCountedAndRemovedInOrder) {
    SceneNode* parent = SceneNode::Create("parent");
    SceneNode* kept = SceneNode::Create("b");
    Hang(parent, SceneNode::Create("a"));
    parent->AddChild(kept);
    Hang(parent, SceneNode::Create("c"));
    EXPECT_EQ(kept->refCount, 2);
    EXPECT_EQ(kept->GetParent(), parent);

    // Clears the dirty flag, so that the check after the removal shows that RemoveChild itself
    // sets it: without its parent the node has a different world matrix.
    kept->UpdateWorldTransform();
    parent->RemoveChild(kept);
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"a", "c"})) << "the middle child leaves the rest in order";
    EXPECT_EQ(kept->refCount, 1);
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_TRUE(kept->IsDirty());

    SceneNode* stranger = SceneNode::Create("stranger");
    SceneNode* other = SceneNode::Create("other");
    other->AddChild(stranger);
    // The count of 2, for the test and for other, shows that a failed removal drops no reference,
    // and other keeps its child.
    parent->RemoveChild(stranger);
    EXPECT_EQ(parent->GetChildCount(), 2);
    EXPECT_EQ(stranger->refCount, 2);
    EXPECT_EQ(stranger->GetParent(), other) << "a node that is not a child is left alone";

    // The test's own reference keeps the node alive through each way of losing its parent, so that
    // its count and parent pointer can still be read after RemoveAllChildren and after the
    // parent's deletion.
    parent->AddChild(kept);
    parent->RemoveAllChildren();
    EXPECT_EQ(parent->GetChildCount(), 0);
    EXPECT_EQ(kept->refCount, 1);
    parent->AddChild(kept);
    parent->Release();  // the parent's entry goes with it
    EXPECT_EQ(kept->refCount, 1);
    EXPECT_EQ(kept->GetParent(), nullptr);
    kept->Release();
    other->Release();
    EXPECT_EQ(stranger->refCount, 1);
    stranger->Release();
}

TEST(SceneGraph, FindAndCollectWalkInPreOrder) {
    SceneNode* top = SceneNode::Create("top");
    // Three nodes share the name "twin": this one, its child and its later sibling. The order of
    // the walk therefore decides which one a search finds.
    SceneNode* first = Hang(top, new RecordingNode("twin", nullptr, kSceneObjectModelNode));
    SceneNode* deep = Hang(first, SceneNode::Create("twin"));
    Hang(deep, new RecordingNode("model", nullptr, kSceneObjectModelNode));
    SceneNode* second = Hang(top, SceneNode::Create("twin"));
    Hang(second, SceneNode::Create("leaf"));

    EXPECT_EQ(top->FindByName("twin"), first) << "a parent before its children";
    // A search begins with the node it is called on.
    EXPECT_EQ(deep->FindByName("twin"), deep);
    EXPECT_EQ(top->FindByName("leaf"), second->GetChild(0)) << "an earlier child's subtree before a later child";
    EXPECT_EQ(top->FindByName("Leaf"), nullptr);
    EXPECT_EQ(top->FindByName("missing"), nullptr);

    DynArray<SceneNode*> nodes;
    top->CollectNodes(nodes);
    EXPECT_EQ(Names(nodes), (std::vector<std::string>{"top", "twin", "twin", "model", "twin", "leaf"}));
    // The names alone can't tell the twins apart, so the pointer shows that the second subtree
    // comes after the whole of the first.
    EXPECT_EQ(nodes[4], second);
    DynArray<SceneNode*> models;
    top->CollectModelNodes(models);
    // The second model lies below the first, so the walk goes on beneath a node that it has
    // collected.
    ASSERT_EQ(models.Num(), 2);
    EXPECT_EQ(models[0], first);
    EXPECT_STREQ(models[1]->GetName(), "model");
    top->Release();
}

TEST(SceneGraph, HiddenNodesSkipTheirWholeSubtree) {
    std::vector<std::string> drawn;
    SceneNode* top = new RecordingNode("top", &drawn);
    SceneNode* a = Hang(top, new RecordingNode("a", &drawn));
    Hang(a, new RecordingNode("a1", &drawn));
    SceneNode* a2 = Hang(a, new RecordingNode("a2", &drawn));
    Hang(top, new RecordingNode("b", &drawn));

    top->RenderSubtree();
    EXPECT_EQ(drawn, (std::vector<std::string>{"top", "a", "a1", "a2", "b"}));

    // Both a and its child are hidden, so that showing a again tells an inherited state from the
    // child's own: a1 comes back and a2 does not.
    a2->SetHidden(true);
    a->SetHidden(true);
    // The nodes append to the list as they are drawn, so it is emptied before each new pass.
    drawn.clear();
    top->RenderSubtree();
    EXPECT_EQ(drawn, (std::vector<std::string>{"top", "b"}));

    a->SetHidden(false);
    drawn.clear();
    top->RenderSubtree();
    EXPECT_EQ(drawn, (std::vector<std::string>{"top", "a", "a1", "b"})) << "children keep their own flags";

    top->SetHidden(true);
    drawn.clear();
    top->RenderSubtree();
    EXPECT_TRUE(drawn.empty());
    top->Release();
}

TEST_F(SceneGraphTest, VisibilityAnimationHidesAndShowsAtTheNextUpdate) {
    AnimFileDef def;
    AnimClipDef clip;
    clip.name = "blink";
    clip.type = 6;
    clip.length = 10;
    clip.framesPerSecond = 10.0f;
    clip.sampled.frames = {0, 3, 6};
    // The length is given because the string has a zero byte in the middle and would otherwise end
    // there. The zero at frame 3 hides the node and the ones at frames 0 and 6 show it.
    clip.sampled.values = std::string("\x01\x00\x01", 3);
    clip.sampled.endFrame = 10;
    def.clips = {clip};
    AnimResource* anim = LoadAnimDef(def);

    SceneNode* top = SceneNode::Create("top");
    SceneNode* child = Hang(top, SceneNode::Create("child"));
    AnimBinding* binding = child->AddAnimBinding(kAnimVisibility);
    binding->Play(anim->clips[0]);

    struct Step {
        float dt;
        bool hidden;
    } steps[] = {
        {0.1f, false},   // frame 1
        {0.25f, true},   // frame 3.5, truncated to 3
        {0.2f, true},    // frame 5.5
        {0.05f, false},  // frame 6
    };
    // The times add up at 10 frames a second: 0.1 seconds is frame 1, 0.35 is 3.5, 0.55 is 5.5 and
    // 0.6 is 6. The child's flag is read after an update of the top alone.
    for (const Step& step : steps) {
        top->Update(step.dt);
        EXPECT_EQ(child->IsHidden(), step.hidden) << "at frame " << binding->player.time;
    }
    top->Release();
    anim->Release();
}

// A tree is still only while no binding anywhere in it would move: callers
// leave the updates of a still tree out.
TEST_F(SceneGraphTest, ATreeIsStillWhileNoBindingInItPlays) {
    AnimFileDef def;
    AnimClipDef clip;
    clip.name = "blink";
    clip.type = 6;
    // Two frames at 10 a second last 0.2 seconds, so the 0.5 second update below runs well past
    // the end.
    clip.length = 2;
    clip.framesPerSecond = 10.0f;
    clip.sampled.frames = {0};
    clip.sampled.values = std::string("\x01", 1);
    clip.sampled.endFrame = 2;
    def.clips = {clip};
    AnimResource* anim = LoadAnimDef(def);

    SceneNode* top = SceneNode::Create("top");
    SceneNode* child = Hang(top, SceneNode::Create("child"));
    AnimBinding* binding = child->AddAnimBinding(kAnimVisibility);
    EXPECT_TRUE(top->IsStill()) << "a binding without a clip";
    // Not still even before the first update: a caller who skipped the tree at this point would
    // never start the clip.
    binding->PlayOnce(anim->clips[0]);
    EXPECT_FALSE(top->IsStill()) << "a child's clip starting";
    EXPECT_FALSE(child->IsStill());
    top->Update(0.1f);
    EXPECT_FALSE(top->IsStill()) << "playing";
    // The update that passes the end stops on the last frame and still counts as playing; it takes
    // one more update for the player to stop and the tree to be still.
    top->Update(0.5f);
    EXPECT_FALSE(top->IsStill()) << "on its last frame";
    top->Update(0.1f);
    EXPECT_FALSE(binding->player.IsPlaying());
    EXPECT_TRUE(top->IsStill()) << "a clip played to its end";
    top->Release();
    anim->Release();
}

TEST_F(SceneGraphTest, CloneCopiesTheTreeWithItsOwnReferences) {
    AnimFileDef def;
    AnimCurveDef ramp;
    ramp.endFrame = 10;
    ramp.keys = {{0, 0.0f}, {10, 10.0f}};
    def.curves = {ramp};
    AnimClipDef clip;
    clip.name = "slide";
    clip.type = 3;
    clip.length = 10;
    clip.track.position[0] = 0;
    def.clips = {clip};
    AnimResource* anim = LoadAnimDef(def);

    SceneNode* top = SceneNode::Create("top");
    // Position, scale, file matrix and the hidden flag are all given values that a new node would
    // not have, so a field that Clone leaves out shows up below.
    top->SetPosition(Vector4(1.0f, 2.0f, 3.0f, 0.0f));
    top->SetScale(Vector4(2.0f, 2.0f, 2.0f, 0.0f));
    top->SetFileMatrix(Translation(0.0f, 0.0f, 9.0f));
    top->SetHidden(true);
    top->AddAnimBinding(kAnimTransform)->AddClip(anim->clips[0]);
    SceneNode* a = Hang(top, SceneNode::Create("a"));
    Hang(a, SceneNode::Create("a1"));
    Hang(top, SceneNode::Create("b"));
    SceneNode* holder = SceneNode::Create("holder");
    // Gives the original a parent, so that the null parent of the copy means something.
    holder->AddChild(top);

    SceneNode* copy = top->Clone();
    EXPECT_STREQ(copy->GetName(), "top");
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(copy->GetFlags(), top->GetFlags());
    EXPECT_TRUE(MatrixNear(copy->GetLocalMatrix(), top->GetLocalMatrix()));
    EXPECT_TRUE(MatrixNear(copy->GetFileMatrix(), top->GetFileMatrix()));
    EXPECT_EQ(copy->GetScale(), top->GetScale());
    EXPECT_TRUE(copy->IsDirty());
    ASSERT_NE(copy->FindAnimBinding(kAnimTransform), nullptr);
    // The binding is a new one, so the copy has its own playing time, while the clip in it is the
    // same object.
    EXPECT_NE(copy->FindAnimBinding(kAnimTransform), top->FindAnimBinding(kAnimTransform));
    EXPECT_EQ(copy->FindAnimBinding(kAnimTransform)->GetClip(0), anim->clips[0]);

    DynArray<SceneNode*> original;
    DynArray<SceneNode*> cloned;
    top->CollectNodes(original);
    copy->CollectNodes(cloned);
    EXPECT_EQ(Names(cloned), (std::vector<std::string>{"top", "a", "a1", "b"}));
    // Starts at 1 because entry 0 is the copy itself, which has no parent and is held by the test.
    for (int i = 1; i < cloned.Num(); ++i) {
        EXPECT_NE(cloned[i], original[i]);
        EXPECT_EQ(cloned[i]->refCount, 1) << cloned[i]->GetName() << ": held by its new parent only";
        EXPECT_TRUE(cloned[i]->IsDescendantOf(copy));
    }
    holder->Release();
    top->Release();
    copy->Release();
    anim->Release();
}

TEST(SceneGraph, RootHoldsTheScenesHungUnderIt) {
    SceneNode* scene = SceneNode::Create("scene");
    {
        SceneRoot root;
        EXPECT_STREQ(root.GetRoot()->GetName(), "root");
        root.GetRoot()->AddChild(scene);
        Hang(scene, SceneNode::Create("inner"))->SetHidden(true);
        root.Update(0.1f);
        root.Render();
        root.Clear();
        EXPECT_EQ(root.GetRoot()->GetChildCount(), 0);
        EXPECT_EQ(scene->refCount, 1);
        // Hung up again after Clear so that the destructor has a child to let go of.
        root.GetRoot()->AddChild(scene);
        EXPECT_EQ(scene->refCount, 2);
    }
    EXPECT_EQ(scene->refCount, 1) << "the root lets go of its children";
    EXPECT_EQ(scene->GetParent(), nullptr);
    scene->Release();
}

TEST(SceneGraph, NameOfFortyEightCharactersIsFatal) {
    // 47 characters and the terminator fill the 48 bytes exactly, so this is the longest name that
    // fits.
    SceneNode* fits = SceneNode::Create(std::string(47, 'n').c_str());
    EXPECT_EQ(std::string(fits->GetName()), std::string(47, 'n'));
    fits->Release();

    // The failure ends the process, so it is provoked in a child, with a log that writes to stdout
    // for the message to be read back.
    ChildResult r = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        SceneNode::Create(std::string(48, 'n').c_str());
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("string: failed to copy string '" + std::string(48, 'n') + "' (48 < 48)"), std::string::npos)
        << r.out;
}

}  // namespace
