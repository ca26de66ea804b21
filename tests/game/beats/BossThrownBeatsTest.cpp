// The boss-thrown obstacles against stand-in bosses and runner: the Sky
// boss's shot signals by speed and height, the Waters obstacles' spawn,
// hold, depth and splash, the Super-Nature throw's arc, and the obstacle
// rules kept without the beat's own boss.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/beats/BossThrownBeats.h"
#include "game/sound/SoundId.h"
#include "tests/game/beats/BossBeatTestKit.h"

namespace {

using BossThrownBeats = BossBeatTest;

}  // namespace

// The boss flies at the run speed from x 10; the shot flies after it from x -10.
TEST_F(BossThrownBeats, Type61TellsTheSkyBossItsLaneAndVariantAndOnlyAFastShotIsAnnounced) {
    // The boss stands at y 4 in this table. The shot at y 3 must give variant 1 and the one at y 5
    // variant 0, while the lane rises with speed: 20 gives 0, 25 gives 1 and 30 gives 2. A row has
    // either an announcement or a sound, not both.
    struct Case {
        float speed, y;
        int32_t lane, variant;
        bool announced;
        SoundId sound;  // -1: none
        int key;
    } const cases[] = {
        {30.0f, 3.0f, 2, 1, true, -1, 0},
        {30.0f, 5.0f, 2, 0, true, -1, 0},
        {25.0f, 5.0f, 1, 0, false, 28, 101},
        {20.0f, 3.0f, 0, 1, false, 29, 100},
    };
    auto& shot = Own<BeatType61Template>(UnitBeatArgs());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " at y " << c.y);
        SkyBoss* boss = PlaySkyLevel();
        boss->position = Vector4(10.0f, 4.0f, 0.0f, 0.0f);
        // The runner is parked far behind and not stepped, so activation here has to come from the
        // shot crossing the boss's line and not from the runner's trigger.
        m_player.position = b2Vec2(-100.0f, 0.0f);
        Sounds().clear();
        BeatInstance* beat = MakeBeat(&shot, -10.0f, c.y);
        beat->SetVelocity3(Vector4(c.speed, 0.0f, 0.0f, 0.0f));
        // The boss moves away at the run speed, so the gap closes at the difference of the two
        // speeds. Distances that stand for a time before the crossing must be scaled by this and
        // not by the shot's own speed.
        float r = c.speed - kBossTestRunSpeed;
        int announced = 0;
        int crossings = 0;
        float pastLine = 0.0f;
        float crossedAt = 0.0f;
        for (int step = 0; step < 240; ++step) {
            // The boss moves before the shot updates, so the line worked out below uses the same
            // boss position that the update saw. Swapping the two would shift the measured
            // distances by a step of boss travel.
            boss->position.x += kBossTestRunSpeed * kStep;
            shot.UpdateInstance(beat, kStep);
            float line = boss->position.x + 1.5f;
            if (boss->shotReadyRequested) {
                ++announced;
                // At closing speed r, 0.375 s is a gap of 0.375 * r. The tolerance r / 120 is half
                // of what the gap shrinks in a sixtieth of a second, since the signal can fall
                // only on a step.
                EXPECT_NEAR(line - beat->GetPosition().x, 0.375f * r, r / 120.0f) << "0.375 s before the line";
                EXPECT_EQ(boss->shotLane, c.lane);
                EXPECT_EQ(boss->shotVariant, c.variant);
                // The test takes the signal by clearing it, as it does with shotRequested below. A
                // flag left set would be counted again on the next step, and a real second signal
                // could not be told from the first.
                boss->shotReadyRequested = false;
            }
            if (boss->shotRequested) {
                ++crossings;
                crossedAt = beat->GetPosition().x;
                pastLine = crossedAt - line;
                EXPECT_EQ(boss->shotLane, c.lane);
                EXPECT_EQ(boss->shotVariant, c.variant);
                boss->shotRequested = false;
            }
        }
        EXPECT_EQ(announced, c.announced ? 1 : 0);
        ASSERT_EQ(crossings, 1);
        EXPECT_GE(pastLine, 0.0f);
        // The crossing is noticed on the first step past the line, so the overshoot has to stay
        // below what the shot flies in a sixtieth of a second, for example 0.5 at speed 30.
        EXPECT_LT(pastLine, c.speed / 60.0f);
        EXPECT_TRUE(beat->IsActivated());
        // The effect offset is relative to the boss. Horizontally it is the 1.5 from boss to line
        // plus the overshoot; vertically a shot at y 3 gives 3 - 4 + 0.5 = -0.5 and one at y 5
        // gives 1.5.
        EXPECT_NEAR(boss->shootOffset.x, pastLine + 1.5f, 1e-3f);
        EXPECT_NEAR(boss->shootOffset.y, c.y - 4.0f + 0.5f, 1e-4f);
        if (c.sound < 0) {
            EXPECT_TRUE(Sounds().empty());
        } else {
            ASSERT_EQ(Sounds().size(), 1u);
            EXPECT_EQ(Sounds()[0].eventIndex, SoundIdToEvent(c.sound));
            EXPECT_EQ(Sounds()[0].volume, KeyVolume(c.key));
            EXPECT_EQ(Sounds()[0].timing, SoundTiming::kHalfBeat);
        }
    }
}

