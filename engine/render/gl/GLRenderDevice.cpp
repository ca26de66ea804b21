// The GL device's objects: construction, targets, clearing, resolving and
// the texture units. ApplyState and its steps are in GLRenderDevice_Apply.cpp.

#include "engine/render/gl/GLRenderDevice.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cassert>

#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Log.h"
#include "engine/render/RenderLight.h"
#include "engine/render/ShaderResource.h"
#include "engine/render/ShaderVariant.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/render/gl/GLCallTable.h"
#include "engine/render/gl/GLEntryPoints.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/render/gl/GLTextureFormat.h"
#include "engine/render/gl/RenderDisplay.h"
#include "engine/render/gl/RenderTexture.h"

namespace {

// The slot is cleared before the reference is dropped, so the slot never points at a texture that
// Release may have destroyed. Calling it again on the same slot does nothing.
void ReleaseTexture(TextureResource*& texture) {
    if (texture == nullptr) return;
    TextureResource* old = texture;
    texture = nullptr;
    old->Release();
}

// An empty slot counts as linear, so going from no target to a linear one is not a change of kind.
bool IsSRGBTarget(const ColorRenderTexture* target) {
    return target != nullptr && (target->format & kTextureFormatSRGB) != 0;
}

TextureResource* NullTexture() { return NullTextureHandle != nullptr ? NullTextureHandle->texture : nullptr; }

}  // namespace

GLRenderDevice* CurrentGLRenderDevice() { return static_cast<GLRenderDevice*>(CurrentRenderDevice); }

GLRenderDevice::GLRenderDevice(RenderDisplay* display_)
    : display(display_),
      depthTarget(nullptr),
      nextFreeUnit(0),
      framebuffer(0),
      resolveFramebuffer(0),
      enabledAttributes(0),
      unitShortageLogged(false) {
    InstallGLRenderBackend();
    // Must come before the arrays are sized, since both sizes are read from caps.
    DetectGLCapabilities(caps, *this);
    // Slot 0 is always there, whatever GL reports.
    colorTargets.SetNum(caps.colorTargetSlots > 1 ? caps.colorTargetSlots : 1);
    // SetColorTarget compares with the slot's old value and reads its format, so the slots must be
    // null before the first call.
    for (ColorRenderTexture*& slot : colorTargets) slot = nullptr;
    textureUnits.SetNum(caps.textureUnits);
    // Location -1 matches no real sampler, so the first AllocTextureUnit with a location of 0 or
    // more marks the sampler as changed.
    for (int i = 0; i < textureUnits.Num(); ++i) textureUnits[i] = TextureUnit{nullptr, nullptr, 0, i, -1};
    SetColorTarget(0, display->colorBuffer);
    SetDepthTarget(display->depthBuffer);
}

GLRenderDevice::~GLRenderDevice() {
    ReleaseResources();
    // Name 0 means the framebuffer was never made. The test also avoids calling through
    // DeleteFramebuffers where the driver lacks it and the pointer is null.
    if (framebuffer != 0) GLEntry.DeleteFramebuffers(1, &framebuffer);
    if (resolveFramebuffer != 0) GLEntry.DeleteFramebuffers(1, &resolveFramebuffer);
    delete display;
    display = nullptr;
}

void GLRenderDevice::ReleaseResources() {
    RenderDevice::ReleaseResources();
    for (TextureUnit& unit : textureUnits) {
        ReleaseTexture(unit.committedTexture);
        ReleaseTexture(unit.pendingTexture);
    }
}

int GLRenderDevice::GetTargetWidth() const {
    if (colorTargets[0] != nullptr) return colorTargets[0]->width;
    return depthTarget != nullptr ? depthTarget->width : 0;
}

int GLRenderDevice::GetTargetHeight() const {
    if (colorTargets[0] != nullptr) return colorTargets[0]->height;
    return depthTarget != nullptr ? depthTarget->height : 0;
}

