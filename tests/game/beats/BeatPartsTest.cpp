// The part models of live beats against Mesa (the models need the
// renderer): the default CreatePart's choice, the current part through
// SetPartGroup, SetPartIndex and Reset, its placement, what Render queues
// and when it draws the collision view (read back from the window), and
// the animation going on while the runner respawns.

#include <GL/gl.h>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "authoring/PackageTocWriter.h"
#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimResource.h"
#include "engine/math/Matrix4.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneResource.h"
#include "game/beats/BeatRenderQueue.h"
#include "game/levels/AnimatedModel.h"
#include "game/levels/GameRandom.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "game/zavuzi/PlayerSlots.h"
#include "tests/engine/scene/SceneFileTestSupport.h"
#include "tests/engine/scene/SceneModelTestSupport.h"
#include "tests/game/beats/BeatTestKit.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tools/mkdata/DemoModels.h"

namespace {

constexpr uint32_t kClear = 0xFF004000u;  // red in the lowest byte
// Type 2's fill in the collision view.
constexpr uint32_t kType2Fill = 0xFF804040u;

// A part scene: the demo box on a model node named name, with a looping
// 40-frame transform clip.
SceneFileDef PartScene(const char* name) {
    SceneFileDef def;
    def.models = {DemoModel()};
    def.hasAnimation = true;
    def.animation.curves = {FrameCurve()};
    AnimClipDef clip = ClipOfType(3, "spin");
    clip.length = 40;
    clip.flags = static_cast<uint16_t>(kAnimClipLoop);
    clip.framesPerSecond = 60.0f;
    clip.track.position[1] = 0;
    def.animation.clips = {clip};
    def.nodes = {PlainNode(name, -1)};
    def.nodes[0].type = 2;
    def.nodes[0].anims = {{0, kAnimTransform}};
    return def;
}

int32_t AlwaysOne() { return 1; }

// One frame over the world square centre +- half (y up) with draw() in it,
// then the colour at p.
template <typename Draw>
uint32_t PixelAfter(float cx, float cy, float half, float px, float py, Draw draw) {
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    RenderBeginFrame();
    device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
    const float clear[4] = {0.0f, 64.0f / 255.0f, 0.0f, 1.0f};
    device->SetClearColor(clear);
    device->Clear(kClearColor | kClearDepth);
    RenderScene scene;
    scene.projection.SetOrthographic(cx - half, cx + half, cy + half, cy - half, -1, 1);
    scene.Begin(Matrix4::Identity);
    draw();
    scene.End();
    device->Flush();
    int x = static_cast<int>((px - cx + half) / (2 * half) * kGLTestWindowSize);
    int y = static_cast<int>((py - cy + half) / (2 * half) * kGLTestWindowSize);
    uint8_t rgba[4];
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    RenderEndFrame();
    return static_cast<uint32_t>(rgba[0]) | static_cast<uint32_t>(rgba[1]) << 8 | static_cast<uint32_t>(rgba[2]) << 16 |
           0xFF000000u;
}

const char* RootName(AnimatedModel* part) { return part != nullptr ? part->GetRoot()->GetName() : "(none)"; }

class BeatPartsTest : public DemoDataTest {};

}  // namespace

