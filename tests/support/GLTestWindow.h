#pragma once
// Runs test code against a real GL context: a child process opens a small
// SDL window on the X display (Mesa's software renderer) through the game's
// own SDLRenderDevice, which becomes CurrentRenderDevice. Checks in the child print
// "FAIL" lines; the parent expects a clean exit without them.

#include <cstdio>
#include <functional>
#include <string>

#include "tests/support/ChildProcess.h"

constexpr int kGLTestWindowSize = 64;

// The child's result; exit code 3 when no window could be opened.
ChildResult RunWithGL(const std::function<void()>& body);
// The same in a window of that size.
ChildResult RunWithGL(const std::function<void()>& body, int width, int height);
// The same with its own limit on the child's time (60 s above).
ChildResult RunWithGL(const std::function<void()>& body, int width, int height, int timeoutSeconds);

// The test is skipped without an X display.
bool HaveDisplay();

// Exit code 0 and no "FAIL" line.
void ExpectCleanGLRun(const ChildResult& r);

#define GL_CHECK(condition)                                                                \
    do {                                                                                   \
        if (!(condition)) std::printf("FAIL %s:%d: %s\n", __FILE__, __LINE__, #condition); \
    } while (0)

#define GL_CHECK_EQ(actual, expected)                                                                         \
    do {                                                                                                      \
        long long a_ = static_cast<long long>(actual);                                                        \
        long long e_ = static_cast<long long>(expected);                                                      \
        if (a_ != e_) std::printf("FAIL %s:%d: %s is %lld, not %lld\n", __FILE__, __LINE__, #actual, a_, e_); \
    } while (0)
