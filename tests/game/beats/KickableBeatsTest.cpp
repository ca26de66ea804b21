// The kickable beats against stand-in runner, sound manager, note player and
// bosses: what a kick scores, plays and counts, the bonk and its damaged
// look, the guard, and what the boss members do to their own world's boss.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/beats/KickableBeats.h"
#include "game/bosses/CyberBoss.h"
#include "game/bosses/GearsBoss.h"
#include "game/levels/AnimatedModel.h"
#include "game/save/SaveGame.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/game/beats/BeatFamilyTestKit.h"

namespace {

constexpr int kVariants = 3;
// Works out at 10.6667 units a second; the cue distance of the type-76 beat further down is
// derived from it.
constexpr float kRunSpeed = 4.0f * 160.0f / 60.0f;

// A kickable type with kVariants empty models in every group, so the chosen group and variant show.
template <class Kickable>
class Variants : public Kickable {
public:
    Variants() : Kickable(UnitBeatArgs("kickable")) {}
    // Gives every group the indices 0 to 2. The damage test needs this many, since two bonks move
    // a beat from index 0 to 1 and then to 2.
    void CreatePart(int group, BeatInstance* instance) override {
        for (int i = 0; i < kVariants; ++i) instance->AddPart(group, new AnimatedModel());
    }
};

// Read from the live save data, so a test that expects exact counts has to reset that data first.
uint32_t Kicked() { return SaveGame::GetStatistics()->obstaclesKicked; }
uint32_t SlideKicked() { return SaveGame::GetStatistics()->obstaclesSlideKicked; }

// Adds a gamepad on player 0's slot to the family fixture, because these tests count rumbles. The
// slot is not part of the fixture object, so TearDown has to undo what SetUp did to it.
class KickableBeats : public BeatFamilyTest {
protected:
    void SetUp() override {
        BeatFamilyTest::SetUp();
        // A gamepad on player 0's slot, so that rumbles are queued.
        SetKeyboardInputActive(false);
        GetPlayerInputSlot(0).device = 0;
        GetPlayerInputSlot(0).rumbleCount = 0;
    }
    void TearDown() override {
        GetPlayerInputSlot(0).device = -1;
        GetPlayerInputSlot(0).rumbleCount = 0;
        SetKeyboardInputActive(true);
        BeatFamilyTest::TearDown();
    }
    static int Rumbles() { return GetPlayerInputSlot(0).rumbleCount; }

    // The runner running at the run speed from 0.
    void RunFromZero() {
        // Only position and velocity are set; the runner moves when a test steps it, so distances
        // can be read between steps.
        m_player.position = b2Vec2(0.0f, 0.0f);
        m_player.velocity = b2Vec2(kRunSpeed, 0.0f);
    }
};

}  // namespace

