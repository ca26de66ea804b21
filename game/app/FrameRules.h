#pragma once
// The main loop's arithmetic: the window's 16:9 size and the pause after a frame.

#include <cstdint>

struct WindowSize {
    int width;
    int height;
};

// Only one of the wanted sides is honoured: on a desktop narrower than 16:9
// the width (at most the desktop's), else the height; the other follows 16:9.
WindowSize ChooseWindowSize(int wantedWidth, int wantedHeight, int desktopWidth, int desktopHeight);

// Microseconds to sleep after a frame whose drawing took drawMicroseconds:
// 2 ms for under 1 ms (a clock that went back counts as 0), 1 ms for under
// 2 ms, else 10 us.
uint32_t FrameSleepMicroseconds(int64_t drawMicroseconds);
// Microseconds to sleep when no step was due and nothing is drawn (with
// VSync nothing else waits): until the next step, from 10 us to one step.
uint32_t IdleSleepMicroseconds(int64_t untilNextStep);
// Microseconds to sleep when the frame update had nothing to draw: until a
// frame can be due (0 when it is already), at most one step.
uint32_t FrameWaitMicroseconds(int64_t untilNextFrame);
