// Replays the inputs kept under tests/fuzz-crashes/<target>/ and every
// target's seeds through the fuzz feeders, each in a child: it must end
// normally or in a clean fatal error (exit 255), never by a signal or a
// sanitizer report.

#include <algorithm>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/FuzzTarget.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

const std::string kCrashDir = std::string(ZINTARO_SOURCE_DIR) + "/tests/fuzz-crashes";

// Names in dir (not "." and ".."), sorted; directories or files only.
std::vector<std::string> List(const std::string& dir, bool directories) {
    std::vector<std::string> names;
    DIR* stream = opendir(dir.c_str());
    if (stream == nullptr) return names;
    while (dirent* entry = readdir(stream)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info;
        if (stat((dir + "/" + name).c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode) == directories) names.push_back(name);
    }
    closedir(stream);
    std::sort(names.begin(), names.end());
    return names;
}

// Feeds bytes through the target in a child; empty when it ended cleanly,
// else what went wrong.
std::string Replay(const FuzzTarget& target, const std::string& bytes) {
    TempDir work;
    ChildOptions options;
    options.timeoutSeconds = 30;
    ChildResult result = RunInChild(
        [&] {
            SetFuzzWorkDir(work.Path());
            FeedFuzzInput(target, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        },
        options);
    if (result.timedOut) return "timed out";
    if (result.signaled) return "signal " + std::to_string(result.signalNumber) + "\n" + result.err;
    if (!result.exited || (result.exitCode != 0 && result.exitCode != 255))
        return "exit code " + std::to_string(result.exitCode) + "\n" + result.err;
    return "";
}

TEST(FuzzCrashes, EveryFolderNamesATarget) {
    for (const std::string& folder : List(kCrashDir, true))
        EXPECT_NE(FindFuzzTarget(folder), nullptr) << "tests/fuzz-crashes/" << folder << " names no fuzz target";
}

TEST(FuzzCrashes, KeptInputsEndCleanly) {
    for (const std::string& folder : List(kCrashDir, true)) {
        const FuzzTarget* target = FindFuzzTarget(folder);
        if (target == nullptr) continue;
        for (const std::string& file : List(kCrashDir + "/" + folder, false)) {
            const std::string path = kCrashDir + "/" + folder + "/" + file;
            EXPECT_EQ(Replay(*target, ReadFileBytes(path)), "") << path;
        }
    }
}

TEST(FuzzSeeds, EveryTargetReadsItsSeedsWithoutAFatalError) {
    ASSERT_FALSE(FuzzTargets().empty());
    for (const FuzzTarget& target : FuzzTargets()) {
        std::vector<FuzzSeed> seeds;
        target.seeds(seeds);
        EXPECT_FALSE(seeds.empty()) << target.name;
        for (const FuzzSeed& seed : seeds) {
            TempDir work;
            ChildResult result = RunInChild([&] {
                SetFuzzWorkDir(work.Path());
                // Seeds are sound files: none may end in a fatal error.
                FeedFuzzInput(target, reinterpret_cast<const uint8_t*>(seed.bytes.data()), seed.bytes.size());
                if (CaughtFatalErrors() != 0) _exit(3);
            });
            EXPECT_TRUE(result.exited && result.exitCode == 0)
                << target.name << "/" << seed.name << ": exit " << result.exitCode << " signal " << result.signalNumber
                << "\n"
                << result.err;
        }
    }
}

}  // namespace
