// Capability detection and entry points against a real GL context: Mesa's
// software renderer in a small SDL window on the X display.

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/os/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/gl/GLCapabilities.h"
#include "engine/render/gl/GLEntryPoints.h"
#include "tests/support/ChildProcess.h"

namespace {

// Splits the child's output so that its lines can be checked by position as well as by tag.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The value after "tag " on the line that starts with it.
std::string Field(const std::vector<std::string>& lines, const std::string& tag) {
    // The tag must start the line and be followed by a space, so VERSION does not pick up the
    // RAW-VERSION line. The first match wins, and a missing tag gives an empty string.
    for (const std::string& line : lines)
        if (line.compare(0, tag.size() + 1, tag + " ") == 0) return line.substr(tag.size() + 1);
    return "";
}

const char* Text(GLenum name) {
    const char* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null for a name it does not know or without a context, and printing a
    // null string is undefined.
    return text != nullptr ? text : "N/A";
}

// In the child: open the window, detect, load, and report what GL said.
void DetectInWindow() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("NO-SDL %s\n", SDL_GetError());
        // Any exit code but 0 fails the parent's assertion, which then prints this output as the
        // reason.
        std::exit(3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // This also creates the GL context and makes it current. The detection and loading below
    // depend on it.
    if (SDL_SetVideoMode(64, 64, 0, SDL_OPENGL) == nullptr) {
        std::printf("NO-WINDOW %s\n", SDL_GetError());
        std::exit(3);
    }
    // Sends log lines to stdout, where the parent reads them in among the printed fields.
    CreateLog(StdoutAndFileSink);
    RenderDevice device;
    GLCapabilities caps;
    DetectGLCapabilities(caps, device);
    LoadGLEntryPoints();
    // Keeps the log lines ahead of the RAW lines; the parent expects the vendor line to be the
    // very first.
    std::fflush(stdout);

    // Asked from GL directly, apart from the detection code, so that the parent can work out the
    // expected results on its own.
    std::printf("RAW-VENDOR %s\nRAW-RENDERER %s\nRAW-VERSION %s\nRAW-GLSL %s\nRAW-EXT %s\n", Text(GL_VENDOR),
                Text(GL_RENDERER), Text(GL_VERSION), Text(GL_SHADING_LANGUAGE_VERSION), Text(GL_EXTENSIONS));
    GLboolean srgbCapable = GL_FALSE;
    glGetBooleanv(GL_FRAMEBUFFER_SRGB_CAPABLE_EXT, &srgbCapable);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES_EXT, &maxSamples);
    int major = 0;
    int minor = 0;
    GetGLVersion(major, minor);
    int loaded = 0;
    for (int i = 0; i < kGLEntryPointCount; ++i) {
        void* p;
        // Walks the table as a row of pointers, which holds only while GLEntry consists of
        // kGLEntryPointCount function pointers and nothing else. Copying the bytes avoids reading
        // a function pointer through an object pointer type.
        std::memcpy(&p, reinterpret_cast<const char*>(&GLEntry) + i * sizeof(void*), sizeof p);
        loaded += p != nullptr;
    }
    // The loaded pointers are callable.
    GLuint buffer = 0;
    // One buffer and one shader are created and deleted through the loaded pointers. The deletes
    // leave the two variables unchanged, so the names can still be printed below.
    GLEntry.GenBuffers(1, &buffer);
    GLEntry.BindBuffer(GL_ARRAY_BUFFER, buffer);
    const float data[4] = {1, 2, 3, 4};
    GLEntry.BufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
    GLEntry.DeleteBuffers(1, &buffer);
    GLuint shader = GLEntry.CreateShader(GL_VERTEX_SHADER);
    GLEntry.DeleteShader(shader);

    // From here on each value is printed behind the tag by which Field finds it.
    std::printf("FLAGS %u\nSRGB-CAPABLE %d\nMAX-SAMPLES %d\nCAP-SAMPLES %d\n", caps.flags, srgbCapable ? 1 : 0,
                maxSamples, caps.maxSamples);
    std::printf("SHADERS %d.%d %d.%d\n", device.vertexShaderMajor, device.vertexShaderMinor, device.pixelShaderMajor,
                device.pixelShaderMinor);
    std::printf("SLOTS %d\nUNITS %d\nVERSION %d.%d\nLOADED %d\n", caps.colorTargetSlots, caps.textureUnits, major,
                minor, loaded);
    std::printf("BUFFER %u\nSHADER %u\n", buffer, shader);
    // A name that is in the list, the start of such a name, and an empty one.
    std::printf("SUPPORTED %d %d %d\n", IsGLExtensionSupported("GL_ARB_shader_objects") ? 1 : 0,
                IsGLExtensionSupported("GL_ARB") ? 1 : 0, IsGLExtensionSupported("") ? 1 : 0);
    std::fflush(stdout);

    // An error is reported only while the device asks for checks.
    glEnable(0xFFFF);
    // The invalid glEnable has raised an error, but with glErrorChecks still off nothing may be
    // printed.
    CheckGLError("quiet.cpp", 1);
    glEnable(0xFFFF);
    device.glErrorChecks = true;
    // GL holds an error until it is read, so the two bad calls end in a single report here and
    // leave nothing for the check after it.
    CheckGLError("loud.cpp", 7);
    CheckGLError("clean.cpp", 8);
    std::fflush(stdout);
    SDL_Quit();
}

// One row per capability: its flag, the extension that brings it, and the line logged for it. The
// line is null where the flag is set silently, as for kGLCapShadow.
struct ExpectedCapability {
    uint32_t bit;
    const char* extension;
    const char* line;
};

}  // namespace

