#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/os/SanitizerDefaults.h"

ZINTARO_SANITIZER_DEFAULTS

int main(int argc, char** argv) {
    // Death tests re-run the binary, so threads started by earlier tests do
    // not get forked half-way.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No sound device here: SDL's dummy driver takes the mixed sound and
    // runs its callback in time, unless the environment names a driver.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