// The runner closes in at the run speed; the activate trigger lies 8 ahead
// of it. A slow shot plays its sound each time it activates.
TEST_F(BossThrownBeats, Type61ActivatesOnceByTheTriggerOrByCrossingTheLineWhicheverIsFirst) {
    struct Case {
        const char* first;
        // The line lies 1.5 ahead of the boss, so the shot starts 31.5 short of it in the first
        // case and 2.5 short in the second. That distance is what decides which event comes first.
        float bossAhead;  // of the shot
        int aims;
    } const cases[] = {
        {"the trigger", 30.0f, 0},
        {"the crossing", 1.0f, 1},
    };
    auto& shot = Own<BeatType61Template>(UnitBeatArgs());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        SkyBoss* boss = PlaySkyLevel();
        m_player.position = b2Vec2(0.0f, 0.0f);
        m_player.velocity = b2Vec2(kBossTestRunSpeed, 0.0f);
        Sounds().clear();
        BeatInstance* beat = MakeBeat(&shot, 4.0f, 5.0f);
        boss->position = Vector4(4.0f + c.bossAhead, 4.0f, 0.0f, 0.0f);
        // Speed 20 is one of the slow speeds that play a sound on activation, so the number of
        // sounds at the end counts the activations.
        beat->SetVelocity3(Vector4(20.0f, 0.0f, 0.0f, 0.0f));
        bool crossed = false;
        for (int step = 0; step < 120; ++step) {
            // The request is not cleared here, unlike in the test above, because it only matters
            // that it was raised at some point. It has to come in both cases, even when the
            // trigger has already activated the beat; the aim is written only when the crossing
            // does the activating.
            Step(beat);
            crossed = crossed || boss->shotRequested;
        }
        EXPECT_TRUE(crossed);
        EXPECT_EQ(Sounds().size(), 1u) << "one activation";
        // Aimed at the shot 1 above the boss, or never.
        EXPECT_EQ(boss->shootOffset.y, c.aims == 1 ? 1.5f : 0.0f);
    }
}

TEST_F(BossThrownBeats, Type65ComesIntoPlayByTheBossJumpingUpFromLowOrDroppingFromHigh) {
    // The boss waits at y -11. The beat placed at -13 has to come in one higher, at -12, with sink
    // request 1, and the beat placed at -11 half a unit lower, at -11.5, with request 2.
    struct Case {
        float y, spawnedY;
        uint8_t sinkRequest;
    } const cases[] = {
        {-13.0f, -12.0f, 1},
        {-11.0f, -11.5f, 2},
    };
    auto& keeper = Own<BeatType65Template>(UnitBeatArgs());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        WatersBoss* boss = PlayWatersLevel();
        boss->velocity = Vector4(kBossTestRunSpeed, 0.0f, 0.0f, 0.0f);
        boss->position = Vector4(0.0f, -11.0f, 6.0f, 0.0f);
        BeatInstance* beat = MakeBeat(&keeper, 20.0f, c.y);
        // The lead is the distance the boss runs in 22.5 sixtieths of a second, which is 0.375 s.
        float lead = kBossTestRunSpeed * 22.5f / 60.0f;
        float spawnedAhead = 0.0f;
        for (int step = 0; step < 150; ++step) {
            boss->position.x += kBossTestRunSpeed * kStep;
            bool before = beat->IsSpawned();
            keeper.UpdateInstance(beat, kStep);
            // The distance is taken on the very step where the spawned state flips. Read after the
            // loop it would be wrong, because the boss keeps running towards the beat.
            if (!before && beat->IsSpawned()) spawnedAhead = beat->GetPosition().x - boss->position.x;
        }
        ASSERT_TRUE(beat->IsSpawned());
        // The expected distance is 1.25, half the beat's width, plus the lead. One runner step of
        // tolerance covers a spawn that falls between two steps.
        EXPECT_NEAR(spawnedAhead, 1.25f + lead, kRunnerStep);
        EXPECT_FLOAT_EQ(beat->GetPosition().y, c.spawnedY);
        EXPECT_EQ(boss->sinkRequest, c.sinkRequest) << "half the width plus the lead ahead";
    }
}