TEST_F(KickableBeats, AKickScoresPlaysAndCountsByWorldAndActStateAndAHitRunnerKicksNothing) {
    // One row per combination that changes the outcome: the act state picks the statistic, the
    // world picks the sounds, the mode level picks the multiplier, and hit or respawn stops the
    // kick entirely.
    struct Case {
        const char* what;
        int world;
        int actState;
        bool hit, respawn;
        uint32_t modeLevel;
        int32_t draw;  // picks the kick sound of a main world
    } const cases[] = {
        {"kick", 0, kActStateKicking, false, false, 1, 0},
        {"slide-kick", 2, kActStateSlideKicking, false, false, 1, 3},
        {"kick in Mega", 4, kActStateKicking, false, false, 2, 6},
        {"retro kick", 5, kActStateKicking, false, false, 1, 1},
        {"retro slide-kick", 6, kActStateSlideKicking, false, false, 1, 1},
        {"hit", 0, kActStateKicking, true, false, 1, 0},
        {"respawning", 0, kActStateKicking, false, true, 1, 0},
    };
    auto& kickable = Own<Variants<BeatType23Template>>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayLevel(c.world, 3);
        // The kick counters are compared with 0 and 1, so counts from earlier cases must not
        // remain.
        ResetSaveGameData(*SaveGame::GetData());
        GetRunRecord(0)->SetScore(0);
        GetPlayerMode(0)->level = c.modeLevel;
        GetPlayerInputSlot(0).rumbleCount = 0;
        // Scripted before the kick, which takes its sound from this value in the main worlds.
        ScriptDraws({c.draw});
        Sounds().clear();
        m_player.actState = c.actState;
        m_player.hit = c.hit;
        m_player.respawnIssued = c.respawn;
        BeatInstance* beat = MakeBeat(&kickable, 10.0f, 2.0f);
        ASSERT_EQ(beat->GetCurrentPartGroup(), 1) << "placed in its group-1 look";
        kickable.OnKick(beat, 0);
        // A refused kick leaves no trace at all: no score, sound, count or rumble, and the beat
        // keeps its placed look and can still be kicked.
        if (c.hit || c.respawn) {
            EXPECT_EQ(Score(), 0);
            EXPECT_TRUE(Sounds().empty());
            EXPECT_FALSE(beat->IsDone());
            EXPECT_EQ(beat->GetCurrentPartGroup(), 1);
            EXPECT_EQ(Kicked() + SlideKicked(), 0u);
            EXPECT_EQ(Rumbles(), 0);
            continue;
        }
        // Taken from the record after the mode level was set, so the Mega row is compared with its
        // own multiplier rather than a fixed number.
        int32_t multiplier = GetPlayerMode(0)->GetRecord()->GetScoreMultiplier();
        EXPECT_EQ(Score(), kBeatKickScore * multiplier);
        ASSERT_EQ(Sounds().size(), 2u);
        EXPECT_EQ(Sounds()[0].timing, SoundTiming::kHalfBeat);
        EXPECT_EQ(Sounds()[1].timing, SoundTiming::kHalfBeat);
        if (c.world >= 5) {
            // Retro worlds still record two sounds, but the first carries no note event, and the
            // second is one fixed sound whatever the draw.
            EXPECT_EQ(Sounds()[0].eventIndex, -1) << "no note";
            EXPECT_EQ(Sounds()[1].eventIndex, 354) << "sound 54";
            EXPECT_EQ(Sounds()[1].volume, KeyVolume(603));
        } else {
            EXPECT_EQ(Sounds()[0].eventIndex, kNote);
            EXPECT_EQ(Sounds()[0].volume, KeyVolume(1));
            // The draw is reduced modulo 4: draws 0 and 3 give 339 and 342, and the Mega row's 6
            // gives 6 % 4 = 2, so 341.
            EXPECT_EQ(Sounds()[1].eventIndex, 339 + c.draw % 4) << "sounds 39 to 42";
            EXPECT_EQ(Sounds()[1].volume, KeyVolume(7));
        }
        EXPECT_TRUE(beat->IsDone());
        EXPECT_EQ(beat->GetCurrentPartGroup(), 3);
        bool slide = c.actState == kActStateSlideKicking;
        // A kick raises exactly one of the two counters, never both; the score does not depend on
        // which.
        EXPECT_EQ(Kicked(), slide ? 0u : 1u);
        EXPECT_EQ(SlideKicked(), slide ? 1u : 0u);
        EXPECT_EQ(Rumbles(), 1);
        EXPECT_FALSE(m_player.hit) << "a kick is no bonk";
    }
    // The last row leaves the flag set on the shared runner.
    m_player.respawnIssued = false;
}

