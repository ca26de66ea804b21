// The harness itself: every boss's defeat script, replayed, gives the same
// trace; the trace shows what a step did; bad scripts are refused with the
// line at fault.

#include "game/sound/SoundId.h"
#include "tests/game/bosses/harness/BossHarnessFixture.h"

namespace {

// Finds the trace line of one step, or gives an empty string if there is none. The line break
// before the number keeps step 20 from matching 120, and the word after it keeps step 12 from
// matching 120.
std::string LineOfStep(const std::string& trace, int step) {
    std::string head = std::to_string(step) + " state";
    // The trace's first line has no line break before it, so step 0 is looked for at the very
    // start instead.
    size_t at = trace.rfind("\n" + head, std::string::npos);
    if (step == 0 && trace.compare(0, head.size(), head) == 0)
        at = 0;
    else if (at != std::string::npos)
        ++at;
    if (at == std::string::npos) return "";
    return trace.substr(at, trace.find('\n', at) - at);
}

}  // namespace

TEST_F(BossHarnessTest, EveryBossIsDefeatedByItsScriptWithTheSameTraceEachTime) {
    // The list of kinds ends with a null pointer.
    for (const BossHarnessKind* const* kind = GetBossHarnessKinds(); *kind != nullptr; ++kind) {
        std::string traces[2];
        for (std::string& trace : traces) {
            // A new harness for each run, so that nothing left from the first can make the second
            // trace differ or agree.
            BossHarness harness(**kind);
            std::string error;
            ASSERT_TRUE(harness.RunDefeat(&trace, &error)) << (*kind)->name << ": " << error;
            EXPECT_EQ((*kind)->phase(harness.GetBoss()), 0) << (*kind)->name << " is not defeated";
        }
        EXPECT_EQ(traces[0], traces[1]) << (*kind)->name;
        // The trace holds one line per step, so its line breaks count the steps that were made.
        EXPECT_EQ(std::count(traces[0].begin(), traces[0].end(), '\n'), (*kind)->defeatSteps) << (*kind)->name;
    }
}

TEST_F(BossHarnessTest, TheTraceShowsStateMusicSoundsAndTheRecordedFeedback) {
    BossHarness harness(kDrillBossKind);
    std::string trace;
    std::string error;
    ASSERT_TRUE(harness.RunDefeat(&trace, &error)) << error;

    const std::string hitSound = std::to_string(SoundIdToEvent(DrillBoss::kHitSound)) + "@0.500n";
    struct Expect {
        int step;
        const char* text;
    };
    // Each text is looked for as a part of its step's line, so a step can have several rows. The
    // hit at step 120 lowers the phase from 3 to 2 at once, while the state changes one step
    // later, at 121.
    const Expect expects[] = {
        {0, "0 state 1 phase 3 music 1 runner 0.178"},
        {kDrillChaseStep, "state 2 phase 3"},
        {kDrillChaseStep, "scripted 0 0; play body 0 set 13"},
        {120, "state 2 phase 2 music 2"},
        {120, "rumble 0 0.500 0.250; shake 0 0.400 0.500"},
        {121, "state 3 phase 2"},
        {121, "play body 0 set 20; reset effect 0"},
        {196, "spawn 0 DrillShot 42.022 1.000 1"},  // two beats into the second chase
        {300, "runner 53.333 hit"},
        {330, "state 5 phase 2 music 2 runner 35.733"},
        {420, "state 2 phase 0 music 4"},
        {421, "state 4 phase 0 music 4"},
        {421, "play body 0 set -1; stop effect 1"},
    };
    for (const Expect& e : expects) {
        std::string line = LineOfStep(trace, e.step);
        EXPECT_NE(line.find(e.text), std::string::npos) << "step " << e.step << ": " << line;
    }
    // Checked outside the table because this text is built at run time from the sound's event
    // index.
    EXPECT_NE(LineOfStep(trace, 120).find("sounds " + hitSound), std::string::npos) << LineOfStep(trace, 120);
}

TEST_F(BossHarnessTest, ABadScriptOrActionIsRefusedWithItsLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case parseCases[] = {
        {"x hit", "line 1: bad step \"x\""},
        {"-3 hit", "line 1: bad step \"-3\""},
        {"# only a comment\n5", "line 2: no action"},
        {"5 jump", "line 1: unknown action \"jump\""},
        {"5 set", "line 1: set names no field"},
        {"5 set struck", "line 1: set needs a value"},
        {"5 set struck yes", "line 1: bad number \"yes\""},
        {"5 hit 3", "line 1: hit takes no value"},
        {"5 move", "line 1: move needs a value"},
        {"10 hit\n5 release", "line 2: step 5 comes before the line above"},
    };
    for (const Case& c : parseCases) {
        BossScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }

    // These are well formed, so Parse has to accept them. Apply refuses them, because the field
    // names and the number of values depend on the boss.
    const Case applyCases[] = {
        {"0 set wings 1", "line 1: drill has no field wings"},
        {"0 set struck 1 1", "line 1: field struck takes 1 values"},
        {"0 set position 1 2 3 4 5", "line 1: field position takes 1 to 4 values"},
    };
    BossHarness harness(kDrillBossKind);
    for (const Case& c : applyCases) {
        BossScript script;
        std::string error;
        ASSERT_TRUE(script.Parse(c.text, &error)) << error;
        EXPECT_FALSE(harness.Apply(script.actions[0], &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST_F(BossHarnessTest, ScriptWritesReachTheBossesFields) {
    BossHarness harness(kDrillBossKind);
    DrillBoss& boss = harness.GetBossAs<DrillBoss>();
    // All three actions share step 0, so a single step carries them out. Two values for the
    // position set x and y, and z is still 0.
    RunScript(harness, "0 set position 4 5\n0 set phase 2\n0 move 6\n", 1);
    EXPECT_EQ(boss.position.x, 4.0f);
    EXPECT_EQ(boss.position.y, 5.0f);
    EXPECT_EQ(boss.position.z, 0.0f);
    EXPECT_EQ(boss.phase, 2);
    EXPECT_EQ(harness.GetRunner().GetMoveState(), 6);
}