// The boss far behind: only the runner matters.
TEST_F(BossThrownBeats, Type67IsHeldAtTheCatchHeightAndAfterItsSuccessLookPassingScoresNothing) {
    auto& thrown = Own<BeatType67Template>(UnitBeatArgs());
    WatersBoss* boss = PlayWatersLevel();
    boss->position = Vector4(-100.0f, -11.0f, 0.0f, 0.0f);
    m_player.position = b2Vec2(0.0f, 0.0f);
    m_player.velocity = b2Vec2(kBossTestRunSpeed, 0.0f);
    BeatInstance* beat = MakeBeat(&thrown, 10.0f, 0.0f);
    Spawn(beat);
    thrown.UpdateInstance(beat, kStep);
    Vector4 p = beat->GetPosition3();
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FLOAT_EQ(p.y, -11.0f);
    // The depth has to run from 6 to 0 in the time the runner needs to reach the beat. The runner
    // is 10 short, so the time enters as -10 / run speed and the velocity comes out negative,
    // moving the beat towards depth 0.
    float vz = 6.0f / (-10.0f / kBossTestRunSpeed);
    EXPECT_NEAR(beat->GetVelocity3().z, vz, 1e-4f);
    EXPECT_NEAR(p.z, 6.0f + vz * kStep, 1e-4f);

    float successAhead = 0.0f;
    // The runner goes on to x 12, past the beat at x 10, so the gap that the depth velocity
    // divides by shrinks to nothing and changes sign. The finite check in the loop guards that
    // passage.
    while (m_player.position.x < 12.0f) {
        m_player.Step(kStep);
        bool before = beat->IsSuccess();
        thrown.UpdateInstance(beat, kStep);
        if (!before && beat->IsSuccess()) successAhead = 10.0f - m_player.position.x;
        EXPECT_TRUE(std::isfinite(beat->GetPosition3().z)) << "runner at " << m_player.position.x;
    }
    EXPECT_NEAR(successAhead, 0.75f, kRunnerStep / 2.0f);
    // By now the beat has had its success look, so being passed finishes it without points. The
    // boss, 100 behind the start, must not have been touched by any of this.
    thrown.OnHit(beat, 0);
    EXPECT_EQ(Score(), 0);
    EXPECT_TRUE(beat->IsDone());
    EXPECT_FALSE(IsTouched(*boss));
}

