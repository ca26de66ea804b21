// The game's window device: the video mode it asks SDL for, what it logs,
// and when finished frames are presented.

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/os/Log.h"
#include "engine/render/gl/GLCallTable.h"
#include "engine/render/gl/RenderDisplay.h"
#include "engine/render/gl/RenderTexture.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "tests/engine/render/gl/GLCallRecorder.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/TextSearch.h"

namespace {

// Runs body in a child with SDL's video up and the log on stdout; the
// display is X (Mesa's software renderer) unless driver names another.
ChildResult InVideoChild(const std::function<void()>& body, const char* driver = nullptr) {
    ChildOptions options;
    // SDL_VIDEO_CENTERED is given no value, so that the one the windowed test reads later was set
    // by the device and not inherited from the shell.
    options.env = {{"LIBGL_ALWAYS_SOFTWARE", std::string("1")}, {"SDL_VIDEO_CENTERED", std::nullopt}};
    if (driver != nullptr)
        options.env.push_back({"SDL_VIDEODRIVER", std::string(driver)});
    else
        options.env.push_back({"SDL_VIDEODRIVER", std::nullopt});
    return RunInChild(
        [&] {
            // Without SDL the child leaves with code 3 and a line of its own, which tells a
            // missing video driver from a failed check.
            if (SDL_Init(SDL_INIT_VIDEO) != 0) {
                std::printf("NO-SDL %s\n", SDL_GetError());
                std::exit(3);
            }
            // The log has to exist before the body runs: the tests look for the device's messages
            // in the child's standard output.
            CreateLog(StdoutAndFileSink);
            body();
            // Buffered lines go out before SDL shuts down, so a crash in there would not lose the
            // results.
            std::fflush(stdout);
            SDL_Quit();
        },
        options);
}

}  // namespace

TEST(SDLWindowTest, WindowedModeOpensTheAskedWindow) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ChildResult r = InVideoChild([] {
        SDLRenderDevice* device = SDLRenderDevice::CreateWindowed(1280, 720, DisplayFormat());
        GL_CHECK(device != nullptr);
        if (device == nullptr) return;
        GL_CHECK(CurrentRenderDevice == device);
        const char* centered = std::getenv("SDL_VIDEO_CENTERED");
        GL_CHECK(centered != nullptr && std::strcmp(centered, "center") == 0);
        RenderDisplay* display = device->GetDisplay();
        GL_CHECK_EQ(display->width, 1280);
        GL_CHECK_EQ(display->height, 720);
        // The window's record keeps 125 as it was asked for. A render texture made with the same
        // 125 ends up with a concrete format instead.
        GL_CHECK_EQ(display->format, 125);
        GL_CHECK_EQ(display->framebuffer, 0);
        GL_CHECK(display->surface == SDL_GetVideoSurface());
        GL_CHECK_EQ(display->surface->w, 1280);
        GL_CHECK(display->depthBuffer == nullptr);  // the default format asks for no depth record
        // The window's colour buffer is a target record like any other but has no texture, so code
        // that takes a target must not count on one.
        GL_CHECK(display->colorBuffer->texture == nullptr);
        GL_CHECK(device->GetColorTarget(0) == display->colorBuffer);
        GL_CHECK_EQ(device->GetTargetHeight(), 720);
        GL_CHECK((device->caps.flags & kGLCapDoubleBuffer) != 0);
        GL_CHECK(device->IsShaderMode());
        int value = 0;
        SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &value);
        GL_CHECK_EQ(value, 1);
        SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &value);
        // GL may give more bits than were asked for, for instance a 32-bit depth buffer for 24, so
        // the sizes are lower bounds and not exact values.
        GL_CHECK(value >= 24);
        SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &value);
        GL_CHECK(value >= 8);
        delete device;
        GL_CHECK(CurrentRenderDevice == nullptr);
    });
    ExpectCleanGLRun(r);
    EXPECT_EQ(CountOf(r.out, "SDL: setting video mode 1280x720\n"), 1u) << r.out;
    bool accelerated = r.out.find("render: GL is hardware accelerated\n") != std::string::npos;
    bool notAccelerated = r.out.find("render: GL is NOT hardware accelerated\n") != std::string::npos;
    // One of the two lines must be there, but not both. Which one depends on the machine, so the
    // test does not say.
    EXPECT_TRUE(accelerated != notAccelerated) << r.out;
    // The video mode is set before the device detects what GL offers.
    EXPECT_LT(r.out.find("SDL: setting video mode"), r.out.find("GL vendor: ")) << r.out;
}