void GLRenderDevice::UnbindTextureFromUnits(const RenderTexture* target) {
    // A target without a texture cannot be bound to a unit, so there is nothing to switch.
    if (target == nullptr || target->texture == nullptr) return;
    TextureResource* drawnInto = target->texture->texture;
    TextureResource* nullTexture = NullTexture();
    bool rebound = false;
    for (TextureUnit& unit : textureUnits) {
        if (unit.committedTexture != drawnInto && unit.pendingTexture != drawnInto) continue;
        GLCalls.ActiveTexture(GL_TEXTURE0 + unit.index);
        GLCalls.BindTexture(GL_TEXTURE_2D, nullTexture != nullptr ? nullTexture->glTexture : 0);
        // The new reference is taken before the old one is dropped. If the unit already had the
        // null texture committed and the drawn texture only pending, releasing first could destroy
        // the texture about to be stored.
        if (nullTexture != nullptr) nullTexture->AddRef();
        ReleaseTexture(unit.committedTexture);
        unit.committedTexture = nullTexture;
        ReleaseTexture(unit.pendingTexture);
        // The pending texture is gone, so the flag goes with it; otherwise the next apply would
        // still expect one to bind.
        unit.flags &= ~kTextureUnitPending;
        rebound = true;
    }
    if (rebound) GLCalls.ActiveTexture(GL_TEXTURE0);
}

void GLRenderDevice::SetColorTarget(int index, ColorRenderTexture* target) {
    assert(index >= 0 && index < colorTargets.Num());
    // Setting the same target again marks nothing dirty, so it cannot be used to force a resend;
    // ResetState does that.
    if (colorTargets[index] == target) return;
    UnbindTextureFromUnits(target);
    // Material and fog colours go out converted for an sRGB target 0: a
    // change of kind needs them sent again, though they did not change.
    if (index == 0 && IsSRGBTarget(colorTargets[0]) != IsSRGBTarget(target)) dirty |= kDirtyMaterial | kDirtyFog;
    colorTargets[index] = target;
    // The projection is flipped while drawing into a texture.
    if (index == 0) colorTargetOffscreen = target != display->colorBuffer;
    // Flipping the projection reverses the winding of triangles, so the cull state has to be sent
    // again along with the target.
    dirty |= kDirtyTargets | kDirtyCull;
}

void GLRenderDevice::SetDepthTarget(DepthRenderTexture* target) {
    if (depthTarget == target) return;
    UnbindTextureFromUnits(target);
    depthTarget = target;
    dirty |= kDirtyTargets;
}

void GLRenderDevice::Clear(int flags) {
    // glClear acts on the bound framebuffer, so a waiting target change must be sent first or the
    // previous target would be cleared.
    if ((dirty & kDirtyTargets) != 0) {
        ApplyRenderTargets();
        dirty &= ~kDirtyTargets;
    }
    if ((dirty & kDirtyViewport) != 0) {
        ApplyViewport();
        dirty &= ~kDirtyViewport;
    }
    GLbitfield mask = 0;
    if ((flags & kClearColor) != 0) {
        // glClear obeys the colour mask, and a channel masked off by an earlier draw would keep
        // its old contents. The dirty bit below makes the next apply restore the mask that draws
        // want.
        GLCalls.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        GLCalls.ClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
        mask |= GL_COLOR_BUFFER_BIT;
        dirty |= kDirtyColorMask;
    }
    if ((flags & kClearDepth) != 0) {
        // The depth mask limits glClear in the same way, so it is opened here and marked for
        // resending.
        GLCalls.DepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
        dirty |= kDirtyDepthWrite;
    }
    GLCalls.Clear(mask);
}

