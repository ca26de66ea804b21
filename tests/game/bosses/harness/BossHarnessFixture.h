#pragma once
// The sound manager on a small data directory, for tests that run a boss
// in the harness; the journal's level-volume lines for the order tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/bossharness/BossHarness.h"
#include "tests/bossharness/BossHarnessSound.h"
#include "tests/bossharness/DrillBoss.h"
#include "tests/support/TempDir.h"

class BossHarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(StartBossHarnessSound(m_temp.Path(), &error)) << error;
    }
    void TearDown() override { StopBossHarnessSound(); }

    // Runs script text on the harness; the test fails on a bad script.
    static std::string RunScript(BossHarness& harness, const std::string& text, int steps) {
        BossScript script;
        std::string error;
        std::string trace;
        EXPECT_TRUE(script.Parse(text, &error)) << error;
        EXPECT_TRUE(harness.Run(script, steps, &trace, &error)) << error;
        return trace;
    }
    // Steps until the harness has made steps in all.
    static void StepTo(BossHarness& harness, int steps) {
        while (harness.GetStep() < steps) harness.Step(nullptr);
    }

    TempDir m_temp;
};

// The intro lasts a bar at 160 BPM: the chase starts on this step.
constexpr int kDrillChaseStep = 91;
