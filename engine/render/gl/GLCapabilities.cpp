/*
 * Asks the current GL context what it can do and stores the answers as capability bits, limits and
 * shader versions. DetectGLCapabilities drives this: it fetches the extension string once, logs
 * it, tests it name by name and then queries the limits. The helpers for extension lists and GLSL
 * versions work on plain text and accept null, so they need no context themselves. CheckGLError
 * stands apart and reports errors only when the current render device asks for it.
 */
#include "engine/render/gl/GLCapabilities.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/os/Log.h"
#include "engine/render/RenderDevice.h"

namespace {

constexpr int kExtensionLineLength = 79;

const char* GLText(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

// glGetString may return null, which must not reach a %s in the log.
const char* OrNA(const char* text) { return text != nullptr ? text : "N/A"; }

struct ExtensionCapability {
    uint32_t bit;
    const char* extension;
    const char* logLine;  // null: detected silently
};

// In the order they are tested and logged; sRGB and multisampling need more
// than one extension and come after these.
const ExtensionCapability kExtensionCapabilities[] = {
    {kGLCapNonPowerOfTwo, "GL_ARB_texture_non_power_of_two", "- non-2^n textures"},
    {kGLCapFramebufferObjects, "GL_ARB_framebuffer_object", "- FBOs"},
    {kGLCapShaders, "GL_ARB_shader_objects", "- shaders"},
    {kGLCapFloatDepth, "GL_ARB_depth_buffer_float", "- floating point depth buffers"},
    {kGLCapPackedDepthStencil, "GL_EXT_packed_depth_stencil", "- packed depth/stencil"},
    {kGLCapDepthTexture, "GL_ARB_depth_texture", "- depth textures"},
    {kGLCapShadow, "GL_ARB_shadow", nullptr},
    {kGLCapS3TC, "GL_EXT_texture_compression_s3tc", "- S3TC"},
    {kGLCapPVRTC, "GL_IMG_texture_compression_pvrtc", "- PVRTC"},
};

}  // namespace

bool IsExtensionInList(const char* extensions, const char* name) {
    // An empty name would match everywhere without moving the search on, and a name with a space
    // could match across two entries.
    if (extensions == nullptr || name == nullptr || name[0] == '\0' || std::strchr(name, ' ') != nullptr) return false;
    size_t length = std::strlen(name);
    const char* search = extensions;
    while (const char* hit = std::strstr(search, name)) {
        // The test for the start of the list comes first, so that hit[-1] is not read in front of
        // the string.
        bool startsWord = hit == extensions || hit[-1] == ' ';
        bool endsWord = hit[length] == '\0' || hit[length] == ' ';
        if (startsWord && endsWord) return true;
        // Part of a longer name: go on after it.
        search = hit + length;
    }
    return false;
}

bool IsGLExtensionSupported(const char* name) { return IsExtensionInList(GLText(GL_EXTENSIONS), name); }

void GetGLVersion(int& major, int& minor) {
    major = 0;
    minor = 0;
    const char* version = GLText(GL_VERSION);
    if (version == nullptr) return;
    // strtol stops at the first character that is no digit, so "2.1 Mesa" gives 2 here and 1 after
    // the dot.
    major = static_cast<int>(std::strtol(version, nullptr, 10));
    const char* dot = std::strchr(version, '.');
    if (dot != nullptr) minor = static_cast<int>(std::strtol(dot + 1, nullptr, 10));
}

void DecodeGLSLVersion(const char* text, int& major, int& minor) {
    major = 0;
    minor = 0;
    if (text == nullptr || text[0] == '\0') return;
    int a = 0;
    int b = 0;
    // The second pattern skips leading letters and spaces, so "1.20" gives 1 and 20, and "OpenGL
    // ES GLSL ES 1.00" gives 1 and 0. Both numbers must be found, or the outputs stay 0.
    if (std::sscanf(text, "%d.%d", &a, &b) == 2 || std::sscanf(text, "%*[a-zA-Z ] %d.%d", &a, &b) == 2) {
        major = a;
        minor = b;
        return;
    }
    LogMessage("gl: failed to decode GLSL version %s", text);
}

void LogGLExtensions(const char* extensions) {
    LogMessage("render: supported GL extensions:");
    if (extensions == nullptr) return;
    char line[kExtensionLineLength + 1];
    int used = 0;
    const char* p = extensions;
    for (;;) {
        while (*p == ' ') ++p;
        if (*p == '\0') break;
        const char* word = p;
        while (*p != '\0' && *p != ' ') ++p;
        int length = static_cast<int>(p - word);
        // Counts the space that joins the name to the line. With 70 characters used, a name of 8
        // makes 79 and still fits, while one of 9 makes 80 and sends the line out first.
        int needed = used == 0 ? length : used + 1 + length;
        if (needed > kExtensionLineLength && used > 0) {
            LogMessage("%s", line);
            used = 0;
            needed = length;
        }
        if (needed > kExtensionLineLength) {
            // A single name longer than a line goes out whole.
            LogMessage("%.*s", length, word);
            // The line is empty at this point, so the next name starts a fresh one.
            continue;
        }
        if (used > 0) line[used++] = ' ';
        std::memcpy(line + used, word, static_cast<size_t>(length));
        used += length;
        line[used] = '\0';
    }
    // Sends the last, partly filled line, which no further name has pushed out.
    if (used > 0) LogMessage("%s", line);
}

void DetectGLCapabilities(GLCapabilities& caps, RenderDevice& device) {
    const char* glsl = GLText(GL_SHADING_LANGUAGE_VERSION);
    LogMessage("GL vendor: %s, renderer %s, version %s, GLSL %s", OrNA(GLText(GL_VENDOR)), OrNA(GLText(GL_RENDERER)),
               OrNA(GLText(GL_VERSION)), OrNA(glsl));
    const char* extensions = GLText(GL_EXTENSIONS);
    LogGLExtensions(extensions);

    for (const ExtensionCapability& capability : kExtensionCapabilities) {
        if (!IsExtensionInList(extensions, capability.extension)) continue;
        // Bits are only added, so flags that caps already holds stay set.
        caps.flags |= capability.bit;
        if (capability.logLine != nullptr) LogMessage("%s", capability.logLine);
    }
    if (IsExtensionInList(extensions, "GL_EXT_texture_sRGB") &&
        IsExtensionInList(extensions, "GL_EXT_framebuffer_sRGB")) {
        // The extensions alone are not enough: the framebuffer must report itself capable too.
        // Starting from false leaves sRGB off if the query writes nothing.
        GLboolean capable = GL_FALSE;
        glGetBooleanv(GL_FRAMEBUFFER_SRGB_CAPABLE_EXT, &capable);
        if (capable) {
            caps.flags |= kGLCapSRGB;
            LogMessage("- sRGB");
        }
    }
    if (IsExtensionInList(extensions, "GL_EXT_framebuffer_multisample")) {
        caps.flags |= kGLCapMultisample;
        LogMessage("- MSAA");
        GLint samples = 1;
        glGetIntegerv(GL_MAX_SAMPLES_EXT, &samples);
        // Written only with the extension present; otherwise maxSamples keeps the value the caller
        // gave it.
        caps.maxSamples = samples;
    }

    int major = 0;
    int minor = 0;
    DecodeGLSLVersion(glsl, major, minor);
    // GLSL has one version for both stages, so vertex and pixel shaders get the same numbers, 0.0
    // when the text could not be decoded.
    device.vertexShaderMajor = major;
    device.vertexShaderMinor = minor;
    device.pixelShaderMajor = major;
    device.pixelShaderMinor = minor;

    GLint drawBuffers = 0;
    glGetIntegerv(GL_MAX_DRAW_BUFFERS, &drawBuffers);
    // The starting 0 and this clamp turn a failed or negative answer into no slots.
    caps.colorTargetSlots = drawBuffers > 0 ? drawBuffers : 0;
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    caps.textureUnits = units >= 1 ? units : 0;
}

void CheckGLError(const char* file, int line) {
    if (CurrentRenderDevice == nullptr || !CurrentRenderDevice->glErrorChecks) return;
    // Fetches and clears a recorded error, which may come from any GL call since the last check,
    // so the logged file and line tell where it was noticed, not where it arose.
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    LogMessage("gl: error %d (0x%x)\n%s, line %d", static_cast<int>(error), static_cast<unsigned>(error), file, line);
}