TEST_F(BossThrownBeats, TheDepthVelocityKeepsItsLastValueWhenTheRunnerIsLevelWithTheBeat) {
    // The beat stands at x 10. With the runner at 8 the gap is -2 and the depth velocity is 6 /
    // (-2 / run speed), or -3 times the run speed. With the runner at 10 the gap is zero and the
    // division has no result, so the preset -3 must survive.
    struct Case {
        float runnerX;
        float vz;
    } const cases[] = {
        {10.0f, -3.0f},  // level: kept
        {8.0f, 6.0f / (-2.0f / kBossTestRunSpeed)},
    };
    auto& held = Own<BeatType67Template>(UnitBeatArgs());
    auto& thrown = Own<BeatType68Template>(UnitBeatArgs());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runnerX);
        // 67 held in the water.
        PlayWatersLevel()->position.x = -100.0f;
        m_player.position = b2Vec2(c.runnerX, 0.0f);
        BeatInstance* beat = MakeBeat(&held, 10.0f, 0.0f);
        Spawn(beat);
        // The preset goes in after the spawn and right before the single update, so a value of -3
        // afterwards can only mean that the update left the depth alone.
        beat->SetVelocity3(Vector4(0.0f, 0.0f, -3.0f, 0.0f));
        held.UpdateInstance(beat, kStep);
        EXPECT_NEAR(beat->GetVelocity3().z, c.vz, 1e-4f) << "type 67";

        // 68 thrown as the boss reaches it.
        WatersBoss* boss = PlayWatersLevel();
        boss->position = Vector4(10.0f, -11.0f, 0.0f, 0.0f);
        boss->launchHeight = -13.5f;
        BeatInstance* launched = MakeBeat(&thrown, 10.0f, -11.0f);
        // The throw has to replace x and y with the boss's launch velocity, while z follows the
        // same depth rule as type 67 and so keeps this -3 when the runner is level.
        launched->SetVelocity3(Vector4(0.0f, 0.0f, -3.0f, 0.0f));
        thrown.UpdateInstance(launched, kStep);
        ASSERT_TRUE(launched->IsActivated());
        Vector4 v = launched->GetVelocity3();
        Vector4 expected = GetWatersBossLaunchVelocity(*boss, false);
        EXPECT_FLOAT_EQ(v.x, expected.x);
        EXPECT_FLOAT_EQ(v.y, expected.y);
        EXPECT_NEAR(v.z, c.vz, 1e-4f) << "type 68";
        // The launch point is the boss at (10, -11, 0) plus the shot offset (0, 1, 6), which gives
        // (10, -10, 6). The exact match also means that the launching step does not yet move the
        // beat.
        EXPECT_EQ(launched->GetPosition3(), Vector4(10.0f, -10.0f, 6.0f, 0.0f)) << "from the launch point";
        EXPECT_EQ(boss->shootOffset, Vector4(0.0f, 1.0f, 6.0f, 0.0f)) << "the shot effect aimed at it";
    }
}

TEST_F(BossThrownBeats, Type68SplashesOnceWhenItFallsIntoTheWaterMovingAndIsOnlyClampedAtRest) {
    // Both beats start at y -16.5, half a unit under the level of -16 at which they must end. Only
    // the velocity differs, and it decides between a splash that hides the beat and a silent clamp
    // that leaves it visible.
    struct Case {
        Vector4 velocity;
        bool splash;
    } const cases[] = {
        {{-4.0f, -2.0f, 0.0f, 0.0f}, true},
        {{0.0f, 0.0f, 0.0f, 0.0f}, false},
    };
    auto& thrown = Own<BeatType68Template>(UnitBeatArgs());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.splash);
        PlayWatersLevel()->position.x = -100.0f;
        ScriptDraws({1, 1, 1});
        Sounds().clear();
        BeatInstance* beat = MakeBeat(&thrown, 10.0f, -16.5f);
        beat->SetVelocity3(c.velocity);
        // Ten updates may give one sound at most. The splash brings the beat to rest, and a beat
        // at rest under the surface is silent, as the second case shows.
        for (int step = 0; step < 10; ++step) thrown.UpdateInstance(beat, kStep);
        EXPECT_FLOAT_EQ(beat->GetPosition().y, -16.0f);
        EXPECT_EQ(beat->GetVelocity3(), Vector4());
        EXPECT_EQ(beat->IsVisible(), !c.splash);
        if (c.splash) {
            ASSERT_EQ(Sounds().size(), 1u);
            EXPECT_EQ(Sounds()[0].eventIndex, SoundIdToEvent(234));
            EXPECT_EQ(Sounds()[0].volume, KeyVolume(202));
        } else {
            EXPECT_TRUE(Sounds().empty());
        }
    }
}

