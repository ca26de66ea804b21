// The world-3 boss fought in the harness: its fight from the intro to the
// defeat as the level's beats drive it, the hit test that its follow and
// fire states share, its restarts with and without a checkpoint, what Setup
// and Finish leave, and the fixed values its beats read.

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "game/bosses/CyberBoss.h"
#include "game/bosses/CyberBossStates.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/bossharness/CyberBossKind.h"
#include "tests/game/bosses/harness/BossHarnessFixture.h"

namespace {

// 4 units a beat at 160 BPM.
constexpr float kSpeed = 4.0f * 160.0f / 60.0f;
constexpr float kStepTravel = kSpeed / 60.0f;
// At 160 BPM: a beat is 22.5 steps.
constexpr int kStepsPerTwoBeats = 45;
constexpr int kStepsPerBar = 90;

std::string LineOf(const std::string& trace, int step) {
    std::string head = std::to_string(step) + " state";
    size_t at = trace.compare(0, head.size(), head) == 0 ? 0 : trace.find("\n" + head);
    if (at == std::string::npos) return "";
    if (at > 0) ++at;
    return trace.substr(at, trace.find('\n', at) - at);
}

std::string Sound(int soundId, float volume, char timing) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d@%.3f%c", SoundIdToEvent(soundId), volume, timing);
    return text;
}

void ExpectAt(const Vector4& p, float x, float y, float z, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-3f) << what;
    EXPECT_NEAR(p.y, y, 1e-3f) << what;
    EXPECT_NEAR(p.z, z, 1e-3f) << what;
}

int MusicLevel() { return GetSoundManager()->GetMusicLevel(); }

int LastSetOf(BossHarness& harness, int body) {
    int set = -1;
    for (const auto& played : harness.GetServices().GetSetsPlayed())
        if (played.first == body) set = played.second;
    return set;
}

// What the machine and the rider were at after each step of a run.
struct CyberStep {
    int stateId = 0;
    Vector4 position;
    float runnerX = 0.0f;
    float volume = 0.0f;
    bool riderHit = false;
    bool riderDefeated = false;
};

// Runs script for steps steps, one at a time, keeping every step's trace line
// and record.
std::vector<CyberStep> RunRecorded(BossHarness& harness, const std::string& text, int steps, std::string* trace) {
    BossScript script;
    std::string error;
    EXPECT_TRUE(script.Parse(text, &error)) << error;
    CyberBoss& boss = harness.GetBossAs<CyberBoss>();
    std::vector<CyberStep> record;
    for (int i = 0; i < steps; ++i) {
        EXPECT_TRUE(harness.Run(script, 1, trace, &error)) << error;
        CyberStep s;
        s.stateId = boss.GetStateId();
        s.position = boss.position;
        s.runnerX = harness.GetRunner().x;
        s.volume = boss.GetLoop().GetVolume();
        s.riderHit = boss.rider.hit;
        s.riderDefeated = boss.rider.defeated;
        record.push_back(s);
    }
    return record;
}

}  // namespace