TEST(SDLWindowTest, FramesArePresentedWhenTheNextBegins) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(InVideoChild([] {
        SDLRenderDevice* device = SDLRenderDevice::CreateWindowed(64, 64, DisplayFormat());
        if (device == nullptr) return;
        // Made after the device, so that the calls of the window's creation are not in the counts.
        GLCallRecorder recorder;
        GL_CHECK(device->BeginFrame());
        GL_CHECK_EQ(recorder.Count("SwapBuffers"), 0);  // nothing to present yet
        GL_CHECK(device->IsInFrame());
        device->Flush();
        device->Flush();
        device->EndFrame();
        GL_CHECK(!device->IsInFrame());
        // Ending a frame does not show it. The finished frame waits until the next BeginFrame
        // swaps it in.
        GL_CHECK_EQ(recorder.Count("SwapBuffers"), 0);
        GL_CHECK_EQ(recorder.Count("Flush"), 2);
        // Taking the calls empties the record, so the counts below start from zero again and the
        // two flushes are gone.
        recorder.Take();
        device->BeginFrame();
        GL_CHECK_EQ(recorder.Count("SwapBuffers"), 1);
        // Nothing was flushed since the last swap, so this call has nothing to present and the
        // count stays at 1.
        device->BeginFrame();
        GL_CHECK_EQ(recorder.Count("SwapBuffers"), 1);
        GL_CHECK_EQ(recorder.Count("Flush"), 0);
        // Without double buffering a frame is presented by a flush.
        device->caps.flags &= ~kGLCapDoubleBuffer;
        // A flush is what gives the next BeginFrame something to present. Without this one the
        // single-buffer path would not be reached, as the unflushed BeginFrame above shows.
        device->Flush();
        recorder.Take();
        device->BeginFrame();
        std::vector<std::string> calls = recorder.Take();
        // The whole list is compared, so a swap next to the flush would fail as well.
        GL_CHECK(calls == std::vector<std::string>{"Flush"});
        delete device;
    }));
}

// The first frame, shown as soon as the window opens: one swap, the frame
// closed again, and the clear colour on screen over the whole window.
TEST(SDLWindowTest, AClearedFrameIsPresentedAtOnce) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(InVideoChild([] {
        SDLRenderDevice* device = SDLRenderDevice::CreateWindowed(64, 48, DisplayFormat());
        if (device == nullptr) return;
        const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
        device->SetClearColor(red);
        device->SetViewport(0, 0, 8, 8);  // a stale viewport: the frame covers the window anyway
        GLCallRecorder recorder;
        device->PresentClearedFrame();
        GL_CHECK_EQ(recorder.Count("SwapBuffers"), 1);
        GL_CHECK(!device->IsInFrame());
        recorder.Take();
        device->BeginFrame();
        GL_CHECK_EQ(recorder.Count("SwapBuffers"), 0);  // presented once
        device->EndFrame();
        // After the swap the presented picture is in the front buffer, and what the back buffer
        // holds is undefined.
        glReadBuffer(GL_FRONT);
        // Two opposite corners and the middle of the 64x48 window. The last two lie outside the
        // stale 8x8 viewport, so a clear limited to it would miss them.
        const int points[3][2] = {{0, 0}, {63, 47}, {32, 24}};
        for (const auto& p : points) {
            unsigned char pixel[4] = {};
            glReadPixels(p[0], p[1], 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            GL_CHECK_EQ(pixel[0], 255);
            GL_CHECK_EQ(pixel[1], 0);
            GL_CHECK_EQ(pixel[2], 0);
        }
        delete device;
    }));
}

