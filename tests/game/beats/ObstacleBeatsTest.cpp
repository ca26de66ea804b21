// The obstacles against stand-in runner, sound manager, note player and
// bosses: the score, note and statistic of a pass, the bonk and the damaged
// look after a restart, perfect mode, the bounce of type 22, and what the
// boss members do to their boss.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/beats/ObstacleBeats.h"
#include "game/bosses/CyberBoss.h"
#include "game/bosses/GearsBoss.h"
#include "game/levels/AnimatedModel.h"
#include "game/levels/SpiralQueries.h"
#include "game/save/SaveGame.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/game/beats/BeatFamilyTestKit.h"

namespace {

// Three variants leave an index 1 for the first bonk and an index 2 for the second.
constexpr int kVariants = 3;
constexpr float kRunSpeed = 4.0f * 160.0f / 60.0f;

// Type 21 with kVariants empty models in every group, so the chosen variant shows.
class VariantObstacle : public BeatType21Template {
public:
    VariantObstacle() : BeatType21Template(UnitBeatArgs("obstacle")) {}
    void CreatePart(int group, BeatInstance* instance) override {
        for (int i = 0; i < kVariants; ++i) instance->AddPart(group, new AnimatedModel());
    }
};

// Reads the statistics afresh at each call, so a reset of the save data between cases shows at
// once.
uint32_t JumpedOver() { return SaveGame::GetStatistics()->obstaclesJumpedOver; }
uint32_t SlidUnder() { return SaveGame::GetStatistics()->obstaclesSlidUnder; }

using ObstacleBeats = BeatFamilyTest;

}  // namespace

TEST_F(ObstacleBeats, APassScoresOnceByTheActStateThroughTheModeMultiplier) {
    struct Case {
        int actState;
        uint32_t modeLevel;
        int32_t multiplier;
        int32_t points;
    } const cases[] = {
        {kActStateIdle, 1, 1, Tuning::XScoreBonusAvoid},
        {kActStateKicking, 1, 1, Tuning::XScoreBonusAvoid},
        {kActStateBlocking, 1, 1, Tuning::XScoreBonusAvoid},
        {kActStateSliding, 1, 1, Tuning::XScoreBonusSlide},
        {kActStateSlideKicking, 1, 1, Tuning::XScoreBonusSlide},
        {kActStateSliding, 2, Tuning::XScoreMultiplierMega, Tuning::XScoreBonusSlide},
    };
    // With equal bonuses the table could not tell a slide from an avoid.
    ASSERT_NE(Tuning::XScoreBonusAvoid, Tuning::XScoreBonusSlide);
    auto& obstacle = Own<BeatType21Template>(UnitBeatArgs());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actState);
        GetRunRecord(0)->SetScore(0);
        GetPlayerMode(0)->level = c.modeLevel;
        // Checks that the level set above really selects the multiplier the case counts on, so
        // that a wrong score points to the obstacle.
        ASSERT_EQ(GetPlayerMode(0)->GetRecord()->GetScoreMultiplier(), c.multiplier);
        m_player.actState = c.actState;
        m_player.position = b2Vec2(9.0f, 1.0f);  // not past the beat at 10 yet
        BeatInstance* beat = MakeBeat(&obstacle, 10.0f, 0.0f);
        // The first report comes from short of the beat: it scores and marks success but leaves
        // the beat open. The second comes from past it and closes it. The act state goes to idle
        // in between, so a second score in the sliding cases would add the avoid bonus and show.
        obstacle.OnHit(beat, 0);
        EXPECT_FALSE(beat->IsDone()) << "not past yet";
        EXPECT_TRUE(beat->IsSuccess());
        m_player.actState = kActStateIdle;
        m_player.position.x = 10.5f;
        obstacle.OnHit(beat, 0);
        EXPECT_TRUE(beat->IsDone());
        EXPECT_EQ(Score(), c.points * c.multiplier) << "only the first report scores";
    }
}