// The boss runs at the run speed from 30 behind the placement; the beat
// comes in at its approach velocity, as its spawn trigger would set it.
TEST_F(BossThrownBeats, Type70FliesItsArcToItsPlacementAndWithoutAClosingRunnerIsNeverThrown) {
    // The throw needs the runner to gain on the beat, so the approach must be below the run speed.
    // Equal speeds would make the closing speed zero, and 20 would make it negative; both must
    // leave the duration at 0.
    struct Case {
        float approach;
        bool thrown;
    } const cases[] = {
        {0.0f, true},
        {-4.0f, true},
        {kBossTestRunSpeed, false},
        {20.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.approach);
        BeatTemplateArgs args = UnitBeatArgs();
        // The approach velocity goes in through the template's arguments, so this test builds a
        // template for each case instead of sharing one.
        args.approachVelocity[0] = c.approach;
        auto& arc = Own<BeatType70Template>(args);
        NatureBoss* boss = PlayNatureLevel();
        boss->velocity = Vector4(kBossTestRunSpeed, 0.0f, 0.0f, 0.0f);
        m_player.position = b2Vec2(-100.0f, 0.0f);
        ScriptDraws({2, 2, 2, 2});
        Sounds().clear();
        const float xp = 40.0f;
        const float yp = 1.0f;
        BeatInstance* beat = MakeBeat(&arc, xp, yp);
        float duration = beat->GetParams().GetFloat(12);
        if (!c.thrown) {
            EXPECT_EQ(duration, 0.0f);
            EXPECT_EQ(beat->GetParams().GetFloat(11), 0.0f);
        } else {
            EXPECT_FLOAT_EQ(duration, 16.0f / (kBossTestRunSpeed - c.approach));
        }
        // This is the distance the beat covers during its flight. Starting at xp - d makes it land
        // on xp: with approach -4, d is negative, so it starts beyond the placement and flies back
        // to it.
        float d = c.approach * duration;
        // Where its spawn would have put it when the boss reaches it.
        beat->SetPosition(Vector4(xp - d, yp, 0.0f, 0.0f), true);
        beat->SetVelocity3(Vector4(c.approach, 0.0f, 0.0f, 0.0f));
        boss->position = Vector4(beat->GetPosition().x - 30.0f, 4.0f, 0.0f, 0.0f);
        bool flying = false;
        float startY = 0.0f;
        float midY = 0.0f;
        // Each kick places the boss's kick effect anew.
        Vector4 kickOffset = boss->effectOffsets[kNatureBossKickEffect];
        int kicks = 0;
        for (int step = 0; step < 600 && !beat->IsSuccess(); ++step) {
            boss->position.x += kBossTestRunSpeed * kStep;
            arc.UpdateInstance(beat, kStep);
            // A change of the kick effect's offset is the sign of a kick, so the last seen value
            // is stored again after each one.
            if (boss->effectOffsets[kNatureBossKickEffect] != kickOffset) {
                ++kicks;
                kickOffset = boss->effectOffsets[kNatureBossKickEffect];
            }
            Vector4 p = beat->GetPosition();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            // Parameter 11 is 0 before the throw and above 0 from then on, so its first positive
            // value marks the start of the arc.
            if (!flying && beat->GetParams().GetFloat(11) > 0.0f) {
                flying = true;
                startY = p.y;
                EXPECT_NEAR(p.x, xp - d, 1e-3f);
            }
            if (flying && c.approach == 0.0f) {
                EXPECT_FLOAT_EQ(p.x, xp) << "straight up and down";
            }
            // A midY of 0 means not yet taken. The height is stored on the first step that has an
            // immediate sound, which is the halfway one.
            if (midY == 0.0f && !SoundsTimed(SoundTiming::kNow).empty()) midY = p.y;
        }
        EXPECT_EQ(flying, c.thrown);
        EXPECT_EQ(kicks, c.thrown ? 1 : 0);
        EXPECT_EQ(boss->throwCue, c.thrown);
        // The checks below hold for a thrown beat only, and the landing tolerance divides by the
        // duration, which is 0 for the others.
        if (!c.thrown) continue;
        EXPECT_TRUE(beat->IsSuccess()) << "landed";
        // The arc starts 1.5 above the boss at y 4, passes about 4 at halfway and ends at the
        // placement's y 1.
        EXPECT_NEAR(startY, 4.0f + 1.5f, 0.05f);
        // |d| / duration is the approach speed again, so the tolerance is a sixtieth of a second
        // of travel plus a small margin: about 0.068 for approach -4 and 0.001 for approach 0.
        EXPECT_NEAR(beat->GetPosition().x, xp, std::fabs(d) / 60.0f / duration + 1e-3f);
        EXPECT_NEAR(beat->GetPosition().y, yp, 0.01f);
        EXPECT_NEAR(midY, 4.0f, 0.2f) << "down to the track height halfway";
        auto heard = SoundsTimed(SoundTiming::kNow);
        ASSERT_EQ(heard.size(), 1u) << "halfway";
        EXPECT_EQ(heard[0].eventIndex, SoundIdToEvent(41));
        EXPECT_EQ(heard[0].volume, KeyVolume(301));
        auto delayed = SoundsTimed(SoundTiming::kDelayed);
        ASSERT_EQ(delayed.size(), 1u) << "one unit before the throw";
        EXPECT_EQ(delayed[0].eventIndex, SoundIdToEvent(227));
        // The delay is the time to close one unit, so a beat that comes towards the runner has a
        // shorter one.
        EXPECT_NEAR(delayed[0].delaySeconds, 1.0f / (kBossTestRunSpeed - c.approach), 1e-4f);
    }
}

