#pragma once
// The OpenGL half of the render device: the colour and depth render targets
// with one framebuffer object for off-screen drawing, the texture units with
// their sampler bindings, the capabilities, and ApplyState, which turns the
// dirty groups of the state cache into GL calls right before every draw.
//
// Between a clear or a draw and the next, GL holds what the committed fields
// say; pending fields and dirty bits are what is still to be sent. Colour
// target 0 always holds a target (the display's colour buffer or a colour
// render texture); the depth target may be null. The fixed states go to GL
// through GLCalls, the newer functions through GLEntry. Main thread only,
// with the GL context current.

#include <GL/gl.h>

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureUnit.h"
#include "engine/render/gl/GLCapabilities.h"

class ColorRenderTexture;
class DepthRenderTexture;
class GLShaderProgram;
class RenderDisplay;
class RenderTexture;
class TextureResource;

class GLRenderDevice : public RenderDevice {
public:
    // Takes over the display; detects the capabilities, sizes the target
    // slots and texture units from them and binds the display's buffers.
    explicit GLRenderDevice(RenderDisplay* display);
    // Releases the device's references, deletes the framebuffers and the
    // display, and releases the units' textures.
    ~GLRenderDevice() override;

    // The base's references and the textures of every unit.
    void ReleaseResources() override;

    RenderDisplay* GetDisplay() const { return display; }
    int GetColorTargetCount() const { return colorTargets.Num(); }
    ColorRenderTexture* GetColorTarget(int index) const { return colorTargets[index]; }
    DepthRenderTexture* GetDepthTarget() const { return depthTarget; }
    int GetTextureUnitCount() const { return textureUnits.Num(); }
    TextureUnit& GetTextureUnit(int index) { return textureUnits[index]; }
    // Size of colour target 0, or of the depth target when slot 0 is empty.
    int GetTargetWidth() const;
    int GetTargetHeight() const;
    // Called when screens change; nothing to do here.
    void EmptyHook() {}

    // Binds a target for the following draws (sent at the next apply or
    // clear). A texture unit that holds the target's texture is switched to
    // the null texture at once, so that no draw samples what it draws into.
    // Slot 0 turning sRGB or linear marks the material and fog colours dirty.
    void SetColorTarget(int index, ColorRenderTexture* target);
    void SetDepthTarget(DepthRenderTexture* target);
    // kClearColor with the clear colour and/or kClearDepth, after sending a
    // pending target and viewport.
    void Clear(int flags);
    // Copies the current off-screen colour target 0 into texture:
    // GL_COLOR_BUFFER_BIT its colour, GL_DEPTH_BUFFER_BIT its depth. Fatal
    // "gl: incomplete framebuffer (0x%x)" when GL will not take it.
    void ResolveInto(GLbitfield mask, TextureResource* texture);

    // The units of the coming draw start again at 0.
    void ResetTextureUnits() { nextFreeUnit = 0; }
    // The next unit for a sampler at that location, or null (logged) when
    // every unit the device has is taken; the caller sets its texture.
    TextureUnit* AllocTextureUnit(int samplerLocation);
    // A unit with the shadow map for each leading directional light that has
    // one, in list order.
    void BindShadowMaps(int samplerLocation);

    // Sends the dirty groups to GL; every draw calls it first. Fatal for an
    // invalid blend, cull, depth-test or alpha-test code and for an
    // incomplete framebuffer ("gl: incomplete framebuffer").
    void ApplyState();
    // Forgets what GL holds, so that the next apply sends everything again.
    void ResetState();

    RenderDisplay* display;                      // owned
    DynArray<ColorRenderTexture*> colorTargets;  // slot 0 is drawn into; not owned
    DepthRenderTexture* depthTarget;             // not owned
    DynArray<TextureUnit> textureUnits;          // unit i has index i
    int nextFreeUnit;
    GLCapabilities caps;
    GLuint framebuffer;          // off-screen drawing; made on first use
    GLuint resolveFramebuffer;   // ResolveInto's; made on first use
    uint32_t enabledAttributes;  // bit n: vertex attribute location n is enabled
    bool unitShortageLogged;     // a draw wanted more units than there are

private:
    void UnbindTextureFromUnits(const RenderTexture* target);
    void ApplyRenderTargets();
    void ApplyViewport();
    void ApplyFixedStates();
    void ApplyUniforms(GLShaderProgram* program, bool forced);
    void ApplyStreams();
    void ApplyVertexAttributes();
};

// CurrentRenderDevice as the GL device it always is once a window is open;
// null without a device.
GLRenderDevice* CurrentGLRenderDevice();