TEST_F(ObstacleBeats, PastTheBeatAboveCountsAJumpOverBelowASlideUnderOffARail) {
    // Past begins at 10 + 0.5 - 0.2666667, about 10.233, so 10.2 is short of it and 10.3 is
    // beyond. A runner level with the beat, at y = 2, counts as below it. Rail contact keeps a
    // slide from being counted, but not a jump.
    struct Case {
        float runnerX, runnerY;
        bool rail;
        bool done;
        uint32_t jumped, slid;
    } const cases[] = {
        // The beat at (10, 2), box -0.5 .. 0.5: past from 10.5 - 0.2666667.
        {10.2f, 3.0f, false, false, 0, 0}, {10.3f, 3.0f, false, true, 1, 0}, {10.3f, 1.0f, false, true, 0, 1},
        {10.3f, 2.0f, false, true, 0, 1},  {10.3f, 1.0f, true, true, 0, 0},  {10.3f, 3.0f, true, true, 1, 0},
    };
    auto& obstacle = Own<BeatType21Template>(UnitBeatArgs());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.runnerX << ", " << c.runnerY << (c.rail ? " on a rail" : ""));
        // The counters add up in the save data; zeroing them lets each case expect just 0 or 1.
        ResetSaveGameData(*SaveGame::GetData());
        m_player.position = b2Vec2(c.runnerX, c.runnerY);
        m_player.railContact = c.rail;
        BeatInstance* beat = MakeBeat(&obstacle, 10.0f, 2.0f);
        obstacle.OnHit(beat, 0);
        EXPECT_EQ(beat->IsDone(), c.done);
        EXPECT_EQ(JumpedOver(), c.jumped);
        EXPECT_EQ(SlidUnder(), c.slid);
    }
}

TEST_F(ObstacleBeats, ABonkHitsTheRunnerAndTheObstacleComesBackDamagedExceptOnABossLevel) {
    auto& obstacle = Own<VariantObstacle>();
    for (bool bossLevel : {false, true}) {
        SCOPED_TRACE(bossLevel ? "boss level" : "plain level");
        m_player.hit = false;
        m_player.bossLevel = bossLevel;
        m_player.bonkFlags.clear();
        // A fresh beat for each kind of level, so that its damage starts from nothing. It gets a
        // velocity to show that the bonk stops it.
        BeatInstance* beat = MakeBeat(&obstacle, 10.0f, 0.0f);
        beat->SetVelocity3(Vector4(-2.0f, 1.0f, 0.5f, 0.0f));
        obstacle.OnContact(beat, 0);
        EXPECT_TRUE(m_player.hit);
        EXPECT_EQ(m_player.bonkFlags, std::vector<PlayerBonkFlag>{kBonkFall});
        EXPECT_TRUE(beat->IsDone());
        EXPECT_EQ(beat->GetVelocity3(), Vector4());
        EXPECT_EQ(beat->GetCurrentPartGroup(), 1);
        EXPECT_EQ(beat->GetCurrentPartIndex(), 1) << "the first damaged variant";
        // The runner is still hit from the first contact, so this one must not raise the part
        // limit to 2.
        obstacle.OnContact(beat, 0);
        EXPECT_EQ(beat->GetPartLimit(), 1) << "a hit runner bonks nothing more";

        m_player.hit = false;
        // Reset opens the beat again on both kinds of level. On a plain level it comes back in its
        // damaged look, group 1 and index 1; on a boss level it is back at group 0 and index 0.
        beat->Reset();
        EXPECT_EQ(beat->GetCurrentPartGroup(), bossLevel ? 0 : 1);
        EXPECT_EQ(beat->GetCurrentPartIndex(), bossLevel ? 0 : 1);
        EXPECT_FALSE(beat->IsDone());
        // The part limit outlasts the reset on the boss level too: this bonk takes it from 1 to 2
        // and shows variant 2, although the look before it was undamaged.
        obstacle.OnContact(beat, 0);
        EXPECT_EQ(beat->GetPartLimit(), 2);
        EXPECT_EQ(beat->GetCurrentPartIndex(), 2);
    }
}