TEST_F(BossThrownBeats, Type70HitsTheRunnerOnATouchWithoutABonkFlagWhateverItsState) {
    auto& arc = Own<BeatType70Template>(UnitBeatArgs());
    for (bool alreadyHit : {false, true}) {
        SCOPED_TRACE(alreadyHit);
        // The second pass starts with a runner that is already hit, and the call must still be
        // counted. The counters are cleared because both passes share the fixture's runner.
        m_player.hit = alreadyHit;
        m_player.hitCalls = 0;
        m_player.bonkFlags.clear();
        BeatInstance* beat = MakeBeat(&arc, 5.0f, 0.0f);
        arc.OnContact(beat, 0);
        EXPECT_EQ(m_player.hitCalls, 1);
        EXPECT_TRUE(m_player.hit);
        EXPECT_TRUE(m_player.bonkFlags.empty());
        EXPECT_TRUE(beat->IsSuccess());
        // The touch marks success but does not finish the beat.
        EXPECT_FALSE(beat->IsDone());
    }
}

// Without a boss, or with another world's boss, each keeps the obstacle
// rules: a touch bonks (type 70: a hit without the bonk flag), getting
// past scores (type 65 never, type 67 not after its success look).
TEST_F(BossThrownBeats, WithoutTheirOwnBossTheThrownObstaclesStillBonkAndScore) {
    auto& t61 = Own<BeatType61Template>(UnitBeatArgs());
    auto& t65 = Own<BeatType65Template>(UnitBeatArgs());
    auto& t67 = Own<BeatType67Template>(UnitBeatArgs());
    auto& t68 = Own<BeatType68Template>(UnitBeatArgs());
    auto& t70 = Own<BeatType70Template>(UnitBeatArgs());
    struct Case {
        ObstacleBeatTemplate* beatType;
        int world;
        bool bonkFlag;
        int32_t points;
    } const cases[] = {
        {&t61, 0, true, Tuning::XScoreBonusAvoid},
        {&t65, 1, true, 0},
        {&t67, 1, true, 0},
        {&t68, 1, true, Tuning::XScoreBonusAvoid},
        {&t70, 2, false, Tuning::XScoreBonusAvoid},
    };
    for (const Case& c : cases) {
        for (bool otherBoss : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << c.beatType->GetType() << (otherBoss ? ", other boss" : ""));
            LevelBoss* other = nullptr;
            // The boss must belong to another world, so world 2 gets the Sky boss and the others
            // the Nature boss. The cast is needed because the two branches of the conditional have
            // unrelated pointer types and need a common base.
            if (otherBoss) other = c.world == 2 ? static_cast<LevelBoss*>(new SkyBoss()) : new NatureBoss();
            PlayLevel(c.world, 19, other);
            m_player.hit = false;
            m_player.hitCalls = 0;
            m_player.bonkFlags.clear();
            m_player.position = b2Vec2(0.0f, 0.0f);
            m_player.velocity = b2Vec2(kBossTestRunSpeed, 0.0f);
            // The points are compared as a total, so the score has to start from zero in each
            // round.
            GetRunRecord(0)->SetScore(0);
            BeatInstance* touched = MakeBeat(c.beatType, 10.0f, 0.0f);
            BeatInstance* passed = MakeBeat(c.beatType, 3.0f, 0.0f);
            // Both beats go through their normal updates while the runner moves. Type 67 needs
            // this to reach its success look before it is passed, which is why its row expects no
            // points.
            for (int step = 0; step < 30; ++step) {
                m_player.Step(kStep);
                touched->Update(kStep);
                passed->Update(kStep);
            }
            // The pass is reported and the score read before the touch, so the contact below
            // cannot affect the points.
            c.beatType->OnHit(passed, 0);
            EXPECT_EQ(Score(), c.points);
            c.beatType->OnContact(touched, 0);
            EXPECT_EQ(m_player.hitCalls, 1);
            EXPECT_EQ(m_player.bonkFlags.size(), c.bonkFlag ? 1u : 0u);
        }
    }
}
