#pragma once
// The render targets a frame draws through besides the window: the shadow
// map (1024 x 1024) and the depth-of-field pair (back-buffer size), each made
// only when its option is on. Main thread only, with the render device made.

class ColorRenderTexture;
class DepthRenderTexture;

struct FrameTargets {
    ColorRenderTexture* backColor = nullptr;  // the window's, not owned
    DepthRenderTexture* backDepth = nullptr;
    ColorRenderTexture* shadowColor = nullptr;  // both or neither
    DepthRenderTexture* shadowDepth = nullptr;
    ColorRenderTexture* depthOfFieldColor = nullptr;  // used only when both exist
    DepthRenderTexture* depthOfFieldDepth = nullptr;
};

// How targets are made; the render device's by default. Each gives null when
// the target cannot be made.
struct RenderTargetFactory {
    RenderTargetFactory();

    ColorRenderTexture* (*createColor)(int width, int height, int format, int level);
    ColorRenderTexture* (*createDefaultColor)(int width, int height);
    DepthRenderTexture* (*createDepth)(int width, int height, int format, int level);
    DepthRenderTexture* (*createDefaultDepth)(int width, int height);
};

// The shadow pair, or neither: a target that cannot be made logs "failed to
// create shadow color target; disabling shadows" or "failed to create shadow
// depth target; disabling shadows". The "Shadows" option stays as it is.
void CreateShadowTargets(FrameTargets& targets, const RenderTargetFactory& factory);
// The depth-of-field pair of the back buffer's size, unchecked.
void CreateDepthOfFieldTargets(FrameTargets& targets, int width, int height, const RenderTargetFactory& factory);
// Deletes the four targets made here and clears them.
void DestroyFrameTargets(FrameTargets& targets);
