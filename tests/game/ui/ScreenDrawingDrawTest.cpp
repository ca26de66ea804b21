// The label and the screen fade drawn through the renderer and read back
// from the window; the scene root's effect layer as it reaches the queues.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsResource.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneRoot.h"
#include "game/levels/EffectPools.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/DebugPlotFrame.h"
#include "game/ui/ScreenDrawing.h"
#include "game/ui/ScreenFade.h"
#include "game/ui/TextLabel.h"
#include "tests/engine/effects/EffectsTestSupport.h"
#include "tests/engine/text/FontFixtures.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tests/support/ScreenFadeSteps.h"

namespace {

struct Rect {
    int x0, y0, x1, y1;  // pixels x0..x1-1, rows y0..y1-1 from the top
};

// One frame over the 64 x 64 window cleared to a colour.
class Frame {
public:
    explicit Frame(const float clear[4]) {
        RenderBeginFrame();
        auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
        device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
        device->SetClearColor(clear);
        device->Clear(kClearColor | kClearDepth);
    }

    void End() {
        static_cast<SDLRenderDevice*>(CurrentRenderDevice)->Flush();
        glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        RenderEndFrame();
    }

    const uint8_t* Pixel(int x, int row) const {
        return pixels + ((kGLTestWindowSize - 1 - row) * kGLTestWindowSize + x) * 4;
    }

    uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
};

// Red inside the rectangles, black elsewhere: the number of pixels that are not.
int CountWrong(const Frame& frame, const std::vector<Rect>& rects) {
    int wrong = 0;
    for (int row = 0; row < kGLTestWindowSize; ++row) {
        for (int x = 0; x < kGLTestWindowSize; ++x) {
            bool inside = false;
            for (const Rect& r : rects) inside |= x >= r.x0 && x < r.x1 && row >= r.y0 && row < r.y1;
            const uint8_t* p = frame.Pixel(x, row);
            if (p[0] == (inside ? 255 : 0) && p[1] == 0 && p[2] == 0) continue;
            if (wrong < 6) std::printf("pixel (%d, %d) is %d %d %d\n", x, row, p[0], p[1], p[2]);
            ++wrong;
        }
    }
    return wrong;
}

int QueuedDraws(const RenderScene& scene) {
    return scene.opaqueQueue.entries.Num() + scene.alphaTestedQueue.entries.Num() + scene.blendedQueue.entries.Num();
}

class ScreenDrawingDrawTest : public DemoDataTest {};

}  // namespace

// "AB" with flags 16 at x = 32, at 16 and at 32 pixels: the measured block
// starts half its width to the left. At 16 pixels the font's own layout: A
// advances 10 and its ink begins 1 in, B is 6 wide. The size change applies
// the label's proportional layout, glyph width plus spacing: A 16 wide
// from 2 in, B 12, so the block is 28 wide.
TEST_F(ScreenDrawingDrawTest, LabelWithFlags16IsCentredOnItsPosition) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        FontResource* font = LoadTestFont(FontBytes(TestFontDef({16, 32}, 64)));
        PumpLoads();
        FontResource::SetDefault(font);
        font->Release();

        const float black[4] = {0, 0, 0, 1};
        Frame frame(black);
        RenderScene scene;
        scene.projection.SetOrthographic(0, kGLTestWindowSize, 0, kGLTestWindowSize, 0, 1);
        scene.Begin(Matrix4::Identity);
        float widths[2];
        {
            TextLabel label;
            label.SetFlags(kLabelCentredOnX);
            label.SetColor(255, 0, 0, 255);
            label.SetPosition(32, 2, 0);
            widths[0] = label.Draw("AB");
            label.SetSize(32);
            label.SetPosition(32, 20, 0);
            widths[1] = label.Draw("AB");
        }
        scene.End();
        frame.End();
        GL_CHECK_EQ(widths[0], 16);
        GL_CHECK_EQ(widths[1], 28);
        GL_CHECK_EQ(CountWrong(frame, {{25, 4, 33, 14}, {35, 4, 41, 14}, {20, 24, 36, 44}, {36, 24, 48, 44}}), 0);

        FontResource::SetDefault(nullptr);
        StopRenderer();
    }));
}

