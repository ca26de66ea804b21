// GLRenderDevice::ApplyState and its steps: the dirty groups of the state
// cache as GL calls, in a fixed order, right before a draw.

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

#include "engine/math/FloatCompare.h"
#include "engine/platform/os/FatalError.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderResource.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/render/VertexDeclaration.h"
#include "engine/render/gl/GLCallTable.h"
#include "engine/render/gl/GLEntryPoints.h"
#include "engine/render/gl/GLIndexBuffer.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/render/gl/GLShaderProgram.h"
#include "engine/render/gl/GLTextureFormat.h"
#include "engine/render/gl/GLVertexBuffer.h"
#include "engine/render/gl/RenderDisplay.h"
#include "engine/render/gl/RenderTexture.h"
#include "engine/render/gl/ShaderConstants.h"

namespace {

// A change to any of the three bits sends the matrices together, through one UploadMatrices call
// in ApplyUniforms.
constexpr uint32_t kDirtyMatrixGroup = kDirtyViewMatrix | kDirtyWorldMatrices | kDirtyProjection;
constexpr int kAttributeLocationsChecked = 10;

// The field is cleared before Release runs, so that code reached from Release and reading the
// field finds null, not an object on its way out. Null is allowed and does nothing.
template <typename T>
void ReleaseAndClear(T*& object) {
    if (object == nullptr) return;
    T* old = object;
    object = nullptr;
    old->Release();
}

// The comparison of a depth or alpha test code 1-6; 0 for any other code.
GLenum TestFunction(int code) {
    switch (code) {
        case 1:
            return GL_LESS;
        case 2:
            return GL_LEQUAL;
        case 3:
            return GL_EQUAL;
        case 4:
            return GL_GREATER;
        case 5:
            return GL_GEQUAL;
        case 6:
            return GL_NOTEQUAL;
        default:
            return 0;
    }
}

// The blend function is left alone in mode 0, because GL ignores it while blending is off. Each
// other mode sets both the switch and the function, so no mode depends on the one before it.
void ApplyBlendMode(int mode) {
    switch (mode) {
        case 0:
            GLCalls.Disable(GL_BLEND);
            return;
        case 1:
            GLCalls.Enable(GL_BLEND);
            GLCalls.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            return;
        case 2:
            GLCalls.Enable(GL_BLEND);
            GLCalls.BlendFunc(GL_SRC_ALPHA, GL_ONE);
            return;
        case 3:
            GLCalls.Enable(GL_BLEND);
            // The source colour counts as already multiplied by its alpha: 0.5 with alpha 0.5 over
            // 0.8 gives 0.5 + 0.4 = 0.9, where mode 1 would give 0.25 + 0.4 = 0.65.
            GLCalls.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            return;
        case 4:
        case 5:
            GLCalls.Enable(GL_BLEND);
            // Multiplies what is in the target by the source colour: 0.5 drawn over 0.8 leaves
            // 0.4. Modes 4 and 5 are the same to GL.
            GLCalls.BlendFunc(GL_ZERO, GL_SRC_COLOR);
            return;
        default:
            FatalError("gl: invalid blend mode %d", mode);
    }
}

// Which side counts as back or front depends on the winding that ApplyFixedStates sends just
// before this.
void ApplyCullMode(int mode) {
    switch (mode) {
        case 0:
            GLCalls.Disable(GL_CULL_FACE);
            return;
        case 1:
            GLCalls.Enable(GL_CULL_FACE);
            GLCalls.CullFace(GL_BACK);
            return;
        case 2:
            GLCalls.Enable(GL_CULL_FACE);
            GLCalls.CullFace(GL_FRONT);
            return;
        default:
            FatalError("gl: invalid cull mode %d", mode);
    }
}

// With the test off GL writes no depth either, whatever DepthMask says. Drawing that must write
// depth without comparing needs the test left on.
void ApplyDepthTest(int test) {
    if (test == 0) {
        GLCalls.Disable(GL_DEPTH_TEST);
        return;
    }
    GLenum function = TestFunction(test);
    if (function == 0) FatalError("gl: invalid depth test %d", test);
    GLCalls.Enable(GL_DEPTH_TEST);
    GLCalls.DepthFunc(function);
}

void ApplyAlphaTest(int test, int reference) {
    if (test == 0) {
        GLCalls.Disable(GL_ALPHA_TEST);
        return;
    }
    GLenum function = TestFunction(test);
    if (function == 0) FatalError("gl: invalid alpha test %d", test);
    GLCalls.Enable(GL_ALPHA_TEST);
    // The reference is kept as 0-255 and GL wants 0-1, so 128 becomes about 0.502.
    GLCalls.AlphaFunc(function, static_cast<float>(reference) / 255.0f);
}

// Null gives name 0, which unbinds the texture when it is bound.
GLuint TextureName(const TextureResource* texture) { return texture != nullptr ? texture->glTexture : 0; }

// The cast is not checked at run time, so buffers set on this device must be GLVertexBuffer
// objects. The same goes for GLIndexBuffer below.
GLuint VertexBufferName(VertexBuffer* buffer) {
    return buffer != nullptr ? static_cast<GLVertexBuffer*>(buffer)->bufferName : 0;
}

GLuint IndexBufferName(IndexBuffer* buffer) {
    return buffer != nullptr ? static_cast<GLIndexBuffer*>(buffer)->bufferName : 0;
}

// The unit's pending texture and sampler location to GL. A unit with
// nothing to send is not even made active, so that a repeated draw sends
// nothing.
void ApplyTextureUnit(TextureUnit& unit, GLShaderProgram* program, bool& activated) {
    // With a program, a unit counts only if the shader samples from it and something changed. A
    // flagged unit without a sampler is left as it is, its pending texture and flags waiting for a
    // program that has one. Without a program, a unit with location -1 is taken on each call so
    // that its texturing gets switched off.
    bool hasWork = program != nullptr ? unit.samplerLocation != -1 && unit.flags != 0
                                      : unit.samplerLocation == -1 || unit.flags != 0;
    if (!hasWork) return;
    GLCalls.ActiveTexture(GL_TEXTURE0 + unit.index);
    activated = true;
    if (unit.samplerLocation == -1) {
        GLCalls.Disable(GL_TEXTURE_2D);  // only reached without a program
        return;
    }
    if ((unit.flags & kTextureUnitPending) != 0) {
        if (program == nullptr) GLCalls.Enable(GL_TEXTURE_2D);
        // The new texture is bound before the old one is released, so the old one is off this unit
        // by the time Release may destroy it. The pending reference then moves over to
        // committedTexture, which is why nothing is added to a count here.
        GLCalls.BindTexture(GL_TEXTURE_2D, TextureName(unit.pendingTexture));
        ReleaseAndClear(unit.committedTexture);
        unit.committedTexture = unit.pendingTexture;
        unit.pendingTexture = nullptr;
        if (CurrentRenderStats != nullptr && unit.index < kRenderStatsTextureUnits)
            CurrentRenderStats->textureChanges[unit.index] += 1;
    }
    // Uniform1i writes to the program in use, so this relies on ApplyState having called
    // UseProgram before it walks the units.
    if ((unit.flags & kTextureUnitSamplerChanged) != 0 && program != nullptr)
        GLEntry.Uniform1i(unit.samplerLocation, unit.index);
    unit.flags = 0;
}

// Attaches a target's texture, or its multisample renderbuffer, or nothing.
void AttachTarget(GLenum attachment, const RenderTexture* target) {
    // A nonzero renderbuffer wins over the texture. The last branch also serves a null target:
    // attaching renderbuffer 0 detaches whatever an earlier target left there, which matters
    // because the framebuffer object is reused.
    if (target != nullptr && target->renderbuffer == 0 && target->texture != nullptr)
        GLEntry.FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, target->texture->texture->glTexture, 0);
    else
        GLEntry.FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER,
                                        target != nullptr ? target->renderbuffer : 0);
}

}  // namespace

