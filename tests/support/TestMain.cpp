#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/os/SanitizerDefaults.h"

ZINTARO_SANITIZER_DEFAULTS

namespace {
bool IsDeathTestChild(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strstr(argv[i], "internal_run_death_test") != nullptr) return true;
    return false;
}

// A death test's child runs the fixture again and ends in its fatal error
// without the destructors, so its temporary directories stay behind. Every
// directory of the run, the children's too, is made under one root that the
// run removes when it ends. Children inherit the root through TMPDIR.
std::string MakeRunRoot() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/zintaro-run-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return std::string();
    setenv("TMPDIR", pattern.c_str(), 1);
    return pattern;
}
}  // namespace

int main(int argc, char** argv) {
    // Death tests re-run the binary, so threads started by earlier tests do
    // not get forked half-way.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No sound device here: SDL's dummy driver takes the mixed sound and
    // runs its callback in time, unless the environment names a driver.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string root = IsDeathTestChild(argc, argv) ? std::string() : MakeRunRoot();
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (!root.empty()) {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
    return result;
}
