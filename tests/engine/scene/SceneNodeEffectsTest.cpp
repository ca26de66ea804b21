/*
 * Attaches effect instances to scene nodes and checks how a node's update runs, places and deletes
 * them. An update of the top node reaches the nodes below it, moves their effects to the node's
 * world matrix and drops those that have finished. A node owns what is attached to it, so the
 * tests never delete an instance. The fixture's resource makes the instances and must outlive
 * them, which is why each test releases its nodes before TearDown.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsEmitter.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/SceneNode.h"
#include "tests/engine/effects/EffectsTestSupport.h"

namespace {

class SceneEffectsTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // "Burst" bursts one particle of a second's life at its start; "Empty"
        // has no emitter and so is finished at once.
        EffectsFileDef def = OneEmitter(kEmitterStartBurst | kEmitterLoop, 0.0f, 1.0f);
        // An effect without emitters has nothing to wait for, so the first update can remove it.
        def.effects.push_back({"Empty", {}});
        m_bytes = EffectsBytes(def);
        m_effects = LoadEffectsBytes(m_bytes);
    }
    void TearDown() override {
        // Released before the base class takes down what SetUp built first.
        m_effects->Release();
        EffectsTest::TearDown();
    }
    EffectInstance* Burst() {
        EffectInstance* instance = m_effects->CreateInstance(m_effects->FindEffect("Burst"));
        instance->Reset();
        return instance;
    }
    EffectInstance* Empty() { return m_effects->CreateInstance(m_effects->FindEffect("Empty")); }
    // Reads the first emitter, so it must not be called on an instance made by Empty.
    static int Particles(EffectInstance* instance) { return instance->emitters[0]->particleSystem->count; }

    std::string m_bytes;
    EffectsResource* m_effects = nullptr;
};

TEST_F(SceneEffectsTest, FinishedEffectsGoInTheSameUpdateAndTheNextStillRuns) {
    SceneNode* top = SceneNode::Create("top");
    top->SetPosition(Vector4(0.0f, 2.0f, 0.0f, 0.0f));
    SceneNode* node = SceneNode::Create("node");
    top->AddChild(node);
    node->Release();
    node->SetPosition(Vector4(3.0f, 0.0f, 0.0f, 0.0f));

    EffectInstance* first = Burst();
    EffectInstance* second = Burst();
    node->AttachEffect(first);
    // Two finished effects in a row, with a live one behind them, catch a loop that skips the
    // entry after a removed one.
    node->AttachEffect(Empty());
    node->AttachEffect(Empty());
    node->AttachEffect(second);
    ASSERT_EQ(node->GetEffectCount(), 4);

    top->Update(0.1f);
    ASSERT_EQ(node->GetEffectCount(), 2) << "both finished effects are deleted in that update";
    EXPECT_EQ(node->GetEffect(0), first);
    EXPECT_EQ(node->GetEffect(1), second);
    EXPECT_EQ(Particles(first), 1);
    EXPECT_EQ(Particles(second), 1) << "the effect behind the removed ones is still updated";
    for (EffectInstance* instance : {first, second})
        EXPECT_EQ(instance->transform.position, Vector4(3.0f, 2.0f, 0.0f, 1.0f)) << "placed at the node's world matrix";

    top->SetPosition(Vector4(0.0f, 5.0f, 0.0f, 0.0f));
    // Stopping ends the emission but not the particles already out. They are 0.6 seconds old after
    // the next update, within their life of one second, so the effects stay and still follow the
    // node; after the last update they are 1.2 seconds old and gone.
    first->Stop();
    second->Stop();
    top->Update(0.5f);
    EXPECT_EQ(node->GetEffectCount(), 2);
    EXPECT_EQ(second->transform.position, Vector4(3.0f, 5.0f, 0.0f, 1.0f));
    top->Update(0.6f);
    EXPECT_EQ(node->GetEffectCount(), 0) << "effects whose particles died out are deleted";
    top->Release();
}

TEST_F(SceneEffectsTest, ClonesHaveNoEffectsAndNodesDeleteTheirOwn) {
    SceneNode* node = SceneNode::Create("node");
    SceneNode* child = SceneNode::Create("child");
    node->AddChild(child);
    child->Release();
    node->AttachEffect(Burst());
    child->AttachEffect(Burst(), kSceneNodeNoAttachment);

    SceneNode* copy = node->Clone();
    EXPECT_EQ(copy->GetEffectCount(), 0);
    ASSERT_EQ(copy->GetChildCount(), 1);
    EXPECT_EQ(copy->GetChild(0)->GetEffectCount(), 0);
    copy->Release();

    node->DestroyEffects();
    EXPECT_EQ(node->GetEffectCount(), 0);
    // A node can take new effects after DestroyEffects, and this one is left for the node's
    // release to delete.
    node->AttachEffect(Burst());
    node->Release();  // deletes the effects of the node and its child
}

}  // namespace