// The order matters. Targets go first because they can mark the viewport and culling dirty and
// decide which way up the viewport counts. The program goes before texture units and uniforms,
// since uniform calls write to the program in use. The streams go last, after a new declaration
// had its chance to mark them dirty.
void GLRenderDevice::ApplyState() {
    if ((dirty & kDirtyTargets) != 0) ApplyRenderTargets();
    if ((dirty & kDirtyViewport) != 0) ApplyViewport();

    bool forced = false;
    if (IsShaderMode() && (dirty & kDirtyShader) != 0 && pendingShader != nullptr) {
        GLEntry.UseProgram(static_cast<GLShaderProgram*>(pendingShader)->program);
        ShaderVariant* old = committedShader;
        committedShader = pendingShader;
        pendingShader = nullptr;
        // The reference is held on the shader resource that owns the variant, not on the variant.
        // It is dropped only after the new program is in use.
        if (old != nullptr && old->shader != nullptr) old->shader->Release();
        // The new program knows none of the uniforms or sampler units yet.
        for (TextureUnit& unit : textureUnits) unit.flags |= kTextureUnitSamplerChanged;
        if (CurrentRenderStats != nullptr) CurrentRenderStats->shaderChanges += 1;
        // GL keeps uniform values and attribute locations per program. After a switch, groups that
        // are not dirty must be sent too: with just the lights changed, the matrices and the fog
        // still go to the new program.
        forced = true;
    }
    // Null as long as no shader was committed; the texture units then take their path without a
    // program, and the uniforms are skipped.
    GLShaderProgram* program = static_cast<GLShaderProgram*>(committedShader);

    bool activated = false;
    for (int i = 0; i < nextFreeUnit; ++i) ApplyTextureUnit(textureUnits[i], program, activated);
    // Back to unit 0, because helpers such as BindGLTexture bind on whichever unit is active and
    // would otherwise replace a texture on the last unit touched here.
    if (activated) GLCalls.ActiveTexture(GL_TEXTURE0);

    ApplyFixedStates();
    if (program != nullptr) ApplyUniforms(program, forced);

    if ((dirty & kDirtyDeclaration) != 0 && pendingDeclaration != nullptr) {
        ReleaseAndClear(committedDeclaration);
        committedDeclaration = pendingDeclaration;
        pendingDeclaration = nullptr;
        // Attribute pointers are made from the declaration's offsets and stride, so a new one
        // needs the stream step even if the buffers stayed the same. This must come before the
        // test below.
        dirty |= kDirtyStreams;
    }
    if ((dirty & kDirtyStreams) != 0 || forced) {
        // The buffers must be bound first: VertexAttribPointer records the buffer bound to
        // GL_ARRAY_BUFFER at the moment of the call.
        ApplyStreams();
        ApplyVertexAttributes();
    }
    dirty = 0;
}

