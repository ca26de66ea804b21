/*
 * Creates and frees the off-screen targets for shadows and depth of field, going through a factory
 * whose function pointers default to the real texture classes. Creating overwrites the pointers
 * without freeing what they held, so DestroyFrameTargets has to run before targets are created
 * again.
 */
#include "game/app/FrameTargets.h"

#include "engine/platform/os/Log.h"
#include "engine/render/gl/RenderTexture.h"

namespace {
constexpr int kShadowSize = 1024;
// A float depth buffer and an 8-bit sRGB colour buffer.
constexpr int kDepthOfFieldDepthFormat = 22;
constexpr int kDepthOfFieldColorFormat = 253;
}  // namespace

RenderTargetFactory::RenderTargetFactory()
    : createColor(ColorRenderTexture::Create),
      createDefaultColor(ColorRenderTexture::CreateDefault),
      createDepth(DepthRenderTexture::Create),
      createDefaultDepth(DepthRenderTexture::CreateDefault) {}

void CreateShadowTargets(FrameTargets& targets, const RenderTargetFactory& factory) {
    targets.shadowColor = factory.createDefaultColor(kShadowSize, kShadowSize);
    if (targets.shadowColor == nullptr) {
        LogMessage("failed to create shadow color target; disabling shadows");
        return;
    }
    targets.shadowDepth = factory.createDefaultDepth(kShadowSize, kShadowSize);
    if (targets.shadowDepth == nullptr) {
        LogMessage("failed to create shadow depth target; disabling shadows");
        // Shadows need both targets, so the colour one is given up too; a null shadowColor then
        // tells that shadows are off.
        delete targets.shadowColor;
        targets.shadowColor = nullptr;
    }
}

void CreateDepthOfFieldTargets(FrameTargets& targets, int width, int height, const RenderTargetFactory& factory) {
    // Results are stored as they come, null included.
    targets.depthOfFieldDepth = factory.createDepth(width, height, kDepthOfFieldDepthFormat, 0);
    targets.depthOfFieldColor = factory.createColor(width, height, kDepthOfFieldColorFormat, 0);
}

void DestroyFrameTargets(FrameTargets& targets) {
    // Deleting null does nothing, so a partly created set is fine, and the nulls stored below make
    // a second call harmless.
    delete targets.shadowColor;
    delete targets.shadowDepth;
    delete targets.depthOfFieldColor;
    delete targets.depthOfFieldDepth;
    targets.shadowColor = nullptr;
    targets.shadowDepth = nullptr;
    targets.depthOfFieldColor = nullptr;
    targets.depthOfFieldDepth = nullptr;
}
