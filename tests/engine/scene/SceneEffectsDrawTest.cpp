/*
 * Counts the draws queued for a parent and a child node, each with one effect attached, as first
 * the child and then the parent is hidden. The work runs inside RunWithGL, with the renderer
 * started first and stopped after the nodes and the effect are released.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsEmitter.h"
#include "engine/effects/EffectsResource.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneNode.h"
#include "tests/engine/effects/EffectsTestSupport.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

class SceneEffectsDrawTest : public DemoDataTest {};

// Adds up the three queues, so the count does not depend on which one an effect's draw lands in.
int QueuedDraws(const RenderScene& scene) {
    return scene.opaqueQueue.entries.Num() + scene.alphaTestedQueue.entries.Num() + scene.blendedQueue.entries.Num();
}

TEST_F(SceneEffectsDrawTest, HiddenNodesDrawNoneOfTheirSubtreesEffects) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        std::string bytes = EffectsBytes(OneEmitter(kEmitterStartBurst | kEmitterLoop, 0.0f, 1.0f));
        EffectsResource* effects = LoadEffectsBytes(bytes);

        SceneNode* top = SceneNode::Create("top");
        SceneNode* child = SceneNode::Create("child");
        top->AddChild(child);
        // The parent keeps the child alive from here on, and the pointer stays valid until top is
        // released.
        child->Release();
        child->SetPosition(Vector4(0.0f, 0.0f, -5.0f, 0.0f));
        for (SceneNode* node : {top, child}) {
            EffectInstance* instance = effects->CreateInstance(0);
            instance->Reset();
            node->AttachEffect(instance);
        }
        // The update makes the burst emit its particle, which has to exist before anything is
        // drawn.
        top->Update(0.1f);
        GL_CHECK_EQ(top->GetEffect(0)->emitters[0]->particleSystem->count, 1);

        RenderBeginFrame();
        RenderScene scene;
        scene.projection.SetPerspective(1.0f, 1.0f, 0.1f, 100.0f);
        scene.Begin(Matrix4::Identity);
        top->RenderSubtree();
        GL_CHECK_EQ(QueuedDraws(scene), 2);
        scene.End();

        child->SetHidden(true);
        // Each pass counts from empty queues, so the result falls from 2 to 1.
        scene.Begin(Matrix4::Identity);
        top->RenderSubtree();
        GL_CHECK_EQ(QueuedDraws(scene), 1);
        scene.End();

        // The child is still hidden, so this step takes away the parent's own draw.
        top->SetHidden(true);
        scene.Begin(Matrix4::Identity);
        top->RenderSubtree();
        GL_CHECK_EQ(QueuedDraws(scene), 0);
        scene.End();
        RenderEndFrame();

        top->Release();
        effects->Release();
        StopRenderer();
    }));
}

}  // namespace
