/*
 * Runs a test body in a forked child that sets up SDL, the log and a window before it and tears
 * the device and SDL down after it. The shorter overloads fill in the size and time limit and end
 * in the last one. The child works on a copy of the parent's memory, so its findings come back
 * only as exit code and printed text.
 */
#include "tests/support/GLTestWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/os/Log.h"
#include "engine/render/gl/SDLRenderDevice.h"

bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr; }

ChildResult RunWithGL(const std::function<void()>& body) {
    return RunWithGL(body, kGLTestWindowSize, kGLTestWindowSize);
}

ChildResult RunWithGL(const std::function<void()>& body, int width, int height) {
    return RunWithGL(body, width, height, ChildOptions().timeoutSeconds);
}

ChildResult RunWithGL(const std::function<void()>& body, int width, int height, int timeoutSeconds) {
    ChildOptions options;
    options.timeoutSeconds = timeoutSeconds;
    // Unsetting SDL_VIDEODRIVER keeps an inherited choice, such as the dummy driver, from
    // replacing a real window.
    options.env = {{"LIBGL_ALWAYS_SOFTWARE", std::string("1")}, {"SDL_VIDEODRIVER", std::nullopt}};
    return RunInChild(
        [&] {
            if (SDL_Init(SDL_INIT_VIDEO) != 0) {
                std::printf("NO-SDL %s\n", SDL_GetError());
                std::exit(3);
            }
            CreateLog(StdoutAndFileSink);
            SDLRenderDevice* device = SDLRenderDevice::CreateWindowed(width, height, DisplayFormat());
            if (device == nullptr) {
                std::printf("NO-WINDOW %s\n", SDL_GetError());
                std::exit(3);
            }
            body();
            // Flushed before the teardown, so printed FAIL lines survive a crash there.
            std::fflush(stdout);
            device->ReleaseResources();
            delete device;
            SDL_Quit();
        },
        options);
}

void ExpectCleanGLRun(const ChildResult& r) {
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // A failed GL_CHECK only prints and leaves the exit code at 0, so the text must be searched
    // too.
    EXPECT_EQ(r.out.find("FAIL"), std::string::npos) << r.out;
}