TEST_F(KickableBeats, TouchedUnkickedABeatBonksAndKeepsItsDamageOverARestart) {
    auto& kickable = Own<Variants<BeatType23Template>>();
    BeatInstance* beat = MakeBeat(&kickable, 10.0f, 0.0f);
    // A velocity on all three axes, so the check below proves that the bonk stops the beat
    // completely.
    beat->SetVelocity3(Vector4(-2.0f, 1.0f, 0.5f, 0.0f));
    kickable.OnContact(beat, 0);
    EXPECT_TRUE(m_player.hit);
    // Exactly one bonk with the fall flag; a second entry would mean the touch was handled twice.
    EXPECT_EQ(m_player.bonkFlags, std::vector<PlayerBonkFlag>{kBonkFall});
    EXPECT_TRUE(beat->IsDone());
    EXPECT_EQ(beat->GetVelocity3(), Vector4());
    EXPECT_EQ(beat->GetCurrentPartGroup(), 1);
    EXPECT_EQ(beat->GetCurrentPartIndex(), 1) << "the first damaged variant";
    // The runner is still hit from the first bonk, so the guard stops this touch and the damage
    // does not advance to index 2.
    kickable.OnContact(beat, 0);
    EXPECT_EQ(beat->GetPartLimit(), 1) << "a hit runner bonks nothing more";
    EXPECT_EQ(Score(), 0);

    // Cleared because the touch after the reset must get past the guard.
    m_player.hit = false;
    beat->Reset();
    EXPECT_FALSE(beat->IsDone());
    EXPECT_EQ(beat->GetCurrentPartGroup(), 1);
    // Reset reopens the beat but keeps its damaged look, so the damage adds up over restarts: the
    // next bonk goes on to index 2 instead of starting again at 1.
    EXPECT_EQ(beat->GetCurrentPartIndex(), 1) << "still damaged";
    kickable.OnContact(beat, 0);
    EXPECT_EQ(beat->GetCurrentPartIndex(), 2);

    // A sweep only marks it done; in perfect mode a touch bonks nothing and a
    // sweep of a placed beat is a kick.
    m_player.hit = false;
    Tuning::DebugPerfectMode = true;
    // The last argument flags the placement, which perfect mode asks for before it turns a sweep
    // into a kick.
    BeatInstance* placed = MakeBeat(&kickable, 20.0f, 0.0f, 1);
    kickable.OnContact(placed, 0);
    EXPECT_FALSE(m_player.hit);
    kickable.OnHit(placed, 0);
    // The sweep took the same path as a kick: the kicked look and the full kick score.
    EXPECT_EQ(placed->GetCurrentPartGroup(), 3);
    EXPECT_EQ(Score(), kBeatKickScore);
    Tuning::DebugPerfectMode = false;
    BeatInstance* swept = MakeBeat(&kickable, 30.0f, 0.0f, 1);
    // Flagged like the one before but with perfect mode off, so the sweep finishes the beat
    // without a kick: the look stays in group 1 and the score does not move.
    kickable.OnHit(swept, 0);
    EXPECT_TRUE(swept->IsDone());
    EXPECT_EQ(swept->GetCurrentPartGroup(), 1);
    EXPECT_EQ(Score(), kBeatKickScore);
}