// This only fills an array from a format, so it needs neither a display nor SDL to be started.
TEST(SDLWindowTest, AttributesFollowTheFormat) {
    struct Case {
        DisplayFormat format;
        // The values are in the order of the attribute list below: red, green, blue and depth
        // bits, double buffering, swap interval. A default format with depth format 0 still asks
        // for 24 depth bits.
        int expected[kGLWindowAttributeCount];
    } cases[] = {
        {DisplayFormat(), {8, 8, 8, 24, 1, 1}},
        {[] {
             DisplayFormat f;
             f.colorFormat = 7;
             // Depth format 22 asks for 32 bits, where 18 in the next case asks for 24. The swap
             // interval is passed on as it is, 0 included.
             f.depthFormat = 22;
             f.swapInterval = 0;
             return f;
         }(),
         {5, 6, 5, 32, 1, 0}},
        {[] {
             DisplayFormat f;
             // The sRGB bit must be taken off before the bits are looked up: 7 with 0x80 gives the
             // same 5, 6, 5 as plain 7.
             f.colorFormat = 7 | 0x80;
             f.depthFormat = 18;
             f.swapInterval = 2;
             return f;
         }(),
         {5, 6, 5, 24, 1, 2}},
    };
    const int attributes[kGLWindowAttributeCount] = {SDL_GL_RED_SIZE,   SDL_GL_GREEN_SIZE,   SDL_GL_BLUE_SIZE,
                                                     SDL_GL_DEPTH_SIZE, SDL_GL_DOUBLEBUFFER, SDL_GL_SWAP_CONTROL};
    // The other tests here pass a default format and lean on these three values, so they are
    // pinned on their own.
    DisplayFormat defaults;
    EXPECT_EQ(defaults.colorFormat, 125);
    EXPECT_EQ(defaults.depthFormat, 0);
    EXPECT_EQ(defaults.swapInterval, 1);
    for (const Case& c : cases) {
        GLWindowAttribute out[kGLWindowAttributeCount];
        GetGLWindowAttributes(c.format, out);
        for (int i = 0; i < kGLWindowAttributeCount; ++i) {
            EXPECT_EQ(out[i].attribute, attributes[i]) << i;
            EXPECT_EQ(out[i].value, c.expected[i]) << "attribute " << i << " of colour format " << c.format.colorFormat;
        }
    }
}

TEST(SDLWindowTest, NoWindowGivesNullAndSaysWhy) {
    // SDL's dummy driver has no OpenGL, so both kinds of window fail even where an X display is
    // present, and the test needs no skip.
    ChildResult r = InVideoChild(
        [] {
            GL_CHECK(SDLRenderDevice::CreateWindowed(1280, 720, DisplayFormat()) == nullptr);
            GL_CHECK(CurrentRenderDevice == nullptr);
            // The windowed attempt above set the variable. It is removed so that finding it unset
            // after the fullscreen attempt proves something.
            unsetenv("SDL_VIDEO_CENTERED");
            GL_CHECK(SDLRenderDevice::CreateFullscreen(DisplayFormat()) == nullptr);
            GL_CHECK(std::getenv("SDL_VIDEO_CENTERED") == nullptr);  // only windows are centred
        },
        "dummy");
    ExpectCleanGLRun(r);
    // The two lines are searched for as one string, so the failure has to follow its own attempt
    // directly.
    EXPECT_NE(r.out.find("SDL: setting video mode 1280x720\nSDL: failed to create window: "), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("SDL: setting fullscreen video mode "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("SDL: failed to create fullscreen window: "), std::string::npos) << r.out;
}
