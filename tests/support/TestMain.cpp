#include <gtest/gtest.h>

#include "engine/platform/os/SanitizerDefaults.h"

ZINTARO_SANITIZER_DEFAULTS

int main(int argc, char** argv) {
    // Death tests re-run the binary, so threads started by earlier tests do
    // not get forked half-way.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
