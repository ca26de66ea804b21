/*
 * Reads CLOCK_MONOTONIC_RAW as whole microseconds, so converting ticks takes a division by 1000 or
 * nothing.
 */
#include "engine/platform/os/Timer.h"

#include <ctime>

#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Log.h"

namespace {
timespec g_timerResolution;
}

void InitTimer() {
    if (clock_getres(CLOCK_MONOTONIC_RAW, &g_timerResolution) != 0) FatalError("time: could not initialize timer");
}

void ShutdownTimer() {}

int64_t GetTicks() {
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC_RAW, &now) != 0) {
        LogMessage("time: error getting high res timer");
        return 0;
    }
    // Widened before multiplying to keep the product in 64 bits; 2 s and 3500 ns give 2000003, the
    // odd 500 ns being dropped.
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

uint64_t GetTicksPerSecond() { return 1000000; }

uint64_t TicksToMilliseconds(int64_t ticks) { return static_cast<uint64_t>(ticks) / 1000; }

int64_t TicksToMicroseconds(int64_t ticks) { return ticks; }
