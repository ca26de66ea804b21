#pragma once
// What the OpenGL implementation behind the window offers.
//
// DetectGLCapabilities runs once, with the context current, when the GL
// device is made: it logs the GL strings and the extensions, fills a
// GLCapabilities record and gives the GLSL version to the render device as
// its shader versions. The GL device keeps the record for the life of the
// process and sizes its colour-target slots and texture units from it. Main
// thread only.

#include <cstdint>

class RenderDevice;

// Bits of GLCapabilities::flags.
constexpr uint32_t kGLCapDoubleBuffer = 1u << 0;  // set by the window code
constexpr uint32_t kGLCapNonPowerOfTwo = 1u << 1;
constexpr uint32_t kGLCapShaders = 1u << 2;
constexpr uint32_t kGLCapFramebufferObjects = 1u << 3;
constexpr uint32_t kGLCapFramePending = 1u << 5;  // set and cleared by the window code
constexpr uint32_t kGLCapFloatDepth = 1u << 6;
constexpr uint32_t kGLCapPackedDepthStencil = 1u << 7;
constexpr uint32_t kGLCapDepthTexture = 1u << 8;
constexpr uint32_t kGLCapShadow = 1u << 9;
constexpr uint32_t kGLCapS3TC = 1u << 10;
constexpr uint32_t kGLCapSRGB = 1u << 11;
constexpr uint32_t kGLCapMultisample = 1u << 12;
constexpr uint32_t kGLCapPVRTC = 1u << 13;

struct GLCapabilities {
    uint32_t flags = 0;
    int maxSamples = 1;        // GL_MAX_SAMPLES_EXT with multisampling, else 1
    int colorTargetSlots = 0;  // GL_MAX_DRAW_BUFFERS
    int textureUnits = 0;      // GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 0 when below 1
};

// Logs and detects into caps (flags it sets are added to those it holds) and
// stores the GLSL version as the device's vertex and pixel shader versions.
void DetectGLCapabilities(GLCapabilities& caps, RenderDevice& device);

// True when name is a whole word of GL's extension string; false for an
// empty name, a name with a space, or no extension string.
bool IsGLExtensionSupported(const char* name);
// The same test on a given space-separated list.
bool IsExtensionInList(const char* extensions, const char* name);

// Major and minor from GL_VERSION; 0 where absent.
void GetGLVersion(int& major, int& minor);

// "1.20", "1.30 vendor words" or "words 1.00" to major and minor; anything
// else logs "gl: failed to decode GLSL version %s" and gives 0.0. A null or
// empty text gives 0.0 without a log line.
void DecodeGLSLVersion(const char* text, int& major, int& minor);

// Logs "render: supported GL extensions:" and the list in lines of at most
// 79 characters, broken at spaces.
void LogGLExtensions(const char* extensions);

// With the device's GL-error-check flag set, logs a pending GL error with the
// file and line; otherwise does nothing.
void CheckGLError(const char* file, int line);
