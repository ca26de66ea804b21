// The Sky boss fought from scripts as the level's beats would: the fight from
// Setup to the defeat with its music, sounds, rumbles and animation sets,
// the restarts and checkpoints, and the requests it passes over.

#include <cmath>

#include "game/bosses/SkyBoss.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/bossharness/SkyBossKind.h"
#include "tests/game/bosses/harness/BossHarnessFixture.h"

namespace {

std::string LineOf(const std::string& trace, int step) {
    std::string head = std::to_string(step) + " state";
    size_t at = step == 0 ? 0 : trace.find("\n" + head);
    if (at == std::string::npos) return "";
    if (step != 0) ++at;
    return trace.substr(at, trace.find('\n', at) - at);
}

std::string Sound(int32_t sound, float volume) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d@%.3f", SoundIdToEvent(sound), volume);
    return text;
}

SkyBoss& Boss(BossHarness& harness) { return harness.GetBossAs<SkyBoss>(); }

}  // namespace

TEST_F(BossHarnessTest, SkyFightsFromItsEntranceThroughShotsAndDivesToTheDefeat) {
    BossHarness harness(kSkyBossKind);
    std::string trace;
    std::string error;
    ASSERT_TRUE(harness.RunDefeat(&trace, &error)) << error;

    struct Expect {
        int step;
        const char* text;
    };
    const Expect expects[] = {
        {0, "0 state 3 phase 3 music 1"},
        {0, "load body 0; load body 1"},
        {0, "create effect 0 bossShoot; create effect 1 bossCharge; create effect 2 FireballTrail"},
        {0, "play body 0 set 100; play body 1 set 114; stop effect 2; mode 0 1"},
        {kSkyApproachStep - 1, "state 3 phase 3 music 1"},
        {kSkyApproachStep, "state 4 phase 3 music 2"},
        {kSkyApproachStep, "play body 0 set 101; play body 1 set 115; scripted 0 1"},
        {521, "state -1 phase 3"},
        {541, "state 5 phase 3"},
        {541, "play body 0 set 104; play body 1 set 118"},
        {564, "state 4 phase 3"},  // 0.375 s later, trailing again
        {581, "state 9 phase 3"},
        {581, "play body 0 set 107; play body 1 set 121"},
        {621, "state 7 phase 3"},
        {621, "play body 0 set 104"},
        {kSkyFirstDiveStep, "state 11 phase 3 music 2"},
        {kSkyFirstHitStep, "state 12 phase 2 music 3"},
        {kSkyFirstHitStep, "play body 0 set 111; play body 1 set 125; rumble 0 0.400 0.750"},
        {kSkyFirstHitStep + 46, "state 4 phase 2"},
        {kSkyFirstHitStep + 46, "play body 0 set 102; play body 1 set 116"},
        {kSkySecondHitStep, "state 12 phase 1 music 4"},
        {kSkySecondHitStep, "play body 0 set 112; play body 1 set 126"},
        {kSkyDefeatStep, "state 13 phase 0 music 5"},
        {kSkyDefeatStep,
         "play body 0 set 113; play body 1 set 127; reset effect 2; scripted 0 0; "
         "rumble 0 0.400 0.750"},
        // The first bounce lands behind the runner: full volume and the
        // landing rumble; further ones fainter with the distance ahead.
        {1566, "state 13 phase 0 music 5 runner 278.578 | 275.980 4.000"},
        {1566, "@1.000n | rumble 0 0.400 0.375"},
        {1602, "@0.513n"},
    };
    EXPECT_EQ(harness.GetServices().GetResourcesLoaded(),
              (std::vector<std::string>{"Models/Characters/Boss1.charanim", "Models/Characters/Boss1Plane.charanim",
                                        "Effects/Beats/level1.qzefx"}));
    for (const Expect& e : expects) {
        std::string line = LineOf(trace, e.step);
        EXPECT_NE(line.find(e.text), std::string::npos) << "step " << e.step << ": " << line;
    }
    const struct {
        int step;
        std::string sound;
    } sounds[] = {
        {kSkyFirstHitStep, Sound(SkyBoss::kHitSound, 0.5f)},
        {kSkySecondHitStep, Sound(SkyBoss::kHitSound, 0.5f)},
        {kSkyDefeatStep, Sound(SkyBoss::kDefeatSound, 0.35f)},
    };
    for (const auto& s : sounds)
        EXPECT_NE(LineOf(trace, s.step).find("sounds " + s.sound), std::string::npos) << LineOf(trace, s.step);

    // A lane outside 0..2 keeps the animation; the entrance's late events
    // lie past its five bars at 160 BPM, so its sound never plays.
    EXPECT_EQ(LineOf(trace, 661).find("play body"), std::string::npos) << LineOf(trace, 661);
    EXPECT_NE(LineOf(trace, 661).find("state -1"), std::string::npos);
    EXPECT_EQ(trace.find(std::to_string(SoundIdToEvent(SkyBoss::kEntranceSound)) + "@"), std::string::npos);
    // Crash sounds only from bounces within 12 units ahead of the runner.
    int crashes = 0;
    for (int step = kSkyDefeatStep; step < kSkyBossKind.defeatSteps; ++step) {
        std::string line = LineOf(trace, step);
        for (int crash = SkyBoss::kCrashSound; crash < SkyBoss::kCrashSound + 4; ++crash)
            if (line.find(" " + std::to_string(SoundIdToEvent(crash)) + "@") != std::string::npos) ++crashes;
    }
    EXPECT_EQ(crashes, 5);
}