TEST_F(BossHarnessTest, TheCyberFightRunsFromTheIntroToTheDefeatAsItsBeatsDriveIt) {
    BossHarness harness(kCyberBossKind);
    CyberBoss& boss = harness.GetBossAs<CyberBoss>();
    // The tube effect starts on the machine as the intro begins.
    ExpectAt(harness.GetServices().GetEffect(kCyberTubeEffect).position, 30.5f, 73.0f, 6.0f, "tube at Setup");

    std::string trace;
    const std::vector<CyberStep> s =
        RunRecorded(harness, kCyberBossKind.defeatScript, kCyberBossKind.defeatSteps, &trace);

    struct Expect {
        int step;
        const char* text;
    };
    const Expect expects[] = {
        // The intro at its fixed start, its set replaced by Setup's; the rider
        // hidden behind it, its set too replaced.
        {0, "0 state 3 phase 3 music 1 runner 0.178 | 38.500 68.000 0.000 | 38.500 68.000 -128.000"},
        {0,
         "play body 0 set 400; reset effect 0; stop effect 2; stop effect 3; play body 0 set 401; load body 1; "
         "play body 1 set 409; play body 1 set 407"},
        {629, "629 state 3 phase 3 music 1 runner 112.000 | 38.500 68.000 0.000"},
        // The entry, 2 bars still at x 38.5; then home with the music level 2.
        {630, "630 state 7 phase 3 music 1 runner 112.178 | 38.500 68.000 0.000"},
        {811, "811 state 7 phase 3 music 2 runner 144.356 | 151.034 68.000 0.000"},
        // Firing: the shot effect, the sound on the beat; 0.375 s.
        {901, "901 state 8 phase 3 music 2"},
        {901, "play body 0 set 402; reset effect 1"},
        {923, "923 state 8"},
        {924, "924 state 7 phase 3 music 2"},
        {924, "play body 0 set 401"},
        // A hit in the middle of a firing, then the second and the third.
        {1011, "1011 state 9 phase 2 music 3"},
        {1011, "play body 0 set 403; reset effect 2; rumble 0 0.400 0.375"},
        {1035, "1035 state 7 phase 2 music 3 runner 184.179 | 190.857 68.000 0.000"},
        {1201, "1201 state 9 phase 1 music 4"},
        {1201, "play body 0 set 403; reset effect 3; rumble 0 0.400 0.375"},
        {1401, "1401 state 10 phase 0 music 5"},
        {1401, "play body 0 set 406; stop effect 2; stop effect 3; reset effect 4; rumble 0 0.800 0.750"},
    };
    for (const Expect& e : expects) {
        std::string line = LineOf(trace, e.step);
        EXPECT_NE(line.find(e.text), std::string::npos) << "step " << e.step << ": " << line;
    }
    EXPECT_NE(LineOf(trace, 901).find("sounds " + Sound(15, 0.5f, 'b')), std::string::npos) << LineOf(trace, 901);
    // 39 to 42 by the random source: the harness's seed draws 3 for both hits.
    for (int step : {1011, 1201})
        EXPECT_NE(LineOf(trace, step).find("sounds " + Sound(39 + 3, 0.5f, 'n')), std::string::npos) << step;
    EXPECT_NE(LineOf(trace, 1401).find("sounds " + Sound(223, 0.1875f, 'n')), std::string::npos);
    EXPECT_EQ(harness.GetServices().GetRumbles(), 3);

    // Silent through the intro; faded in over the entry to the full level volume.
    for (int i = 0; i < 630; ++i) ASSERT_EQ(s[i].volume, 0.0f) << i;
    EXPECT_GT(s[631].volume, 0.0f);
    EXPECT_LT(s[720].volume, 0.5f);
    EXPECT_NEAR(s[811].volume, 0.5f, 1e-6f);

    // Keeping pace: home, then the follow's first move in the same step.
    for (int i = 811; i < 1011; ++i) ASSERT_NEAR(s[i].position.x - s[i].runnerX, 6.5f + kStepTravel, 2e-3f) << i;
    EXPECT_EQ(s[924].stateId, kCyberFollow);

    // The stagger at 0.9 of the pace for 0.375 s, the catch-up at 1.1 until home.
    EXPECT_NEAR(s[1020].position.x - s[1019].position.x, 0.9f * kStepTravel, 1e-3f);
    EXPECT_NEAR(s[1034].position.x - s[1033].position.x, 1.1f * kStepTravel, 1e-3f);
    EXPECT_LT(std::fabs(s[1034].position.x - s[1034].runnerX - 6.5f), 0.1777778f) << "home when it hands over";

    // The rider is told of each hit, and of the last as the defeat.
    EXPECT_FALSE(s[1009].riderHit);
    EXPECT_TRUE(s[1010].riderHit);
    EXPECT_FALSE(s[1399].riderDefeated);
    EXPECT_TRUE(s[1400].riderDefeated);

    // The defeat: the pace lost over two beats, 8 x (1 - 2 / pi) units on, then still.
    const int defeat = 1401;
    const int still = defeat + kStepsPerTwoBeats;
    EXPECT_GT(s[still - 2].position.x, s[still - 8].position.x);
    for (int i = still; i < kCyberBossKind.defeatSteps; ++i) ASSERT_EQ(s[i].position.x, s[still].position.x) << i;
    EXPECT_NEAR(s[still].position.x - s[defeat - 1].position.x, 8.0f * (1.0f - 2.0f / 3.14159265f), 0.1f);
    EXPECT_LT(s[1499].volume, s[1400].volume) << "the loop fades out";
    EXPECT_EQ(boss.phase, 0);
}

