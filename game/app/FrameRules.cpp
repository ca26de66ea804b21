#include "game/app/FrameRules.h"

#include <algorithm>

WindowSize ChooseWindowSize(int wantedWidth, int wantedHeight, int desktopWidth, int desktopHeight) {
    WindowSize size;
    if (static_cast<int64_t>(desktopWidth) * 720 < static_cast<int64_t>(desktopHeight) * 1280) {
        size.width = static_cast<int>(std::min(static_cast<float>(wantedWidth), static_cast<float>(desktopWidth)));
        size.height = static_cast<int>(static_cast<int64_t>(size.width) * 720 / 1280);
    } else {
        size.height = static_cast<int>(std::min(static_cast<float>(wantedHeight), static_cast<float>(desktopHeight)));
        size.width = static_cast<int>(static_cast<int64_t>(size.height) * 1280 / 720);
    }
    return size;
}

uint32_t FrameSleepMicroseconds(uint32_t elapsedMs) {
    float rest = std::max(0.0f, 2.0f - static_cast<float>(elapsedMs));
    return static_cast<uint32_t>(std::max(10.0f, rest * 1000.0f));
}