void GLRenderDevice::ApplyViewport() {
    // GL counts from the bottom-left corner, the engine from the top-left.
    // An off-screen target is drawn with the projection flipped, so that its
    // texture reads top row first: there the engine's rows are GL's rows.
    int height = static_cast<int>(viewport[3]);
    int y = static_cast<int>(viewport[1]);
    // In a target 720 high, a viewport at row 100 with height 200 ends at row 300 from the top, so
    // its GL origin is 720 - 300 = 420. GetTargetHeight has to give the height of the target now
    // applied.
    if (!colorTargetOffscreen) y = GetTargetHeight() - (y + height);
    GLCalls.Viewport(static_cast<int>(viewport[0]), y, static_cast<int>(viewport[2]), height);
}

void GLRenderDevice::ApplyFixedStates() {
    if ((dirty & kDirtyBlend) != 0) ApplyBlendMode(blendMode);
    if ((dirty & kDirtyCull) != 0) {
        // Winding is part of the cull group, so whoever changes one of these two face flags has to
        // set kDirtyCull, as ApplyRenderTargets does. With frontFace 1, an off-screen target and
        // no mirroring, GL gets GL_CW.
        bool mirrored = (faceFlags & kFaceProjectionMirrored) != 0;
        bool offscreen = (faceFlags & kFaceOffscreenTarget) != 0;
        bool counterClockwise = frontFace == 1;
        // A mirrored projection or a flipped (off-screen) one turns the
        // winding over; both together cancel out.
        if (mirrored != offscreen) counterClockwise = !counterClockwise;
        GLCalls.FrontFace(counterClockwise ? GL_CCW : GL_CW);
        ApplyCullMode(cullMode);
    }
    if ((dirty & kDirtyDepthTest) != 0) ApplyDepthTest(depthTest);
    if ((dirty & kDirtyAlphaTest) != 0) ApplyAlphaTest(alphaTestFunction, alphaReference);
    if ((dirty & kDirtyPolygonOffset) != 0) {
        // Both values must be near zero to switch the offset off; units alone are enough to keep
        // it on.
        if (NearlyZero(polygonOffsetFactor) && NearlyZero(polygonOffsetUnits)) {
            GLCalls.Disable(GL_POLYGON_OFFSET_FILL);
        } else {
            GLCalls.Enable(GL_POLYGON_OFFSET_FILL);
            GLCalls.PolygonOffset(polygonOffsetFactor, polygonOffsetUnits);
        }
    }
    if ((dirty & kDirtyDepthWrite) != 0) GLCalls.DepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    // Bits 1, 2, 4 and 8 stand for red, green, blue and alpha, so a mask of 7 writes the colour
    // and keeps the target's alpha.
    if ((dirty & kDirtyColorMask) != 0)
        GLCalls.ColorMask((colorWriteMask & 1) != 0, (colorWriteMask & 2) != 0, (colorWriteMask & 4) != 0,
                          (colorWriteMask & 8) != 0);
    if ((dirty & kDirtyLineWidth) != 0) GLCalls.LineWidth(lineWidth);
}