TEST_F(BossHarnessTest, TheCyberHitTestTakesAHitFirstThenAFiringUnlessFiring) {
    BossHarness harness(kCyberBossKind);
    CyberBoss& boss = harness.GetBossAs<CyberBoss>();
    struct Case {
        const char* what;
        int stateId;
        int32_t phase;
        bool struck, fireCue;
        const char* next;  // "hit", "defeat", "fire" or "none"
        int32_t phaseAfter;
        int music;  // -1: unchanged
        bool riderHit, riderDefeated, fireCueAfter;
    };
    const Case cases[] = {
        {"first hit", kCyberFollow, 3, true, false, "hit", 2, 3, true, false, false},
        {"second hit", kCyberFollow, 2, true, false, "hit", 1, 4, true, false, false},
        {"last hit", kCyberFollow, 1, true, false, "defeat", 0, 5, false, true, false},
        {"a hit while firing, with a cue", kCyberFiring, 3, true, true, "hit", 2, 3, true, false, true},
        {"a cue", kCyberFollow, 3, false, true, "fire", 3, -1, false, false, true},
        {"a cue while firing", kCyberFiring, 3, false, true, "none", 3, -1, false, false, true},
        {"nothing", kCyberFollow, 2, false, false, "none", 2, -1, false, false, false},
    };
    for (const Case& c : cases) {
        GetSoundManager()->SetMusicLevel(2);
        boss.SetStateId(c.stateId);
        boss.phase = c.phase;
        boss.struck = c.struck;
        boss.fireCue = c.fireCue;
        boss.rider.hit = false;
        boss.rider.defeated = false;
        std::unique_ptr<StateMachineState> next(boss.CheckHitOrFire());
        const char* kind = next == nullptr                                              ? "none"
                           : dynamic_cast<CyberBossHitState*>(next.get()) != nullptr    ? "hit"
                           : dynamic_cast<CyberBossDefeatState*>(next.get()) != nullptr ? "defeat"
                           : dynamic_cast<CyberBossFireState*>(next.get()) != nullptr   ? "fire"
                                                                                        : "other";
        EXPECT_STREQ(kind, c.next) << c.what;
        EXPECT_EQ(boss.phase, c.phaseAfter) << c.what;
        EXPECT_EQ(MusicLevel(), c.music < 0 ? 2 : c.music) << c.what;
        EXPECT_EQ(boss.rider.hit, c.riderHit) << c.what;
        EXPECT_EQ(boss.rider.defeated, c.riderDefeated) << c.what;
        EXPECT_EQ(boss.fireCue, c.fireCueAfter) << c.what << ": only the firing's Enter clears it";
    }
}

TEST_F(BossHarnessTest, CyberCuesThatArriveOutOfTurnWaitForTheStatesThatTakeThem) {
    {
        // A cue during a firing: the next firing after exactly one follow step.
        BossHarness harness(kCyberBossKind);
        std::string trace = RunScript(harness, "900 set fireCue 1\n905 set fireCue 1\n", 960);
        EXPECT_NE(LineOf(trace, 923).find("923 state 8"), std::string::npos) << LineOf(trace, 923);
        EXPECT_NE(LineOf(trace, 924).find("924 state 7"), std::string::npos) << LineOf(trace, 924);
        EXPECT_NE(LineOf(trace, 925).find("925 state 8"), std::string::npos) << LineOf(trace, 925);
        EXPECT_NE(LineOf(trace, 925).find("sounds " + Sound(15, 0.5f, 'b')), std::string::npos);
        EXPECT_NE(LineOf(trace, 948).find("948 state 7"), std::string::npos) << LineOf(trace, 948);
    }
    {
        // A hit in the intro waits through the intro and the entry; one in
        // the hit state waits until the machine is home and following again.
        BossHarness harness(kCyberBossKind);
        CyberBoss& boss = harness.GetBossAs<CyberBoss>();
        std::string trace = RunScript(harness, "300 set struck 1\n", 811);
        EXPECT_TRUE(boss.struck);
        EXPECT_EQ(boss.phase, 3);
        trace = RunScript(harness, "", 1);
        EXPECT_NE(trace.find("811 state 7 phase 2 music 3"), std::string::npos) << trace;
        trace = RunScript(harness, "", 1);
        EXPECT_NE(trace.find("812 state 9 phase 2"), std::string::npos) << trace;
        trace = RunScript(harness, "820 set struck 1\n", 40);
        EXPECT_EQ(boss.phase, 1);
        // Counted off only once the machine follows again.
        const size_t follow = trace.find("state 7 phase 1");
        ASSERT_NE(follow, std::string::npos) << trace;
        const std::string staggered = trace.substr(0, follow);
        EXPECT_NE(staggered.find("state 9 phase 2"), std::string::npos) << staggered;
        EXPECT_EQ(staggered.find("phase 1"), std::string::npos) << staggered;
        EXPECT_GT(trace.find("state 9 phase 1"), follow);
    }
}

