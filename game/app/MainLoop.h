#pragma once
// The main loop and the drawing of one frame, over interfaces that the
// program backs with the render device, the screen stack and the platform,
// and that a test backs with recordings and a clock of its own
// (FrameTicks.h). Main thread only.

#include <cstdint>

#include "game/app/FrameTargets.h"
#include "game/levels/GameViewport.h"

class TextureHandle;

// What drawing a frame does: the device's targets, viewport and clears, and
// the passes of the screens and of the depth-of-field effect.
class FrameCanvas {
public:
    virtual ~FrameCanvas() = default;
    virtual void SetColorTarget(ColorRenderTexture* target) = 0;
    virtual void SetDepthTarget(DepthRenderTexture* target) = 0;
    // Size of the colour target in use.
    virtual int GetTargetWidth() = 0;
    virtual int GetTargetHeight() = 0;
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    // Colour and depth.
    virtual void Clear() = 0;
    virtual void RenderShadows() = 0;
    virtual bool WantsDepthOfField() = 0;
    virtual void RenderScene() = 0;
    // The passes take the target's texture (one reference) and release it.
    virtual void RenderDepthToAlpha(DepthRenderTexture* depth) = 0;
    virtual void RenderDepthOfField(ColorRenderTexture* color) = 0;
    virtual void RenderOverlay() = 0;
};

// The shadow pass when the shadow map exists; the scene through the
// depth-of-field targets when both exist and the screen asks for it, else
// into the back buffer; then the 2D layer. Viewports are whole pixels.
void DrawGameFrame(FrameCanvas& canvas, const FrameTargets& targets, const GameViewport& viewport);

// What the loop drives besides the drawing.
class MainLoopHost {
public:
    virtual ~MainLoopHost() = default;
    virtual bool IsQuitRequested() = 0;
    // The frame update: the steps run, 0 included, or -1 for nothing new to draw.
    virtual int UpdateFrame() = 0;
    // Microseconds until the next fixed step is due (negative: overdue).
    virtual int64_t MicrosecondsUntilNextStep() = 0;
    // Microseconds until a frame update can have something to draw (0 or
    // negative: now).
    virtual int64_t MicrosecondsUntilNextFrame() = 0;
    // False: the device refuses the frame.
    virtual bool BeginFrame() = 0;
    virtual void DrawFrame() = 0;
    // Flush and end the frame.
    virtual void EndFrame() = 0;
    virtual void Sleep(uint32_t microseconds) = 0;
};

// Until a quit is requested: the frame update; a turn without a step is
// drawn only with VSync off (with VSync on it sleeps until the next step); a
// turn with nothing to draw sleeps until a frame can be due, never past it;
// after drawing, the sleep of FrameSleepMicroseconds for the drawing's time.
void RunMainLoop(MainLoopHost& host, bool vsync);