TEST_F(ObstacleBeats, TheNoteFollowsTheTimingAtKeyOneExceptInTheRetroWorlds) {
    // Worlds 4 and 5 stand on either side of the border: up to 4 a pass plays its note, from 5 on
    // it only scores.
    struct Case {
        int world;
        bool perfectMode;
    } const cases[] = {{0, false}, {4, false}, {5, false}, {6, false}, {2, true}};
    auto& halfBeat = Own<BeatType21Template>(UnitBeatArgs());
    auto& atOnce = Own<BeatType22Template>(UnitBeatArgs(), 1.0f, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world << (c.perfectMode ? ", perfect mode" : ""));
        PlayLevel(c.world, 3);
        Tuning::DebugPerfectMode = c.perfectMode;
        // The casts give both elements one type, without which the type of the braced list could
        // not be deduced.
        for (ObstacleBeatTemplate* obstacle :
             {static_cast<ObstacleBeatTemplate*>(&halfBeat), static_cast<ObstacleBeatTemplate*>(&atOnce)}) {
            Sounds().clear();
            GetRunRecord(0)->SetScore(0);
            m_player.hit = false;
            m_player.position = b2Vec2(10.0f, 0.0f);
            BeatInstance* beat = MakeBeat(obstacle, 10.0f, 0.0f);
            obstacle->OnContact(beat, 0);
            EXPECT_EQ(m_player.hit, !c.perfectMode) << "a touch bonks unless in perfect mode";
            // Clears the bonk so that the pass is reported for a runner who is not hit. The score
            // below shows that an earlier touch does not keep a pass from scoring.
            m_player.hit = false;
            obstacle->OnHit(beat, 0);
            EXPECT_EQ(Score(), Tuning::XScoreBonusAvoid) << "a pass scores in every world";
            if (c.world >= 5) {
                EXPECT_TRUE(Sounds().empty());
            } else {
                ASSERT_EQ(Sounds().size(), 1u);
                EXPECT_EQ(Sounds()[0].eventIndex, kNote);
                EXPECT_EQ(Sounds()[0].volume, KeyVolume(1));
                // Event and volume are the same for both types; only the timing differs, half a
                // beat for type 21 and at once for type 22.
                EXPECT_EQ(Sounds()[0].timing, obstacle == &halfBeat ? SoundTiming::kHalfBeat : SoundTiming::kNow);
            }
        }
    }
}

TEST_F(ObstacleBeats, Type22BouncesOnItsBaseLineOrHangsBelowItAndHoldsStillWithoutAPeriod) {
    // From a base line of 3, a height of 2 and a period of 1, a quarter of a second brings the
    // full height: 3 + 2 = 5, or 3 - 2 = 1 when inverted. Zero, negative, NaN and tiny periods
    // have to leave y at 3. A float division by 1e-45 would overflow to infinity, which is why
    // each step is also checked to be finite.
    struct Case {
        float height, period;
        bool inverted;
        float yAtQuarterSecond;
    } const cases[] = {
        {2.0f, 1.0f, false, 5.0f},  {2.0f, 1.0f, true, 1.0f},           {2.0f, 0.0f, false, 3.0f},
        {2.0f, -1.0f, false, 3.0f}, {2.0f, std::nanf(""), false, 3.0f}, {2.0f, 1e-45f, false, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << (c.inverted ? ", inverted" : ""));
        auto& bouncer = Own<BeatType22Template>(UnitBeatArgs(), c.height, c.period, c.inverted);
        BeatInstance* beat = MakeBeat(&bouncer, 100.0f, 3.0f);
        beat->SetVelocity(Vector4(-6.0f, 0.0f, 0.0f, 0.0f));
        // 120 steps are two seconds, so the base line is checked over two whole periods of the
        // regular cases.
        for (int step = 1; step <= 120; ++step) {
            bouncer.UpdateInstance(beat, kStep);
            float y = beat->GetPosition().y;
            ASSERT_TRUE(std::isfinite(y)) << "step " << step;
            if (c.inverted) {
                ASSERT_LE(y, 3.0f) << "step " << step;
            } else {
                ASSERT_GE(y, 3.0f) << "step " << step;
            }
            if (step == 15) {
                EXPECT_NEAR(y, c.yAtQuarterSecond, 1e-3f);
            }
        }
        // The bounce leaves the motion in x alone: 100 - 6 * 2 = 88.
        EXPECT_NEAR(beat->GetPosition().x, 100.0f - 6.0f * 2.0f, 1e-3f);
    }
}