TEST_F(BossHarnessTest, ACyberRestartGlidesInAfterItsLeadInAndEndsOnTheSecondBarLineAhead) {
    struct Case {
        const char* what;
        bool checkpoint;
    };
    for (const Case& c : {Case{"without a checkpoint", false}, Case{"with a checkpoint", true}}) {
        BossHarness harness(kCyberBossKind);
        CyberBoss& boss = harness.GetBossAs<CyberBoss>();
        std::string script = "900 set fireCue 1\n1010 set struck 1\n";
        if (c.checkpoint) script += "1050 checkpoint\n";
        RunScript(harness, script, 1100);
        const float checkpointX = harness.GetRunner().checkpointX;
        if (c.checkpoint) {
            ASSERT_NEAR(checkpointX, 1050 * kStepTravel, 0.01f);
        }
        const Vector4 before = boss.position;

        // Bonked: the machine restarts and holds while the runner is down.
        std::string trace = RunScript(harness, "1100 restart\n1100 hit\n", 1);
        EXPECT_NE(trace.find("1100 state 11 phase " + std::string(c.checkpoint ? "2 music 3" : "3 music 1")),
                  std::string::npos)
            << c.what << ": " << trace;
        EXPECT_NE(trace.find("play body 0 set 404; play body 0 set 401"), std::string::npos) << trace;
        EXPECT_NE(trace.find("play body 1 set 407"), std::string::npos) << trace;
        EXPECT_EQ(boss.patternPhase, 0);
        EXPECT_EQ(boss.patternIndex, 0);

        auto* restart = dynamic_cast<CyberBossRestartState*>(boss.GetMachine().GetCurrent());
        ASSERT_NE(restart, nullptr) << c.what;
        ExpectAt(restart->GetTarget(), (c.checkpoint ? checkpointX : 0.0f) + 38.5f, 68.0f, before.z, c.what);
        // 2 beats of lead-in, still.
        const uint32_t bars = GetGameBeatClock()->GetBarCount();
        for (int i = 1; i < kStepsPerTwoBeats; ++i) {
            harness.Step(nullptr);
            ASSERT_EQ(boss.position.x, before.x) << c.what << " " << i;
        }
        // The glide's last step is the one that reaches the second bar line.
        int steps = 0;
        while (restart->GetGlide().GetRemaining() > 0.0f && steps < 2 * kStepsPerBar) {
            harness.Step(nullptr);
            ++steps;
            ASSERT_EQ(boss.GetMachine().GetCurrent(), restart);
        }
        EXPECT_EQ(GetGameBeatClock()->GetBarCount(), bars + 2) << c.what;
        harness.Step(nullptr);
        EXPECT_EQ(GetGameBeatClock()->GetBarCount(), bars + 2) << c.what << ": the bar line was this step's";
        ExpectAt(boss.position, restart->GetTarget().x, 68.0f, before.z, c.what);

        // Up again: the entry from x 38.5 without a checkpoint, the return
        // 38.5 ahead of the runner with one; home 2 bars later, on the
        // restored phase's music.
        const int release = harness.GetStep();
        std::string text = std::to_string(release) + " release\n";
        trace = RunScript(harness, text, 2);
        const float runnerX = harness.GetRunner().x;
        ExpectAt(boss.position, c.checkpoint ? runnerX + 38.5f : 38.5f, 68.0f, 0.0f, c.what);
        EXPECT_EQ(boss.GetStateId(), c.checkpoint ? kCyberRestart : kCyberFollow) << c.what;
        EXPECT_EQ(boss.velocity.x, 0.0f) << c.what;
        trace = RunScript(harness, "", 2 * kStepsPerBar + 2);
        EXPECT_EQ(boss.GetStateId(), kCyberFollow);
        EXPECT_NEAR(boss.position.x - harness.GetRunner().x, 6.5f + kStepTravel, 2e-3f) << c.what;
        EXPECT_EQ(MusicLevel(), c.checkpoint ? 3 : 2) << c.what;
        EXPECT_NEAR(boss.GetLoop().GetVolume(), 0.5f, 1e-6f) << c.what;
    }
}