TEST_F(BeatPartsTest, PartsAreChosenPlacedQueuedAndShownByGroup) {
    std::string dir = m_temp.Path();
    std::string error;
    for (const char* name : {"partA", "partB", "idle"})
        ASSERT_TRUE(WriteSceneFile(dir + "/Scenes/" + name + ".qzscn", PartScene(name), &error)) << error;
    ASSERT_TRUE(WritePackageToc(dir, &error)) << error;
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        SceneResource::RegisterType();
        AnimResource::RegisterType();
        StandInRunner runner(0);
        SetPlayer(0, &runner);
        CreatePhysicsWorld();
        Tuning::DebugEnable = true;
        {
            BeatTemplateArgs args = UnitBeatArgs("parts");
            args.sceneLists[0] = "Scenes/partA.qzscn;Scenes/partB.qzscn";
            args.sceneLists[1] = "none.yet;Scenes/idle.qzscn";
            RecordingTemplate beats(2, args);
            PumpLoads();
            SetGameRandomSource(AlwaysOne);
            std::unique_ptr<BeatInstance> beat(beats.Spawn(0, Placement(&beats, 3.0f, 2.0f)));
            GL_CHECK_EQ(beat->GetPartCount(0), 1);
            GL_CHECK_EQ(beat->GetPartCount(1), 1);
            GL_CHECK_EQ(beat->GetPartCount(2), 0);
            GL_CHECK(std::string(RootName(beat->GetCurrentPart())) == "partB");
            const Matrix4& placed = beat->GetCurrentPart()->GetRoot()->GetLocalMatrix();
            GL_CHECK(placed.m[12] == 3.0f && placed.m[13] == 2.0f);

            BeatRenderQueue queue;
            beat->Render(&queue);
            GL_CHECK(queue.Num() == 1 && queue.GetNode(0) == beat->GetCurrentPart()->GetRoot());
            queue.Empty();
            beat->SetVisible(false);
            beat->Render(&queue);
            GL_CHECK_EQ(queue.Num(), 0);
            beat->SetVisible(true);

            // Group 1 loops its part at the current index; group 2 has none
            // and leaves group 1 current.
            beat->SetPartGroup(1, true);
            GL_CHECK(std::string(RootName(beat->GetCurrentPart())) == "idle");
            GL_CHECK(beat->IsPartClipActive(0, 1));
            beat->SetPartGroup(2, false);
            GL_CHECK_EQ(beat->GetCurrentPartGroup(), 1);
            // A turn places the part turned: its x axis along world y.
            beat->SetRotation(Vector4(0.0f, 0.0f, 90.0f, 0.0f));
            const Matrix4& turned = beat->GetCurrentPart()->GetRoot()->GetLocalMatrix();
            GL_CHECK(std::fabs(turned.m[0]) < 1e-5f && std::fabs(turned.m[1] - 1.0f) < 1e-5f);
            beat->SetPosition(Vector4(9.0f, 2.0f, 0.0f, 0.0f), false);
            GL_CHECK(beat->GetCurrentPart()->GetRoot()->GetLocalMatrix().m[12] == 9.0f);

            // While the runner respawns, the part's animation goes on.
            runner.respawnIssued = true;
            float before = beat->GetCurrentPart()->GetChannelTime(0);
            for (int i = 0; i < 10; ++i) beat->Update(kStep);
            GL_CHECK(std::fabs(beat->GetCurrentPart()->GetChannelTime(0) - before - 10.0f) < 1e-3f);
            GL_CHECK(beat->GetPosition().x == 9.0f);
            runner.respawnIssued = false;

            beat->Reset();
            GL_CHECK_EQ(beat->GetCurrentPartGroup(), 0);
            GL_CHECK_EQ(beat->GetCurrentPartIndex(), 0);
            GL_CHECK(std::string(RootName(beat->GetCurrentPart())) == "partB");
            GL_CHECK(beat->GetCurrentPart()->GetRoot()->GetLocalMatrix().m[12] == 3.0f);

            // The collision view: not drawn under a part, drawn without one
            // (in the fill of the beat's type) or with "Debug - CollisionDraw".
            auto render = [&] {
                queue.Empty();
                beat->Render(&queue);
            };
            GL_CHECK_EQ(PixelAfter(3.0f, 2.5f, 1.0f, 3.0f, 2.5f, render), kClear);
            GL_CHECK_EQ(queue.Num(), 1);
            Tuning::DebugCollisionDraw = true;
            GL_CHECK_EQ(PixelAfter(3.0f, 2.5f, 1.0f, 3.0f, 2.5f, render), kType2Fill);
            GL_CHECK_EQ(queue.Num(), 1);
            Tuning::DebugCollisionDraw = false;
            beat->SetPartIndex(4);
            GL_CHECK(beat->GetCurrentPart() == nullptr);
            GL_CHECK_EQ(PixelAfter(3.0f, 2.5f, 1.0f, 3.0f, 2.5f, render), kType2Fill);
            GL_CHECK_EQ(queue.Num(), 0);
            GL_CHECK_EQ(PixelAfter(3.0f, 2.5f, 1.0f, 3.8f, 2.5f, render), kClear);
        }
        SetGameRandomSource(nullptr);
        DestroyPhysicsWorld();
        SetPlayer(0, nullptr);
        AnimResource::UnregisterType();
        SceneResource::UnregisterType();
        StopRenderer();
    }));
}