TEST_F(BossHarnessTest, SkyLoopFadesWithTheFight) {
    BossHarness harness(kSkyBossKind);
    BossScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(kSkyBossKind.defeatScript, &error)) << error;
    struct Expect {
        int step;      // after this many steps
        float target;  // of the envelope
        float current;
    };
    const Expect expects[] = {
        {1, 0.2f, -1.0f},    // faded in quietly on the entrance's first step
        {200, 0.2f, 0.2f},   //
        {300, 1.0f, -1.0f},  // from step 270 up for the flight past
        {360, 1.0f, 0.6f},   // half way
        {kSkyApproachStep + 1, 0.75f, -1.0f},
        {kSkyFirstDiveStep + 1, 1.25f, -1.0f},
        {kSkyFirstHitStep + 1, 0.2f, -1.0f},
        {kSkyFirstHitStep + 46, 0.75f, -1.0f},  // restored on the hit's 46th step
        {kSkyDefeatStep + 1, 0.0f, -1.0f},
        {kSkyDefeatStep + 200, 0.0f, 0.0f},
    };
    for (const Expect& e : expects) {
        ASSERT_TRUE(harness.Run(script, e.step - harness.GetStep(), nullptr, &error)) << error;
        const BossEnvelope& envelope = Boss(harness).GetLoop().GetEnvelope();
        EXPECT_EQ(envelope.to, e.target) << "step " << e.step;
        if (e.current >= 0.0f) {
            EXPECT_NEAR(envelope.current, e.current, 1e-5f) << "step " << e.step;
        }
        // The cue plays at the level volume of key 104 (0.5 here) times the envelope.
        EXPECT_NEAR(Boss(harness).GetLoop().GetVolume(), 0.5f * envelope.current, 1e-6f) << "step " << e.step;
    }
}

TEST_F(BossHarnessTest, SkyRestartSwoopsPastTheRunnerToTheBarLineThenApproaches) {
    BossHarness harness(kSkyBossKind);
    SkyBoss& boss = Boss(harness);
    // Trailing, then a bonk and a restart into the runner's run-in.
    RunScript(harness, "600 hit\n620 restart\n620 move 0\n", 621);
    EXPECT_EQ(boss.GetStateId(), kSkyTrailing);
    EXPECT_EQ(boss.phase, 3);
    EXPECT_EQ(GetSoundManager()->GetMusicLevel(), 2);
    EXPECT_EQ(boss.GetLoop().GetEnvelope().to, 0.2f);

    // The swoop ends on a bar line, its far end 164 behind the runner.
    const BeatClock* clock = GetGameBeatClock();
    int arrived = -1;
    for (int step = 621; step < 1000 && arrived < 0; ++step) {
        harness.Step(nullptr);
        if (std::fabs(boss.position.x - (harness.GetRunner().x - 164.0f)) < 1e-3f) arrived = step;
    }
    ASSERT_GT(arrived, 621 + 60) << "the swoop lasts more than a bar";
    // Within the step the countdown's rounding adds.
    EXPECT_LT(clock->GetElapsedTime() - clock->GetLastBarTime(), 2.0f * kBossHarnessStep);
    EXPECT_NEAR(boss.position.y, 16.0f, 1e-5f);
    EXPECT_NEAR(boss.position.z, 96.0f, 1e-5f);
    EXPECT_EQ(boss.planePosition, boss.position);
    // It stays there until the runner runs, then approaches from 21 behind.
    StepTo(harness, arrived + 30);
    EXPECT_NEAR(boss.position.x, harness.GetRunner().x - 164.0f, 1e-3f);
    RunScript(harness, std::to_string(harness.GetStep()) + " move 2\n", 2);
    EXPECT_EQ(boss.GetStateId(), kSkyTrailing);
    EXPECT_EQ(boss.rotation, Quaternion());
    EXPECT_NEAR(boss.position.x, harness.GetRunner().x - 14.0f * (1.0f + 0.5f * (0.75f - kBossHarnessStep) / 0.75f),
                1e-3f);
    EXPECT_EQ(boss.position.y, SkyBoss::kCruiseHeight);
}