// The runner closes on the beat at the run speed; the frame of the fire cue
// and the frame of the activated look (group 2), by the beat's offset ahead.
TEST_F(ObstacleBeats, CyberBeatsRegisterAndCueTheirOwnWorldsBossOnceBeforeActivating) {
    // Registration follows the boss and not the level: a CyberBoss in world 4 takes the beat, a
    // GearsBoss in world 3 does not. The activated look comes in all four cases.
    struct Case {
        const char* what;
        int world;
        bool cyberBoss;  // else a world-4 boss in the level
        bool registered;
    } const cases[] = {
        {"the world-3 boss level", 3, true, true},
        {"another world's boss", 3, false, false},
        {"a world-3 boss in world 4", 4, true, true},
        {"no boss", 3, false, false},
    };
    auto& type74 = Own<BeatType74Template>(UnitBeatArgs());
    auto& type75 = Own<BeatType75Template>(UnitBeatArgs());
    for (const Case& c : cases) {
        for (ObstacleBeatTemplate* beatType :
             {static_cast<ObstacleBeatTemplate*>(&type74), static_cast<ObstacleBeatTemplate*>(&type75)}) {
            SCOPED_TRACE(testing::Message() << c.what << ", type " << beatType->GetType());
            bool noBoss = std::string(c.what) == "no boss";
            // The casts are needed because the two boss classes are unrelated pointer types to the
            // conditional operator.
            LevelBoss* boss = noBoss        ? nullptr
                              : c.cyberBoss ? static_cast<LevelBoss*>(new CyberBoss())
                                            : static_cast<LevelBoss*>(new GearsBoss());
            // The boss is put in the level before the beat is made, because registration is
            // checked right after MakeBeat, ahead of the first update.
            PlayLevel(c.world, 19, boss);
            m_player.position = b2Vec2(0.0f, 0.0f);
            m_player.velocity = b2Vec2(kRunSpeed, 0.0f);
            BeatInstance* beat = MakeBeat(beatType, 30.0f, 0.0f);
            auto* cyber = BossOfWorld<CyberBoss>(boss);
            EXPECT_EQ(cyber != nullptr && cyber->GetUnassigned().Num() == 1, c.registered);
            int cues = 0;
            float cueOffset = 0.0f;
            float activateOffset = 0.0f;
            for (int step = 0; step < 200; ++step) {
                m_player.Step(kStep);
                beatType->UpdateInstance(beat, kStep);
                float offset = beat->GetPosition().x - m_player.position.x;
                // The cue stays up until someone takes it down. Clearing it here lets a second cue
                // be counted.
                if (cyber != nullptr && cyber->fireCue) {
                    ++cues;
                    cueOffset = offset;
                    cyber->fireCue = false;
                }
                // An animation speed of 8 marks the activated look. The test for zero keeps the
                // offset of the first such frame.
                if (activateOffset == 0.0f && beat->GetAnimationSpeed() == 8.0f) activateOffset = offset;
            }
            EXPECT_EQ(cues, c.registered ? 1 : 0);
            // 1.5 beats of closing at 160 beats a minute before the fire distance.
            if (c.registered) {
                // 6 + 1.5 * 0.375 * 10.667 = 12 units ahead, about 0.56 seconds before the
                // activation at 6.
                EXPECT_NEAR(cueOffset, 6.0f + 1.5f * 0.375f * kRunSpeed, kRunnerStep / 2.0f);
            }
            EXPECT_NEAR(activateOffset, 6.0f, kRunnerStep / 2.0f) << "the look does not need a boss";
        }
    }
}