// The program passed in must be the one in use, since the upload functions write to the current
// program.
void GLRenderDevice::ApplyUniforms(GLShaderProgram* program, bool forced) {
    if ((dirty & kDirtyMatrixGroup) != 0 || forced) UploadMatrices(*this, forced);
    if ((dirty & kDirtyLights) != 0 || forced) UploadLights(*this);
    if ((dirty & kDirtyUVTransforms) != 0 || forced) UploadUVTransforms(*this);
    if ((dirty & kDirtyMaterial) != 0 || forced) UploadMaterialColors(*this);
    if (((dirty & kDirtyParameters) != 0 || forced) && IsShaderMode()) {
        UploadNamedParameters(*program, sceneParameters);
        UploadNamedParameters(*program, materialParameters);
    }
    if ((dirty & kDirtyFog) != 0 || forced) UploadFog(*this);
}

void GLRenderDevice::ApplyRenderTargets() {
    ColorRenderTexture* color = colorTargets[0];
    // Both targets must be the display's own to draw into its framebuffer. If one differs, a
    // framebuffer object of the device takes both.
    if (color == display->colorBuffer && depthTarget == display->depthBuffer) {
        if (GLEntry.BindFramebuffer != nullptr) GLEntry.BindFramebuffer(GL_FRAMEBUFFER, display->framebuffer);
        // Deleted only after the display's framebuffer is bound, so the object is no longer
        // current. The zero makes the next off-screen target create a new one.
        if (framebuffer != 0) {
            GLEntry.DeleteFramebuffers(1, &framebuffer);
            framebuffer = 0;
        }
    } else {
        // One object serves successive off-screen targets, its attachments replaced each time.
        if (framebuffer == 0) GLEntry.GenFramebuffers(1, &framebuffer);
        GLEntry.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        AttachTarget(GL_COLOR_ATTACHMENT0, color);
        AttachTarget(GL_DEPTH_ATTACHMENT, depthTarget);
        if (GLEntry.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            FatalError("gl: incomplete framebuffer");
    }
    // While this is on, GL converts linear shader output to sRGB when writing to an sRGB target.
    // It must be switched off again for other formats, or a later target would inherit it.
    if ((caps.flags & kGLCapFramebufferObjects) != 0) {
        if (color != nullptr && (color->format & kTextureFormatSRGB) != 0)
            GLCalls.Enable(GL_FRAMEBUFFER_SRGB);
        else
            GLCalls.Disable(GL_FRAMEBUFFER_SRGB);
    }
    // The colour target alone decides. The display's colour buffer with another depth target goes
    // through the device's framebuffer object but still counts as on-screen.
    bool offscreen = color != display->colorBuffer;
    // The flag flips only on a change, so moving from one off-screen target to another leaves
    // winding and viewport alone. ApplyState tests both dirty bits after this step, so they take
    // effect in the same draw.
    if (offscreen != ((faceFlags & kFaceOffscreenTarget) != 0)) {
        faceFlags ^= kFaceOffscreenTarget;
        // The viewport's rows count the other way round now.
        dirty |= kDirtyCull | kDirtyViewport;
    }
    colorTargetOffscreen = offscreen;
    if (CurrentRenderStats != nullptr) CurrentRenderStats->renderTargetChanges += 1;
}

void GLRenderDevice::ApplyStreams() {
    if (vertexBufferMode) {
        if (pendingVertexBuffer != nullptr) {
            GLEntry.BindBuffer(GL_ARRAY_BUFFER, VertexBufferName(pendingVertexBuffer));
            ReleaseAndClear(committedVertexBuffer);
            committedVertexBuffer = pendingVertexBuffer;
            pendingVertexBuffer = nullptr;
        } else {
            // Bound again even without a change, so that the attribute pointers set next refer to
            // this buffer whatever was bound in between.
            GLEntry.BindBuffer(GL_ARRAY_BUFFER, VertexBufferName(committedVertexBuffer));
        }
    } else {
        // Client pointers are read only while no buffer is bound.
        GLEntry.BindBuffer(GL_ARRAY_BUFFER, 0);
        ReleaseAndClear(committedVertexBuffer);
    }
    if (indexBufferMode) {
        if (pendingIndexBuffer != nullptr) {
            GLEntry.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, IndexBufferName(pendingIndexBuffer));
            ReleaseAndClear(committedIndexBuffer);
            committedIndexBuffer = pendingIndexBuffer;
            pendingIndexBuffer = nullptr;
        } else {
            GLEntry.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, IndexBufferName(committedIndexBuffer));
        }
    } else {
        // With buffer 0 bound, indexed draws take their index pointer as a client memory address
        // instead of an offset.
        GLEntry.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        ReleaseAndClear(committedIndexBuffer);
    }
}