TEST_F(BossHarnessTest, ACyberRestartResumesTheCheckpointsPhaseWithItsMusic) {
    struct Case {
        int32_t saved;  // -1: no checkpoint
        int32_t phase;
        int music;
    };
    const Case cases[] = {
        {-1, 3, 1},
        {3, 3, 2},  // the full phase leaves the music playing
        {2, 2, 3},
        {1, 1, 4},
    };
    for (const Case& c : cases) {
        BossHarness harness(kCyberBossKind);
        CyberBoss& boss = harness.GetBossAs<CyberBoss>();
        RunScript(harness, "", 900);
        ASSERT_EQ(MusicLevel(), 2);
        if (c.saved > 0) {
            boss.phase = c.saved;
            RunScript(harness, "900 checkpoint\n", 1);
        }
        boss.phase = 2;
        boss.fireCue = true;
        boss.rider.hit = true;
        boss.rider.defeated = true;
        boss.rider.pathIndex = 2;
        RunScript(harness, std::to_string(harness.GetStep()) + " restart\n", 1);
        EXPECT_EQ(boss.phase, c.phase) << c.saved;
        EXPECT_EQ(MusicLevel(), c.music) << c.saved;
        EXPECT_FALSE(boss.fireCue);
        EXPECT_FALSE(boss.rider.hit);
        EXPECT_FALSE(boss.rider.defeated);
        EXPECT_EQ(boss.rider.pathIndex, -1);
        EXPECT_EQ(LastSetOf(harness, CyberBossRider::kBody), CyberBossRider::kStartSet);
        if (c.saved != 1) continue;

        // Phase 1 restored: the next hit is the defeat.
        RunScript(harness, "", 2 * kStepsPerBar + 2);
        ASSERT_EQ(boss.GetStateId(), kCyberFollow);
        boss.struck = true;
        RunScript(harness, "", 2);
        EXPECT_EQ(boss.GetStateId(), kCyberDefeated);
        EXPECT_EQ(boss.phase, 0);
        EXPECT_EQ(MusicLevel(), 5);
    }
}