TEST_F(BossHarnessTest, SkyRestartResumesTheCheckpointsPhaseWithItsMusic) {
    struct Case {
        int32_t phase;  // at the checkpoint
        int music;      // after the restart; 4 was playing before it
        int stateId;    // once trailing resumes
        int32_t set;    // the body's set then
    } const cases[] = {
        {3, 4, kSkyTrailing, 101},  // the full phase leaves the music as it was
        {2, 3, kSkyTrailing, 102},
        {1, 4, kSkyTrailing, 103},
        {0, 4, kSkyDefeated, 113},  // the defeat comes back
    };
    for (const Case& c : cases) {
        BossHarness harness(kSkyBossKind);
        SkyBoss& boss = Boss(harness);
        RunScript(harness, "600 set phase " + std::to_string(c.phase) + "\n601 checkpoint\n650 hit\n", 660);
        GetSoundManager()->SetMusicLevel(4);
        RunScript(harness, "660 restart\n660 move 0\n", 1);
        EXPECT_EQ(boss.phase, c.phase) << c.phase;
        EXPECT_EQ(GetSoundManager()->GetMusicLevel(), c.music) << c.phase;
        RunScript(harness, "700 move 2\n", 100);
        EXPECT_EQ(boss.GetStateId(), c.stateId) << c.phase;
        EXPECT_EQ(boss.animSet, c.set) << c.phase;
        EXPECT_EQ(harness.GetServices().GetSetsPlayed().back(), std::make_pair(1, c.set + 14)) << c.phase;
    }

    // Without a checkpoint: the full phase and the music of the first phase.
    BossHarness harness(kSkyBossKind);
    RunScript(harness, "600 set phase 1\n650 hit\n660 restart\n660 move 0\n", 661);
    EXPECT_EQ(Boss(harness).phase, 3);
    EXPECT_EQ(GetSoundManager()->GetMusicLevel(), 2);
    // The level's restart from its beginning: the entrance again, no checkpoint.
    RunScript(harness, "700 checkpoint\n710 finish\n", 60);
    EXPECT_EQ(Boss(harness).GetStateId(), kSkyEntrance);
    EXPECT_FALSE(Boss(harness).HasCheckpoint());
    EXPECT_EQ(Boss(harness).phase, 3);
}

TEST_F(BossHarnessTest, SkyPassesOverADiveAskedForWhileDivingOrHit) {
    struct Case {
        const char* what;
        const char* script;
        int until;
        int stateId;
    } const cases[] = {
        // While diving, a second dive request is passed over: the shot
        // request ends the dive, which drops the dive request.
        {"diving",
         "700 set velocity 20 0\n700 set diveRequested 1\n720 set diveRequested 1\n"
         "730 set shotReadyRequested 1\n",
         800, kSkyWaitingForShot},
        // A request made during the hit is dropped when the hit ends.
        {"hit", "700 set velocity 20 0\n700 set diveRequested 1\n710 set struck 1\n760 set diveRequested 1\n", 1100,
         kSkyTrailing},
    };
    for (const Case& c : cases) {
        BossHarness harness(kSkyBossKind);
        RunScript(harness, c.script, c.until);
        EXPECT_EQ(Boss(harness).GetStateId(), c.stateId) << c.what;
        EXPECT_FALSE(Boss(harness).diveRequested) << c.what;
    }
}

TEST_F(BossHarnessTest, SkyTrailBurnsOnlyOnTheDefeatedBossAndStartsOverWhenItEnds) {
    BossHarness harness(kSkyBossKind);
    BossScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(kSkyBossKind.defeatScript, &error)) << error;
    ASSERT_TRUE(harness.Run(script, kSkyDefeatStep, nullptr, &error)) << error;
    const RecordingBossServices::EffectRecord& trail = harness.GetServices().GetEffect(kSkyTrailEffect);
    EXPECT_EQ(trail.placed, 0);
    EXPECT_EQ(trail.updated, 0);
    EXPECT_EQ(trail.reset, 0);
    // The other two follow the body from the start, the charge's offset zero.
    EXPECT_EQ(harness.GetServices().GetEffect(kSkyShootEffect).updated, kSkyDefeatStep);
    EXPECT_EQ(harness.GetServices().GetEffect(kSkyChargeEffect).position, Boss(harness).position);
    EXPECT_EQ(harness.GetServices().GetEffect(kSkyShootEffect).position, Boss(harness).position) << "not aimed yet";
    // The shot beat aims: the offset to its catch point, half a unit up, and the shot starts over.
    const Vector4 body = Boss(harness).position;
    Boss(harness).AimShot(Vector4(body.x + 3.0f, body.y - 1.0f, body.z + 2.0f, 7.0f));
    EXPECT_EQ(Boss(harness).shootOffset, Vector4(3.0f, -0.5f, 2.0f, 0.0f));
    EXPECT_EQ(harness.GetServices().GetEffect(kSkyShootEffect).reset, 1);

    ASSERT_TRUE(harness.Run(script, 30, nullptr, &error)) << error;
    EXPECT_EQ(trail.updated, 30);
    EXPECT_EQ(trail.reset, 1) << "at the defeat";
    // Each time it has played out it starts over, in the step that finds it so.
    for (int round = 0; round < 3; ++round) {
        harness.GetServices().SetEffectFinished(kSkyTrailEffect, true);
        ASSERT_TRUE(harness.Run(script, 10, nullptr, &error)) << error;
    }
    EXPECT_EQ(trail.updated, 60);
    EXPECT_EQ(trail.reset, 1 + 3);
    Vector4 at = Boss(harness).position;
    EXPECT_EQ(trail.position, Vector4(at.x - 2.0f, at.y + 1.5f, at.z, 0.0f));
}