// Matches the declaration's elements with the program's attributes by usage and notes the enabled
// locations as bits. Without a program or a declaration the mask stays 0, and the loop at the end
// turns off what the last draw had on.
void GLRenderDevice::ApplyVertexAttributes() {
    GLShaderProgram* program = static_cast<GLShaderProgram*>(committedShader);
    const VertexDeclaration* declaration = committedDeclaration;
    uint32_t enabled = 0;
    if (program != nullptr && declaration != nullptr) {
        // In buffer mode the "pointer" is the offset into the bound buffer.
        uintptr_t base = vertexBufferMode ? 0 : reinterpret_cast<uintptr_t>(clientVertices);
        for (int usage = 0; usage < kVertexUsageCount; ++usage) {
            const VertexElement* element = declaration->GetElement(usage);
            GLint location = program->attributeLocations[usage];
            // An attribute missing on either side gets no array; the shader then reads GL's
            // constant current value for that location.
            if (element == nullptr || location < 0) continue;
            bool normalised;
            switch (usage) {
                case kVertexUsagePosition:
                case kVertexUsageNormal:
                case kVertexUsageTexCoord0:
                case kVertexUsageTexCoord1:
                    // Normalising matters for integer data only: an unsigned byte of 255 arrives
                    // as 1.0, while without it 3 arrives as 3.0. GL ignores the setting for
                    // floats.
                    normalised = element->dataType != 7;
                    break;
                case kVertexUsageColor0:
                case kVertexUsageColor1:
                    normalised = true;
                    break;
                default:
                    normalised = false;
                    break;
            }
            GLEntry.EnableVertexAttribArray(static_cast<GLuint>(location));
            // An element at offset 12 gives the value 12 in buffer mode, and the address 12 bytes
            // past clientVertices otherwise.
            GLEntry.VertexAttribPointer(static_cast<GLuint>(location), element->componentCount,
                                        GLVertexDataType(element->dataType), normalised ? GL_TRUE : GL_FALSE,
                                        declaration->stride,
                                        reinterpret_cast<const void*>(base + static_cast<uintptr_t>(element->offset)));
            if (location < 32) enabled |= 1u << location;
        }
    }
    for (int location = 0; location < kAttributeLocationsChecked; ++location) {
        uint32_t bit = 1u << location;
        // With locations 0, 1 and 2 on before and 0 and 2 used now, location 1 is disabled. Left
        // on, GL would go on fetching through its old pointer.
        if ((enabledAttributes & bit) != 0 && (enabled & bit) == 0)
            GLEntry.DisableVertexAttribArray(static_cast<GLuint>(location));
    }
    enabledAttributes = enabled;
    if (program != nullptr) {
        // These scales go out with the attributes, not in ApplyUniforms, so a new scale reaches
        // the program only in a draw that runs this step.
        program->SetFloat(kUniformPositionScale, positionScale);
        program->SetFloat(kUniformTexCoordScale0, texCoordScale);
    }
}