// A black fade over a screen cleared to (204, 102, 51): the whole logical
// screen is covered, each channel scaled by 1 - alpha / 255.
TEST_F(ScreenDrawingDrawTest, FadeDarkensTheScreenByItsAlpha) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        struct Case {
            int32_t mode;
            int rounds;  // of one update and one draw before the frame's draw
            int alpha;
        };
        const Case cases[] = {{kFadeOut, 0, 0}, {kFadeOut, 16, 128}, {kFadeIn, 8, 191}, {kFadeOut, 40, 255}};
        for (const Case& c : cases) {
            ScreenFade fade(c.mode, 8, Color::Black());
            StepFade(fade, c.rounds);
            GL_CHECK_EQ(fade.color.GetAlpha(), c.alpha);

            const float clear[4] = {204 / 255.0f, 102 / 255.0f, 51 / 255.0f, 1};
            Frame frame(clear);
            RenderScene scene;
            SetScreenProjection(scene.projection);
            scene.Begin(Matrix4::Identity);
            fade.Draw();
            scene.End();
            frame.End();

            const int want[3] = {204 * (255 - c.alpha) / 255, 102 * (255 - c.alpha) / 255, 51 * (255 - c.alpha) / 255};
            const int spots[5][2] = {{0, 0}, {63, 0}, {0, 63}, {63, 63}, {32, 32}};
            for (const auto& spot : spots) {
                const uint8_t* p = frame.Pixel(spot[0], spot[1]);
                for (int channel = 0; channel < 3; ++channel) {
                    if (std::abs(p[channel] - want[channel]) > 2)
                        std::printf("FAIL alpha %d: pixel (%d, %d) channel %d is %d, not %d\n", c.alpha, spot[0],
                                    spot[1], channel, p[channel], want[channel]);
                }
            }
        }
        StopRenderer();
    }));
}

// An effect in pool 0 and one below a child of the root that is hidden in turn.
TEST_F(ScreenDrawingDrawTest, SceneRootDrawsThePoolsEffectsAndNoneBelowAHiddenNode) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        InitEffectPools();
        std::string bytes = EffectsBytes(OneEmitter(kEmitterStartBurst | kEmitterLoop, 0.0f, 1.0f));
        EffectsResource* effects = LoadEffectsBytes(bytes);

        SceneRoot root;
        SceneNode* child = SceneNode::Create("child");
        SceneNode* grandchild = SceneNode::Create("grandchild");
        // The test keeps its reference on child: the root is cleared after each pass.
        child->AddChild(grandchild);
        grandchild->Release();
        grandchild->SetPosition(Vector4(0.0f, 0.0f, -5.0f, 0.0f));
        EffectInstance* below = effects->CreateInstance(0);
        below->Reset();
        grandchild->AttachEffect(below);
        EffectInstance* pooled = effects->CreateInstance(0);
        pooled->Reset();
        pooled->SetPosition(Vector4(0.0f, 0.0f, -5.0f, 0.0f));
        DeferEffectRelease(pooled, 0);
        child->Update(0.1f);
        UpdateEffectPools(0.1f);

        struct Case {
            int layer;
            bool hidden;
            int draws;
        };
        const Case cases[] = {
            {kEffectLayerForeground, false, 2}, {kEffectLayerForeground, true, 1}, {kEffectLayerBackground, false, 1},
            {kEffectLayerNone, false, 1},       {kEffectLayerNone, true, 0},
        };
        RenderBeginFrame();
        for (const Case& c : cases) {
            root.GetRoot()->AddChild(child);
            child->SetHidden(c.hidden);
            RenderScene scene;
            scene.projection.SetPerspective(1.0f, 1.0f, 0.1f, 100.0f);
            scene.Begin(Matrix4::Identity);
            RenderSceneRoot(root, c.layer);
            if (QueuedDraws(scene) != c.draws)
                std::printf("FAIL layer %d hidden %d: %d draws, not %d\n", c.layer, c.hidden ? 1 : 0,
                            QueuedDraws(scene), c.draws);
            scene.End();
            root.Clear();
        }
        RenderEndFrame();

        child->Release();
        ShutdownEffectPools();
        effects->Release();
        StopRenderer();
    }));
}

// The debug plot's newest probe point drawn as a flat quad of its colour
// (0xFF793536: red 54, green 53, blue 121) in a world-space view 0.2 units wide.
TEST_F(ScreenDrawingDrawTest, DebugPlotDrawsItsPointsAsFlatQuads) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        Tuning::DebugEnable = true;
        DebugPlot* plot = GetDebugPlot();
        Tuning::DebugEnable = false;
        plot->AddProbePoint(0.05f, 0.05f);
        plot->AddProbePoint(0.0f, 0.0f);

        const float black[4] = {0, 0, 0, 1};
        Frame frame(black);
        RenderScene scene;
        scene.projection.SetOrthographic(-0.1f, 0.1f, 0.1f, -0.1f, -10.0f, 10.0f);
        scene.Begin(Matrix4::Identity);
        plot->Render(GetDebugPlotFrame());
        scene.End();
        frame.End();

        const uint8_t* centre = frame.Pixel(32, 32);
        GL_CHECK_EQ(centre[0], 54);
        GL_CHECK_EQ(centre[1], 53);
        GL_CHECK_EQ(centre[2], 121);
        // Half size 0.035 is 11 pixels: the corner stays clear, the older point lies up and right.
        GL_CHECK_EQ(frame.Pixel(2, 62)[2], 0);
        GL_CHECK(frame.Pixel(48, 16)[0] > 0);
        DestroyDebugPlot();
        StopRenderer();
    }));
}