TEST_F(BossHarnessTest, CyberSetupAndFinishLeaveTheirOwnSetsWithEverythingPlacedBeforeTheFirstFrame) {
    BossHarnessSetup setup;
    setup.journal = true;
    BossHarness harness(kCyberBossKind, setup);
    CyberBoss& boss = harness.GetBossAs<CyberBoss>();
    RecordingBossServices& services = harness.GetServices();

    // What the Update with dt 0 at the end of Setup and Finish did, in order.
    const std::vector<std::string> placed = {
        "advance body 0",  "place body 0",    "advance body 1",  "place body 1",    "place effect 0",
        "update effect 0", "place effect 1",  "update effect 1", "place effect 2",  "update effect 2",
        "place effect 3",  "update effect 3", "place effect 4",  "update effect 4",
    };
    auto expectPlacedLast = [&](const char* what) {
        const std::vector<std::string>& journal = services.Journal();
        ASSERT_GE(journal.size(), placed.size()) << what;
        const std::vector<std::string> tail(journal.end() - static_cast<long>(placed.size()), journal.end());
        EXPECT_EQ(tail, placed) << what;
        // Every effect at the machine plus the offset it is started at,
        // also those no state has started yet.
        const Vector4 offsets[kCyberBossEffectCount] = {
            Vector4(-8.0f, 5.0f, 6.0f, 0.0f), Vector4(-0.5f, 1.0f, 0.0f, 0.0f), Vector4(2.5f, 6.0f, 0.5f, 0.0f),
            Vector4(3.0f, 6.0f, 0.5f, 0.0f), Vector4(3.0f, 5.5f, 0.0f, 0.0f)};
        for (int slot = 0; slot < kCyberBossEffectCount; ++slot)
            ExpectAt(services.GetEffect(slot).position, 38.5f + offsets[slot].x, 68.0f + offsets[slot].y,
                     offsets[slot].z, what);
    };

    EXPECT_EQ(boss.GetStateId(), kCyberIntro);
    EXPECT_EQ(boss.animSet, CyberBoss::kStartSet);
    EXPECT_EQ(LastSetOf(harness, 0), 401) << "Setup's set over the intro's";
    EXPECT_EQ(boss.rider.animSet, 407);
    EXPECT_EQ(
        services.GetResourcesLoaded(),
        (std::vector<std::string>{"Models/Characters/BossPipes.charanim",
                                  "Models/Characters/BossPipesGrubbleWick.charanim", "Effects/Beats/level5.qzefx"}));
    expectPlacedLast("after Setup");

    // Into the fight: a hit, a checkpoint, the loop playing; then Finish.
    RunScript(harness, "900 set fireCue 1\n1010 set struck 1\n1050 checkpoint\n1060 set fireCue 1\n", 1061);
    ASSERT_NE(boss.GetLoop().GetCue(), nullptr);
    boss.rider.localPosition = Vector4(1.0f, 2.0f, 3.0f, 0.0f);
    boss.laneCue = true;
    services.Journal().clear();
    boss.Finish();
    EXPECT_EQ(boss.GetStateId(), kCyberIntro);
    EXPECT_EQ(boss.animSet, CyberBoss::kIntroSet);
    EXPECT_EQ(LastSetOf(harness, 0), 400) << "the intro's set";
    EXPECT_EQ(boss.phase, 3);
    EXPECT_FALSE(boss.HasCheckpoint());
    EXPECT_EQ(boss.GetLoop().GetCue(), nullptr);
    EXPECT_EQ(boss.GetLoop().GetEnvelope().current, 0.0f);
    EXPECT_FALSE(boss.struck || boss.fireCue || boss.laneCue);
    EXPECT_FALSE(boss.rider.hit || boss.rider.defeated);
    EXPECT_EQ(boss.rider.localPosition, Vector4(0.0f, 0.0f, -128.0f, 0.0f)) << "hidden by its new intro";
    EXPECT_EQ(boss.rider.stateId, 0);
    EXPECT_EQ(boss.rider.animSet, 407);
    EXPECT_EQ(MusicLevel(), 1);
    expectPlacedLast("after Finish");

    // Abort ends both machines.
    boss.Abort();
    EXPECT_TRUE(boss.GetMachine().IsFinished());
    EXPECT_EQ(boss.GetMachine().GetCurrent(), nullptr);
    EXPECT_TRUE(boss.rider.GetMachine().IsFinished());
}

TEST_F(BossHarnessTest, TheCyberBossFixedValuesAndTheRiderTargetAreTheOnesTheBeatsAimAt) {
    const struct {
        const char* what;
        float value, expected;
    } values[] = {
        {"track height", GetCyberBossTrackHeight(), 68.0f},   {"home distance", GetCyberBossHomeDistance(), 6.5f},
        {"fire distance", GetCyberBossFireDistance(), 6.0f},  {"lane start", GetCyberBossLaneStart(), -2.0f},
        {"lane end", GetCyberBossLaneEnd(), 3.35f},           {"lane depth", GetCyberBossLaneDepth(), 7.0f},
        {"level speed", CyberBoss::LevelSpeed(), 10.666667f},
    };
    for (const auto& v : values) EXPECT_FLOAT_EQ(v.value, v.expected) << v.what;

    BossHarness harness(kCyberBossKind);
    CyberBoss& boss = harness.GetBossAs<CyberBoss>();
    const struct {
        Vector4 machine, rider;
        float x, y, z;
    } targets[] = {
        {Vector4(100.0f, 68.0f, 0.0f, 0.0f), Vector4(0.5f, 0.5f, 1.0f, 0.0f), 98.0f, 70.5f, 1.0f},
        {Vector4(-3.0f, 60.0f, 2.0f, 0.0f), Vector4(-4.0f, 8.0f, -10.0f, 0.0f), -9.5f, 70.0f, -8.0f},
    };
    for (const auto& t : targets) {
        boss.position = t.machine;
        boss.rider.localPosition = t.rider;
        Vector4 target = GetCyberBossRiderTarget(boss);
        EXPECT_FLOAT_EQ(target.x, t.x);
        EXPECT_FLOAT_EQ(target.y, t.y);
        EXPECT_FLOAT_EQ(target.z, t.z);
        EXPECT_EQ(target.w, 0.0f);
    }
    // Home follows the runner.
    RunScript(harness, "", 10);
    ExpectAt(boss.Home(), harness.GetRunner().x + 6.5f, 68.0f, 0.0f, "home");
}
