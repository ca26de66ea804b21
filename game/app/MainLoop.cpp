/*
 * Turns the result of each frame update into either a wait or a drawn frame. The loop goes round
 * again when there is nothing to draw, and otherwise times the drawing so that the closing sleep
 * can allow for it. Drawing binds a colour and a depth target before each group of passes and ends
 * with the overlay, since the depth-of-field pass reads the textures that the scene has just
 * filled.
 */
#include "game/app/MainLoop.h"

#include "game/app/FrameRules.h"
#include "game/app/GameInit.h"
#include "game/ui/FrameTicks.h"

namespace {
// The casts drop fractions: an x of 240.5 becomes 240.
void SetGameViewportOn(FrameCanvas& canvas, const GameViewport& v) {
    canvas.SetViewport(static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.width),
                       static_cast<int>(v.height));
}

// The whole target cleared, then the game's letterbox.
void ClearTarget(FrameCanvas& canvas, const GameViewport& viewport) {
    // The size is that of the bound colour target, so the targets must be set before this call.
    canvas.SetViewport(0, 0, canvas.GetTargetWidth(), canvas.GetTargetHeight());
    canvas.Clear();
    SetGameViewportOn(canvas, viewport);
}
}  // namespace

void DrawGameFrame(FrameCanvas& canvas, const FrameTargets& targets, const GameViewport& viewport) {
    if (targets.shadowDepth != nullptr) {
        canvas.SetColorTarget(targets.shadowColor);
        canvas.SetDepthTarget(targets.shadowDepth);
        canvas.RenderShadows();
    }
    bool depthOfField =
        targets.depthOfFieldColor != nullptr && targets.depthOfFieldDepth != nullptr && canvas.WantsDepthOfField();
    if (depthOfField) {
        canvas.SetColorTarget(targets.depthOfFieldColor);
        canvas.SetDepthTarget(targets.depthOfFieldDepth);
        ClearTarget(canvas, viewport);
        canvas.RenderScene();
        // The depth texture is unbound first because the next pass reads it; in OpenGL, sampling a
        // texture that is also the bound target gives undefined results.
        canvas.SetDepthTarget(nullptr);
        canvas.RenderDepthToAlpha(targets.depthOfFieldDepth);
        canvas.SetColorTarget(targets.backColor);
        canvas.SetDepthTarget(targets.backDepth);
        ClearTarget(canvas, viewport);
        canvas.RenderDepthOfField(targets.depthOfFieldColor);
        SetGameViewportOn(canvas, viewport);
    } else {
        canvas.SetColorTarget(targets.backColor);
        canvas.SetDepthTarget(targets.backDepth);
        ClearTarget(canvas, viewport);
        canvas.RenderScene();
    }
    canvas.RenderOverlay();
}

void RunMainLoop(MainLoopHost& host, bool vsync) {
    while (!host.IsQuitRequested()) {
        int steps = host.UpdateFrame();
        // The update itself may have raised the quit, and then no further frame is drawn.
        if (host.IsQuitRequested()) break;
        if (steps < 1) {
            // Nothing new to draw, and with VSync no buffer swap to wait in:
            // wait for the next step instead of asking again at once.
            if (steps == 0 && vsync) {
                host.Sleep(IdleSleepMicroseconds(host.MicrosecondsUntilNextStep()));
                continue;
            }
            if (steps == -1) {
                // A wait of 0 means a frame is already due, so the loop updates again without
                // sleeping.
                uint32_t wait = FrameWaitMicroseconds(host.MicrosecondsUntilNextFrame());
                if (wait > 0) host.Sleep(wait);
                continue;
            }
            if (vsync) continue;
        }
        BeginFrameTimers();
        // Taken before BeginFrame, so the time handed to the sleep below covers beginning, drawing
        // and ending the frame.
        int64_t drawStart = static_cast<int64_t>(SampleFrameClock());
        if (!host.BeginFrame()) continue;
        host.DrawFrame();
        host.EndFrame();
        host.Sleep(FrameSleepMicroseconds(GetFrameTicks() - drawStart));
    }
}