// The frames at which the type-88 beat activated itself and asked for a
// shot, by its offset ahead of the runner; each activation is put back to
// group 1 so that a second one would show.
TEST_F(KickableBeats, Type88ActivatesOnceTwelveAheadAndAsksOnlyItsOwnBossToShoot) {
    // The beat's own activation must not depend on the boss, so all three rows expect it; only the
    // first expects a shot request.
    struct Case {
        const char* what;
        int world;
        int boss;  // 0 none, 3 a world-3 boss, 4 a world-4 boss
    } const cases[] = {
        {"the world-4 boss level", 4, 4},
        {"another world's boss", 4, 3},
        {"no boss", 4, 0},
    };
    auto& type88 = Own<Variants<BeatType88Template>>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelBoss* boss = c.boss == 4   ? static_cast<LevelBoss*>(new GearsBoss())
                          : c.boss == 3 ? static_cast<LevelBoss*>(new CyberBoss())
                                        : nullptr;
        PlayLevel(c.world, 19, boss);
        // Gives null when the boss belongs to another world or there is none, so the checks below
        // can use this one pointer to ask whether a request is due.
        auto* gears = BossOfWorld<GearsBoss>(boss);
        BeatInstance* beat = MakeBeat(&type88, 30.0f, 0.0f);
        Spawn(beat);
        RunFromZero();
        int activations = 0;
        int requests = 0;
        float activateOffset = 0.0f;
        float requestOffset = 0.0f;
        // The beat starts 30 ahead and activates at 12, so the runner has to cover 18 units, about
        // 1.69 seconds at 10.6667 a second. The remaining steps would reveal a second activation.
        for (int step = 0; step < 240; ++step) {
            Step(beat);
            float offset = beat->GetPosition().x - m_player.position.x;
            if (beat->GetCurrentPartGroup() == 2) {
                ++activations;
                activateOffset = offset;
                EXPECT_TRUE(beat->IsActivated());
                // Put back to group 1 so that the next activation, if one came, would be seen as a
                // change and counted.
                beat->SetPartGroup(1, false);
            }
            if (gears != nullptr && gears->shootRequest) {
                ++requests;
                requestOffset = offset;
                // The boss flag stays up once raised, so it is cleared here to count separate
                // requests instead of steps.
                gears->shootRequest = false;
            }
        }
        EXPECT_EQ(activations, 1);
        // The runner closes in by a fixed distance each step, so the first step past the threshold
        // can miss 12 slightly; half a step is allowed here and a full one for the request.
        EXPECT_NEAR(activateOffset, 12.0f, kRunnerStep / 2.0f);
        EXPECT_EQ(requests, gears != nullptr ? 1 : 0);
        if (gears != nullptr) {
            EXPECT_NEAR(requestOffset, 12.0f, kRunnerStep);
        }
        if (auto* cyber = BossOfWorld<CyberBoss>(boss)) {
            // A world-3 boss in this level must not be signalled by a world-4 beat.
            EXPECT_FALSE(cyber->fireCue);
        }

        // An unusual speed, and a depth of 3 on the next line, so that the kick and the reset each
        // have something visible to undo.
        beat->SetAnimationSpeed(5.0f);
        beat->SetPosition3(Vector4(beat->GetPosition().x, 0.0f, 3.0f, 0.0f), false);
        type88.OnKick(beat, 0);
        EXPECT_EQ(beat->GetAnimationSpeed(), 1.0f);
        EXPECT_EQ(beat->GetCurrentPartGroup(), 3);
        beat->Reset();
        // The kick restores the speed, but the depth is brought back to 0 by the reset.
        EXPECT_EQ(beat->GetPosition3().z, 0.0f);
        EXPECT_EQ(beat->GetCurrentPartGroup(), 1) << "the family's reset look";
    }
}