// Attaches the texture to a second framebuffer and blits the drawing framebuffer into it. Only a
// mask of exactly GL_COLOR_BUFFER_BIT takes the colour path; any other value attaches the texture
// as depth.
void GLRenderDevice::ResolveInto(GLbitfield mask, TextureResource* texture) {
    if (resolveFramebuffer == 0) GLEntry.GenFramebuffers(1, &resolveFramebuffer);
    GLEntry.BindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
    ColorRenderTexture* source = colorTargets[0];
    if (mask == GL_COLOR_BUFFER_BIT) {
        GLEntry.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->glTexture, 0);
        // The framebuffer is reused between calls, so a depth texture left by an earlier depth
        // resolve is detached here.
        GLEntry.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    } else {
        // The source's colour texture merely accompanies the depth attachment: with a depth mask
        // the blit does not write colour.
        if (source != nullptr && source->texture != nullptr)
            GLEntry.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                         source->texture->texture->glTexture, 0);
        else
            GLEntry.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
        GLEntry.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture->glTexture, 0);
    }
    GLenum status = GLEntry.CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) FatalError("gl: incomplete framebuffer (0x%x)", status);
    // Binding GL_FRAMEBUFFER above set both the read and the draw side. Only the read side moves
    // here, so the blit goes from the drawing framebuffer to the resolve one.
    GLEntry.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    int width = source != nullptr ? source->width : 0;
    int height = source != nullptr ? source->height : 0;
    // Copies pixel for pixel at the size of the source, not of the texture. GL accepts depth blits
    // with GL_NEAREST only.
    GLEntry.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, mask, GL_NEAREST);
    // The next apply binds the drawing framebuffer again.
    dirty |= kDirtyTargets;
}

TextureUnit* GLRenderDevice::AllocTextureUnit(int samplerLocation) {
    if (nextFreeUnit >= textureUnits.Num()) {
        // GL has no unit past its last; the sampler keeps what it had. Said
        // once: the same material would say it at every draw.
        if (!unitShortageLogged)
            LogMessage("render: no texture unit left for sampler %d (%d units)", samplerLocation, textureUnits.Num());
        unitShortageLogged = true;
        return nullptr;
    }
    TextureUnit& unit = textureUnits[nextFreeUnit++];
    // A unit that serves the same location as in the previous draw keeps its flags, so the sampler
    // is not marked for sending again.
    if (unit.samplerLocation != samplerLocation) {
        unit.samplerLocation = samplerLocation;
        unit.flags |= kTextureUnitSamplerChanged;
    }
    return &unit;
}

void GLRenderDevice::BindShadowMaps(int samplerLocation) {
    for (RenderLight* light : directionalLights) {
        // Ends at the first light without a shadow map. With maps on lights 0 and 2 but not on 1,
        // only light 0 gets a unit.
        if (!light->HasShadowMap()) return;
        TextureUnit* unit = AllocTextureUnit(samplerLocation);
        if (unit == nullptr) return;
        unit->SetTexture(light->GetShadowMap()->texture);
    }
}

void GLRenderDevice::ResetState() {
    // The committed shader is queued again so that the next apply selects it anew. The pending
    // slot needs a reference of its own beside the committed one.
    if (pendingShader == nullptr && committedShader != nullptr) {
        pendingShader = committedShader;
        if (pendingShader->shader != nullptr) pendingShader->shader->AddRef();
    }
    dirty = 0xFFFFFFFFu;
    enabledAttributes = 0;
    for (TextureUnit& unit : textureUnits) {
        // Marks everything about the unit as unsent, including its sampler location. A texture
        // already pending stays as it is and replaces the committed one at the next apply.
        unit.flags = 0xFFFFFFFFu;
        if (unit.pendingTexture != nullptr) continue;
        if (unit.committedTexture != nullptr) {
            unit.pendingTexture = unit.committedTexture;
            unit.pendingTexture->AddRef();
        } else {
            // With neither a pending nor a committed texture there is nothing to bind, so the
            // pending flag alone stays clear.
            unit.flags = ~kTextureUnitPending;
        }
    }
    nextFreeUnit = 0;
}
