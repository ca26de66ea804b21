/*
 * Pure arithmetic for the main loop: one function fits a 16:9 window to the desktop, the others
 * turn a time in microseconds into a bounded sleep.
 */
#include "game/app/FrameRules.h"

#include <algorithm>

WindowSize ChooseWindowSize(int wantedWidth, int wantedHeight, int desktopWidth, int desktopHeight) {
    WindowSize size;
    // Cross-multiplied in 64 bits to compare the ratios without rounding. A 1280x1024 desktop
    // gives 921600 < 1310720, so the width decides: 1920 wanted becomes 1280x720.
    if (static_cast<int64_t>(desktopWidth) * 720 < static_cast<int64_t>(desktopHeight) * 1280) {
        size.width = static_cast<int>(std::min(static_cast<float>(wantedWidth), static_cast<float>(desktopWidth)));
        size.height = static_cast<int>(static_cast<int64_t>(size.width) * 720 / 1280);
    } else {
        size.height = static_cast<int>(std::min(static_cast<float>(wantedHeight), static_cast<float>(desktopHeight)));
        size.width = static_cast<int>(static_cast<int64_t>(size.height) * 1280 / 720);
    }
    return size;
}

uint32_t FrameSleepMicroseconds(int64_t drawMicroseconds) {
    // Signed and clamped before the subtraction: an unsigned 2 - ms of a long
    // frame would wrap into a sleep of days.
    int64_t ms = std::max<int64_t>(0, drawMicroseconds) / 1000;
    // 1500 us of drawing is 1 whole ms, leaving 1000 us; 2500 us leaves 0, raised to 10.
    int64_t rest = std::max<int64_t>(0, 2 - std::min<int64_t>(ms, 2));
    return static_cast<uint32_t>(std::max<int64_t>(10, rest * 1000));
}

uint32_t FrameWaitMicroseconds(int64_t untilNextFrame) {
    return static_cast<uint32_t>(std::min<int64_t>(16666, std::max<int64_t>(0, untilNextFrame)));
}

uint32_t IdleSleepMicroseconds(int64_t untilNextStep) {
    return static_cast<uint32_t>(std::min<int64_t>(16666, std::max<int64_t>(10, untilNextStep)));
}