// Runs the detection in a child process and rebuilds the expected log and flags from the raw
// strings GL returned, so the test does not depend on which extensions this Mesa offers.
TEST(GLContextTest, DetectionLogsAndLoadsAgainstMesa) {
    if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    ChildOptions options;
    // LIBGL_ALWAYS_SOFTWARE makes Mesa render in software whatever graphics hardware is there.
    options.env = {{"LIBGL_ALWAYS_SOFTWARE", std::string("1")}, {"SDL_VIDEODRIVER", std::nullopt}};
    ChildResult r = RunInChild(DetectInWindow, options);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    std::vector<std::string> lines = Lines(r.out);

    std::string glsl = Field(lines, "RAW-GLSL");
    std::string vendorLine = "GL vendor: " + Field(lines, "RAW-VENDOR") + ", renderer " + Field(lines, "RAW-RENDERER") +
                             ", version " + Field(lines, "RAW-VERSION") + ", GLSL " + glsl;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], vendorLine);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "render: supported GL extensions:");

    // The extension lines, then the capability lines.
    std::string extensions = Field(lines, "RAW-EXT");
    ASSERT_FALSE(extensions.empty()) << r.out;
    // Runs on through both loops below: the extension lines end where the first line without "GL_"
    // begins, and the capability lines must follow directly.
    size_t i = 2;
    std::vector<std::string> logged;
    for (; i < lines.size() && lines[i].compare(0, 3, "GL_") == 0; ++i) {
        EXPECT_LE(lines[i].size(), 79u) << lines[i];
        EXPECT_NE(lines[i].back(), ' ');
        std::vector<std::string> words = Words(lines[i]);
        logged.insert(logged.end(), words.begin(), words.end());
    }
    // Joined again, the wrapped lines must give every extension once and in GL's own order.
    EXPECT_EQ(logged, Words(extensions));

    const char* ext = extensions.c_str();
    // The order of the rows matters, because the logged lines are compared in sequence. sRGB and
    // MSAA come after them.
    const ExpectedCapability table[] = {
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
    uint32_t flags = 0;
    std::vector<std::string> capabilityLines;
    for (const ExpectedCapability& c : table) {
        if (!IsExtensionInList(ext, c.extension)) continue;
        flags |= c.bit;
        if (c.line != nullptr) capabilityLines.push_back(c.line);
    }
    // sRGB takes more than a name in the list: both extensions must be present and GL must say
    // that the framebuffer is capable of it.
    if (IsExtensionInList(ext, "GL_EXT_texture_sRGB") && IsExtensionInList(ext, "GL_EXT_framebuffer_sRGB") &&
        Field(lines, "SRGB-CAPABLE") == "1") {
        flags |= kGLCapSRGB;
        capabilityLines.push_back("- sRGB");
    }
    bool msaa = IsExtensionInList(ext, "GL_EXT_framebuffer_multisample");
    if (msaa) {
        flags |= kGLCapMultisample;
        capabilityLines.push_back("- MSAA");
    }
    EXPECT_TRUE(flags & kGLCapShaders) << "Mesa offers shaders";
    std::vector<std::string> actual;
    for (; i < lines.size() && lines[i].compare(0, 2, "- ") == 0; ++i) actual.push_back(lines[i]);
    EXPECT_EQ(actual, capabilityLines);
    EXPECT_EQ(Field(lines, "FLAGS"), std::to_string(flags));
    // Without multisampling the detection reports one sample, whatever GL gives as its maximum.
    EXPECT_EQ(Field(lines, "CAP-SAMPLES"), msaa ? Field(lines, "MAX-SAMPLES") : "1");

    int major = 0;
    int minor = 0;
    DecodeGLSLVersion(glsl.c_str(), major, minor);
    EXPECT_GE(major, 1) << glsl;
    std::string version = std::to_string(major) + "." + std::to_string(minor);
    // The GLSL version is stored for both shader kinds, so the same pair is expected twice.
    EXPECT_EQ(Field(lines, "SHADERS"), version + " " + version) << "vertex and pixel versions alike";
    // Compares the first two characters, the major number and its point: "4." from 4.5 against a
    // version string that starts with 4.5.
    EXPECT_EQ(Field(lines, "RAW-VERSION").compare(0, 2, Field(lines, "VERSION").substr(0, 2)), 0);
    EXPECT_GE(std::atoi(Field(lines, "SLOTS").c_str()), 1);
    EXPECT_GE(std::atoi(Field(lines, "UNITS").c_str()), 8);

    // The number is written out, so a change in the count of entry points has to be made here as
    // well. One that failed to load would lower it.
    EXPECT_EQ(Field(lines, "LOADED"), "41") << r.out;
    EXPECT_EQ(r.out.find("render: failed to find GL function"), std::string::npos) << r.out;
    EXPECT_NE(Field(lines, "BUFFER"), "0");
    EXPECT_NE(Field(lines, "SHADER"), "0");
    // Only the full extension name counts as supported.
    EXPECT_EQ(Field(lines, "SUPPORTED"), "1 0 0");

    EXPECT_EQ(r.out.find("quiet.cpp"), std::string::npos) << "no checks without the device flag";
    // 1280 is GL_INVALID_ENUM, raised by the bad glEnable. The file and line are the ones handed
    // to CheckGLError.
    EXPECT_NE(r.out.find("gl: error 1280 (0x500)\nloud.cpp, line 7\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("clean.cpp"), std::string::npos) << "no error left to report";
}
