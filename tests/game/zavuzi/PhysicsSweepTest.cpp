// Scripted runs through text-map levels: the contact records, flags and
// points they give are the same every run, whatever order the level was
// built in, and equal to the stored reference.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "TextLevel.h"
#include "tests/support/TempDir.h"

namespace {

// Player 0 jumps onto a trampoline, kicks an obstacle, passes a bonk
// trigger, grinds up, along and down a rail over a fan, drops to the ground,
// bounces off a second trampoline and runs into a wall. Player 1 runs the
// same ground, bounces off its own trampoline and runs into the wall; the
// two never touch each other's beats.
const std::vector<std::string> kRampRun = {
    "                                                  ",  "                     ====                         ",
    "                    /    \\                  ##    ", "                   /      \\====             ##    ",
    "     t     o   b  /    f            u U     ##    ",  "##################    ############################",
};

std::string ReferencePath(const std::string& name) {
    return std::string(ZINTARO_SOURCE_DIR) + "/tests/game/zavuzi/reference/" + name + ".txt";
}

// The log of one run through the map in a fresh physics world.
std::string RunMap(const std::vector<std::string>& map, bool reversed, const std::vector<ScriptedRun>& runs,
                   int steps) {
    CreatePhysicsWorld();
    std::string log;
    {
        TextLevel level(map, reversed);
        log = RunThrough(level, runs, steps);
    }
    DestroyPhysicsWorld();
    return log;
}

// Compares with the stored reference; ZINTARO_WRITE_REFERENCE=1 stores the run instead.
void ExpectReference(const std::string& name, const std::string& log) {
    std::string path = ReferencePath(name);
    const char* write = std::getenv("ZINTARO_WRITE_REFERENCE");
    if (write != nullptr && std::string(write) == "1") {
        std::ofstream(path, std::ios::binary) << log;
        return;
    }
    EXPECT_EQ(log, ReadFileBytes(path)) << "the run differs from " << path << "; the run's log:\n" << log;
}

}  // namespace

TEST(PhysicsSweep, RampRunGivesTheStoredRecords) {
    const std::vector<ScriptedRun> runs = {
        {0, 1.0f, 1.0f, {7, 181}, std::string(40, '.') + std::string(20, 'k') + "."},
        {1, 1.0f, 1.0f, {198}, std::string(170, '.') + "b"},
    };
    const int steps = 250;
    std::string first = RunMap(kRampRun, false, runs, steps);
    ExpectReference("ramp_run", first);
    EXPECT_EQ(RunMap(kRampRun, false, runs, steps), first) << "a second run differs";
    EXPECT_EQ(RunMap(kRampRun, true, runs, steps), first) << "the level built in reverse differs";
}