TEST_F(ObstacleBeats, GearsBeatsAskTheirBossToShootAndAreKnockedAwayOnceBehindTheRunner) {
    // The rows fit this pattern: z is 8 + r2 mod 9, negative for an odd r1, x is 2 + r3 mod 5 and
    // y is 2 + r4 mod 5. For 7, 21, 12, 3 that is z = -(8 + 3) = -11, x = 2 + 2 = 4 and y = 2 + 3
    // = 5.
    struct Case {
        int32_t r1, r2, r3, r4;
        Vector4 knocked;
    } const cases[] = {
        {0, 0, 0, 0, {2, 2, 8, 0}},
        {1, 8, 4, 9, {6, 6, -16, 0}},
        {7, 21, 12, 3, {4, 5, -11, 0}},
    };
    auto& type84 = Own<BeatType84Template>(UnitBeatArgs());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r1 << " " << c.r2 << " " << c.r3 << " " << c.r4);
        auto* boss = new GearsBoss();
        PlayLevel(4, 19, boss);
        // The four 1s are there for a second knock that must not come. By the pattern of the rows
        // they would give (3, 3, -9), whose x and z match no case.
        ScriptDraws({c.r1, c.r2, c.r3, c.r4, 1, 1, 1, 1});
        m_player.position = b2Vec2(0.0f, 0.0f);
        m_player.velocity = b2Vec2(kRunSpeed, 0.0f);
        BeatInstance* beat = MakeBeat(&type84, 20.0f, 0.0f);
        int requests = 0;
        float requestOffset = 0.0f;
        bool knocked = false;
        // 240 steps are four seconds, or about 42.7 units of running. The knock comes after 24 of
        // them, which leaves time to see the beat fall.
        for (int step = 0; step < 240; ++step) {
            m_player.Step(kStep);
            type84.UpdateInstance(beat, kStep);
            if (boss->shootRequest) {
                ++requests;
                requestOffset = beat->GetPosition().x - m_player.position.x;
                boss->shootRequest = false;
            }
            // Done turns true in the frame of the knock, so the velocity can be compared exactly
            // before the fall changes it.
            if (!knocked && beat->IsDone()) {
                knocked = true;
                EXPECT_NEAR(beat->GetPosition().x - m_player.position.x, -4.0f, kRunnerStep / 2.0f);
                EXPECT_EQ(beat->GetVelocity3(), c.knocked);
            }
        }
        EXPECT_EQ(requests, 1);
        EXPECT_NEAR(requestOffset, 12.0f, kRunnerStep);
        EXPECT_TRUE(knocked);
        Vector4 v = beat->GetVelocity3();
        EXPECT_EQ(v.x, c.knocked.x) << "knocked once: no second draw";
        EXPECT_EQ(v.z, c.knocked.z);
        EXPECT_LT(v.y, c.knocked.y) << "falls once deeper than 3";
        // Reset has to bring the beat back from the depth it was knocked to.
        beat->Reset();
        EXPECT_EQ(beat->GetPosition3().z, 0.0f);
    }
}