// This beat has two thresholds: it cues the boss first, at about 12 units, and activates itself at
// 6. The cue needs the world-3 boss, the activation does not.
TEST_F(KickableBeats, Type76RegistersAndCuesOnlyTheWorld3BossAndActivatesAtTheFireDistance) {
    struct Case {
        const char* what;
        int boss;
    } const cases[] = {{"the world-3 boss", 3}, {"another world's boss", 4}, {"no boss", 0}};
    auto& type76 = Own<Variants<BeatType76Template>>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelBoss* boss = c.boss == 3   ? static_cast<LevelBoss*>(new CyberBoss())
                          : c.boss == 4 ? static_cast<LevelBoss*>(new GearsBoss())
                                        : nullptr;
        PlayLevel(3, 19, boss);
        auto* cyber = BossOfWorld<CyberBoss>(boss);
        BeatInstance* beat = MakeBeat(&type76, 30.0f, 0.0f);
        EXPECT_EQ(beat->GetCurrentPartGroup(), 1);
        if (cyber != nullptr) {
            // Making the beat is enough to register it, before any update has run; the boss keeps
            // it in its unassigned list.
            ASSERT_EQ(cyber->GetUnassigned().Num(), 1);
            EXPECT_EQ(cyber->GetUnassigned()[0], beat);
        }
        RunFromZero();
        int cues = 0;
        float cueOffset = 0.0f;
        float activateOffset = 0.0f;
        for (int step = 0; step < 200; ++step) {
            // The runner moves before the beat is updated, so the offset read below is the one the
            // beat has just acted on.
            m_player.Step(kStep);
            type76.UpdateInstance(beat, kStep);
            float offset = beat->GetPosition().x - m_player.position.x;
            if (cyber != nullptr && cyber->fireCue) {
                ++cues;
                cueOffset = offset;
                // Lowered after each reading, so a cue repeated on a later step would raise the
                // count above one.
                cyber->fireCue = false;
            }
            // Zero stands for not yet activated, so only the first step in group 2 is recorded.
            // The beat is left in that group, since the speed it sets is checked afterwards.
            if (activateOffset == 0.0f && beat->GetCurrentPartGroup() == 2) activateOffset = offset;
        }
        EXPECT_EQ(cues, cyber != nullptr ? 1 : 0);
        if (cyber != nullptr) {
            // 1.5 * 0.375 = 0.5625 seconds of running, which at 10.6667 units a second is 6 units.
            // Added to the fire distance of 6, the cue falls 12 units ahead.
            EXPECT_NEAR(cueOffset, 6.0f + 1.5f * 0.375f * kRunSpeed, kRunnerStep / 2.0f);
        }
        EXPECT_NEAR(activateOffset, 6.0f, kRunnerStep / 2.0f);
        // The activation's animation speed lasts until the kick below sets it back to 1.
        EXPECT_EQ(beat->GetAnimationSpeed(), 24.0f);
        type76.OnKick(beat, 0);
        EXPECT_EQ(beat->GetAnimationSpeed(), 1.0f);
        EXPECT_EQ(beat->GetCurrentPartGroup(), 3);
        if (auto* gears = BossOfWorld<GearsBoss>(boss)) {
            // Kicking this type does not hit a world-4 boss, unlike type 94 in the next test.
            EXPECT_FALSE(gears->hit);
        }
    }
}

TEST_F(KickableBeats, SpiralKickablesStayInRangeAndAKicked94HitsOnlyTheWorld4Boss) {
    struct Case {
        const char* what;
        int boss;
    } const cases[] = {{"the world-4 boss", 4}, {"another world's boss", 3}, {"no boss", 0}};
    auto& type93 = Own<Variants<BeatType93Template>>();
    auto& type94 = Own<Variants<BeatType94Template>>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelBoss* boss = c.boss == 4   ? static_cast<LevelBoss*>(new GearsBoss())
                          : c.boss == 3 ? static_cast<LevelBoss*>(new CyberBoss())
                                        : nullptr;
        PlayLevel(4, 19, boss);
        auto* gears = BossOfWorld<GearsBoss>(boss);
        // Both beats sit at -500, a distance chosen to show that these two types are not dropped
        // for being far from the runner.
        BeatInstance* plain = MakeBeat(&type93, -500.0f, 0.0f);
        BeatInstance* hitting = MakeBeat(&type94, -500.0f, 0.0f);
        Spawn(plain);
        Spawn(hitting);
        EXPECT_FALSE(type93.IsOutOfRange(plain));
        EXPECT_FALSE(type94.IsOutOfRange(hitting));
        // Type 93 is kicked first, while the boss is still unhit; in the other order its flag
        // could no longer show which beat had hit it.
        type93.OnKick(plain, 0);
        EXPECT_TRUE(plain->IsDone());
        if (gears != nullptr) {
            EXPECT_FALSE(gears->hit) << "a kicked 93 is no hit";
        }
        type94.OnKick(hitting, 0);
        EXPECT_TRUE(hitting->IsDone());
        // The kicked look appears in all three rows, so the beat's own reaction does not rely on
        // finding its boss.
        EXPECT_EQ(hitting->GetCurrentPartGroup(), 3);
        if (gears != nullptr) {
            EXPECT_TRUE(gears->hit);
        }
        // Both kicks pay the plain kick score; hitting the boss adds nothing to it.
        EXPECT_EQ(Score(), 2 * kBeatKickScore);
        // Cleared so that the next row again starts from zero and expects just its own two kicks.
        GetRunRecord(0)->SetScore(0);
    }
}