TEST_F(ObstacleBeats, BossBeatsOutsideTheirBossLevelAndWithoutARunnerSignalNothing) {
    auto& type74 = Own<BeatType74Template>(UnitBeatArgs());
    auto& type84 = Own<BeatType84Template>(UnitBeatArgs());
    auto& type91 = Own<BeatType91Template>(UnitBeatArgs());
    auto* cyber = new CyberBoss();
    PlayLevel(4, 19, cyber);  // a world-3 boss where the world-4 beat looks for its own
    m_player.velocity = b2Vec2(kRunSpeed, 0.0f);
    BeatInstance* gears = MakeBeat(&type84, 20.0f, 0.0f);
    Step(gears, 120);
    EXPECT_FALSE(cyber->fireCue);

    // From here no player is active, although m_player still moves. The boss is the right one for
    // type 74, so its silence comes from the missing runner alone.
    DeactivatePlayer(0);
    // cyber now points to the boss of this level, and the check after the loop reads that one.
    PlayLevel(3, 19, cyber = new CyberBoss());
    m_player.position = b2Vec2(0.0f, 0.0f);
    BeatInstance* fired = MakeBeat(&type74, 20.0f, 0.0f);
    BeatInstance* spiral = MakeBeat(&type91, 20.0f, 0.0f);
    // 200 steps cover about 35 units, well past the beats at 20, so an active runner would have
    // crossed the cue distance of 12 and the activation distance of 6.
    for (int step = 0; step < 200; ++step) {
        m_player.Step(kStep);
        type74.UpdateInstance(fired, kStep);
        type91.UpdateInstance(spiral, kStep);
    }
    EXPECT_FALSE(cyber->fireCue) << "no active player: no distance test";
    // An activated beat would show a speed of 8.
    EXPECT_EQ(fired->GetAnimationSpeed(), 1.0f);
    EXPECT_FALSE(BeatType91Template::IsLaunched(spiral));
}

// The flight starts 6 below the spiral's centre and takes its distance to
// the beat's spiral point / 10.66 seconds.
TEST_F(ObstacleBeats, Type91LaunchesOneFlightTimeAheadAndType90IsNeverOutOfRange) {
    auto& type91 = Own<BeatType91Template>(UnitBeatArgs());
    m_player.position = b2Vec2(-20.0f, 0.0f);
    m_player.velocity = b2Vec2(kRunSpeed, 0.0f);
    BeatInstance* beat = MakeBeat(&type91, 30.0f, 6.0f);
    float launchedAt = 0.0f;
    // 300 steps are five seconds, or 53 units, enough to cross the 50 units to the beat. The loop
    // ends in the first launched frame; without a launch launchedAt stays 0 and the comparison
    // below fails.
    for (int step = 0; step < 300 && launchedAt == 0.0f; ++step) {
        m_player.Step(kStep);
        type91.UpdateInstance(beat, kStep);
        // This is the time left until the runner reaches the beat, not the time since the start.
        if (BeatType91Template::IsLaunched(beat)) launchedAt = (30.0f - m_player.position.x) / kRunSpeed;
    }
    const Vector4 point = GetSpiralPoint(Vector4(30.0f, 6.0f, 0.0f, 0.0f));
    const Vector4 centre = GetSpiralCentre();
    const float dx = point.x - centre.x;
    const float dy = point.y - centre.y - 6.0f;
    const float dz = point.z - centre.z;
    EXPECT_NEAR(launchedAt, std::sqrt(dx * dx + dy * dy + dz * dz) / 10.66f + 0.0941667f, kStep);
    // Reset has to take the launch back, or the beat would count as launched on the next run.
    beat->Reset();
    EXPECT_FALSE(BeatType91Template::IsLaunched(beat));

    auto& type90 = Own<BeatType90Template>(UnitBeatArgs());
    BeatInstance* left = MakeBeat(&type90, -500.0f, 0.0f);
    Spawn(left);
    EXPECT_FALSE(type90.IsOutOfRange(left));
    // The plain obstacle sits at the same x of -500, so the different answers come from the type
    // and not from the place.
    auto& plain = Own<BeatType21Template>(UnitBeatArgs());
    BeatInstance* plainLeft = MakeBeat(&plain, -500.0f, 0.0f);
    Spawn(plainLeft);
    EXPECT_TRUE(plain.IsOutOfRange(plainLeft)) << "a plain obstacle that far behind is";
}
