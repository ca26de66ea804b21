// Super-jump pads, trampolines, the speed boost and probe markers: what
// touching arms, what the jump scores and sounds, the strike target the
// type-63 pad gives the Sky boss, and when the markers are done.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/effects/EffectInstance.h"
#include "engine/scene/SceneNode.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/JumpPadBeats.h"
#include "game/bosses/GearsBoss.h"
#include "game/bosses/SkyBoss.h"
#include "game/levels/EffectPools.h"
#include "game/levels/GameRandom.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/sound/SoundId.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/game/beats/BeatPlayKit.h"

namespace {

// Exercises each jump beat directly through its template and reads the effects from the shared
// m_runner, score, sound list and rumble slot. Pads work in two stages: OnContact stores a
// strength and the instance on the runner, and OnSuccess, the jump itself, scores, sounds and
// finishes the pad. Trampolines and the boost do their work in OnContact already, while probe
// markers react only to UpdateInstance. Random sound choices come from the value held here, so a
// test sets it before the call that draws.
int32_t g_draw = 0;
int32_t Draw() { return g_draw; }

// Pins the bonuses and the random source, so the tests can compare against plain numbers such as
// 3000 and name the exact sound.
class JumpPadTest : public BeatSoundTest {
protected:
    void SetUp() override {
        BeatSoundTest::SetUp();
        Tuning::XScoreBonusSuperJump = 3000;
        Tuning::XScoreBonusGoomba = 2000;
        Tuning::XScoreBonusSpeedBoost = 3000;
        g_draw = 0;
        // Draw reads the global at call time, so a test can change g_draw later without installing
        // the source again.
        SetGameRandomSource(&Draw);
    }
};

}  // namespace

TEST_F(JumpPadTest, TouchingAPadArmsItsStrengthWithoutScoringAndTheJumpScoresWithOneOfTwoSounds) {
    // Strength rises from 1 to 3 over types 24 to 26, and type 63 shares type 24's strength and
    // sounds. In each sound pair the higher number belongs to an even draw: type 25 plays 4 for a
    // draw of 0 and 3 for a draw of 1.
    const struct {
        int type;
        uint8_t strength;
        int sounds[2];  // for a draw of 0, then 1
    } pads[] = {{24, 1, {2, 1}}, {25, 2, {4, 3}}, {26, 3, {6, 5}}, {63, 1, {2, 1}}};
    for (const auto& pad : pads) {
        BeatTypes24To26Template ranged(UnitBeatArgs(), pad.type);
        BeatType63Template strike(UnitBeatArgs());
        // Type 63 has a class of its own, so the loop works through a base pointer and puts both
        // classes through the same checks.
        BeatTemplate* beat = pad.type == 63 ? static_cast<BeatTemplate*>(&strike) : &ranged;
        const std::string what = "type " + std::to_string(pad.type);
        for (int draw = 0; draw < 2; ++draw) {
            GetRunRecord(0)->SetScore(0);
            Sounds().clear();
            // Gives 2 and 3, whose lowest bits are 0 and 1; a choice made from the whole value
            // would not match the table.
            g_draw = draw + 2;  // only the lowest bit counts
            // Cleared each time, or the strength left by the previous draw would satisfy the check
            // after the touch.
            m_runner.springType = 0;
            BeatInstance* instance = Place(beat, 5.0f, 0.0f);
            beat->OnContact(instance, 0);
            EXPECT_EQ(m_runner.springType, pad.strength) << what;
            EXPECT_EQ(m_runner.springInstance, instance) << what;
            EXPECT_EQ(Score(), 0) << what;
            EXPECT_TRUE(Sounds().empty()) << what;
            EXPECT_FALSE(instance->IsDone()) << what;

            // Stands for the runner's jump from the armed pad. Everything the touch held back,
            // which is score, sound and done state, must appear now.
            beat->OnSuccess(instance, 0);
            EXPECT_EQ(Score(), 3000) << what;
            ASSERT_EQ(Sounds().size(), 1u) << what;
            EXPECT_EQ(Sounds()[0].eventIndex, SoundIdToEvent(pad.sounds[draw])) << what << " draw " << draw;
            EXPECT_EQ(Sounds()[0].volume, VolumeOfKey(21)) << what;
            EXPECT_EQ(Sounds()[0].timing, SoundTiming::kBeat) << what;
            EXPECT_TRUE(instance->IsDone());
            EXPECT_TRUE(instance->IsSuccess());
            // A used pad stays in play, unlike a taken key.
            EXPECT_FALSE(instance->IsMarkedForRemoval());
        }
    }

    // The retro worlds' pads have their own sound.
    SetCurrentWorldIndex(6);
    Sounds().clear();
    BeatTypes24To26Template pad(UnitBeatArgs(), 26);
    pad.OnSuccess(Place(&pad, 5.0f, 0.0f), 0);
    ASSERT_EQ(Sounds().size(), 1u);
    // World 6 replaces both of type 26's sounds, 6 and 5, with this single one, and the volume
    // comes from key 605 instead of 21.
    EXPECT_EQ(Sounds()[0].eventIndex, SoundIdToEvent(62));
    EXPECT_EQ(Sounds()[0].volume, VolumeOfKey(605));
}

TEST_F(JumpPadTest, PadsAreGuardedAndThePerfectModeRuleJumpsForTheRunner) {
    BeatTypes24To26Template pad(UnitBeatArgs(), 25);
    m_runner.hit = true;
    BeatInstance* instance = Place(&pad, 5.0f, 0.0f);
    pad.OnContact(instance, 0);
    // A strength of 0 means that nothing is armed, so the guarded touch left the runner alone.
    EXPECT_EQ(m_runner.springType, 0);
    m_runner.hit = false;
    pad.OnHit(instance, 0);
    EXPECT_FALSE(instance->IsDone()) << "a hit without perfect mode does nothing";

    Tuning::DebugPerfectMode = true;
    pad.OnHit(instance, 0);
    EXPECT_FALSE(instance->IsDone()) << "only for a flagged placement";
    // The last argument flags the placement. Perfect mode needs that flag as well as the tuning
    // switch, which the unflagged instance above has just shown.
    BeatInstance* flagged = Place(&pad, 7.0f, 0.0f, 1);
    // Here the touch goes straight to the success path, so the full bonus arrives without a
    // separate OnSuccess call.
    pad.OnContact(flagged, 0);
    EXPECT_EQ(m_runner.springType, 0) << "nothing armed: the jump counts at once";
    EXPECT_TRUE(flagged->IsSuccess());
    EXPECT_EQ(Score(), 3000);
}

TEST_F(JumpPadTest, TheStrikeTargetPadMarksOnlyTheSkyBossOfTheLevel) {
    SetCurrentWorldIndex(0);
    World* world = GetCurrentWorld();
    // The boss hangs on the current world's challenge, so the challenge has to be in place before
    // SetBoss can be called on it.
    world->SetChallenge(new Challenge(0, 19, nullptr));
    auto* sky = new SkyBoss();
    world->GetChallenge()->SetBoss(sky);
    BeatType63Template pad(UnitBeatArgs());
    BeatInstance* instance = Place(&pad, 40.0f, 3.0f);
    pad.OnSuccess(instance, 0);
    EXPECT_TRUE(sky->strikeTargetSet);
    // The target is the pad's own position, x 40 and y 3, with the other two components zero.
    EXPECT_EQ(sky->strikeTarget, Vector4(40.0f, 3.0f, 0.0f, 0.0f));

    // Another world's boss, or none, is not touched; the jump still scores.
    world->GetChallenge()->SetBoss(new GearsBoss());
    pad.OnSuccess(Place(&pad, 41.0f, 3.0f), 0);
    world->GetChallenge()->SetBoss(nullptr);
    pad.OnSuccess(Place(&pad, 42.0f, 3.0f), 0);
    // Covers the step before the boss: with no challenge at all, the pad must still score without
    // looking for one.
    world->SetChallenge(nullptr);
    pad.OnSuccess(Place(&pad, 43.0f, 3.0f), 0);
    // One jump with the Sky boss, one with another boss, one with no boss and one with no
    // challenge.
    EXPECT_EQ(Score(), 4 * 3000);
}

TEST_F(JumpPadTest, TrampolinesScoreWithANoteAndTypeTwentyEightWithThePadSoundToo) {
    // Variant 0 is type 27 and variant 1 is type 28. The first entry in worlds 0 is the note,
    // which arrives here as event -1; type 28 adds pad sound 2 because the draw is 0. Worlds 5 and
    // 6 play neither.
    const struct {
        int world;
        int variant;
        std::vector<std::pair<int, SoundTiming>> sounds;  // (event, timing)
    } cases[] = {
        {0, 0, {{-1, SoundTiming::kHalfBeat}}},
        {0, 1, {{-1, SoundTiming::kHalfBeat}, {SoundIdToEvent(2), SoundTiming::kBeat}}},
        {5, 0, {}},
        {6, 1, {}},
    };
    for (const auto& c : cases) {
        const std::string what = "world " + std::to_string(c.world) + " type " + std::to_string(27 + c.variant);
        SetCurrentWorldIndex(c.world);
        GetRunRecord(0)->SetScore(0);
        Sounds().clear();
        // The rumble count is checked as exactly one per case, so it cannot be left to add up.
        GetPlayerInputSlot(0).rumbleCount = 0;
        BeatTypes27To28Template trampoline(UnitBeatArgs(), c.variant);
        BeatInstance* instance = Place(&trampoline, 3.0f, 2.0f);
        trampoline.OnContact(instance, 0);
        EXPECT_EQ(Score(), 2000) << what;
        // Asserted so that the loop below never indexes beyond the recorded sounds.
        ASSERT_EQ(Sounds().size(), c.sounds.size()) << what;
        for (size_t i = 0; i < c.sounds.size(); ++i) {
            EXPECT_EQ(Sounds()[i].eventIndex, c.sounds[i].first) << what;
            EXPECT_EQ(Sounds()[i].timing, c.sounds[i].second) << what;
        }
        if (!c.sounds.empty()) {
            EXPECT_EQ(Sounds()[0].volume, VolumeOfKey(1)) << what << ": the note";
        }
        EXPECT_EQ(Rumbles(), 1) << what;
        EXPECT_TRUE(instance->IsDone());
        EXPECT_TRUE(instance->IsSuccess());
    }
    // The statistic is not reset inside the loop, so it has counted one jump for each of the four
    // cases, the silent worlds included.
    EXPECT_EQ(SaveGame::GetStatistics()->trampolinesJumpedOn, 4u);
}

TEST_F(JumpPadTest, ATrampolineReachedWhileHitScoresNothingButIsDone) {
    BeatTypes27To28Template trampoline(UnitBeatArgs(), 1);
    BeatInstance* instance = Place(&trampoline, 3.0f, 0.0f);
    // A normal bounce first, giving the 2000 points and the single rumble that the later checks
    // expect to stay unchanged.
    trampoline.OnContact(instance, 0);
    m_runner.hit = true;
    BeatInstance* late = Place(&trampoline, 6.0f, 0.0f);
    trampoline.OnContact(late, 0);
    EXPECT_FALSE(late->IsDone()) << "the touch is guarded";
    Sounds().clear();
    // OnSuccess can be reached without passing the contact guard, so it checks the hit itself:
    // score, sound and rumble are withheld, but the trampoline is still finished.
    trampoline.OnSuccess(late, 0);  // the runner's bounce, already hit
    EXPECT_EQ(Score(), 2000) << "only the first one";
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Rumbles(), 1);
    EXPECT_TRUE(late->IsDone());
    EXPECT_TRUE(late->IsSuccess());
}

TEST_F(JumpPadTest, TheBoostSetsTheSpeedBoostFlagAndIsDoneWhenPassed) {
    BeatType38Template boost(UnitBeatArgs());
    BeatInstance* touched = Place(&boost, 3.0f, 0.0f);
    // The boost has no second stage: the touch alone sets the flag, pays the bonus and finishes
    // the beat.
    boost.OnContact(touched, 0);
    EXPECT_TRUE(m_runner.boost);
    EXPECT_EQ(Score(), 3000);
    EXPECT_TRUE(touched->IsDone());
    EXPECT_FALSE(touched->IsMarkedForRemoval());

    m_runner.boost = false;
    BeatInstance* passed = Place(&boost, 10.0f, 0.0f);
    // The pass line is 10.5 - 0.2667 = 10.2333, so 10.2 is still short of it and 10.3 is beyond.
    m_runner.position = b2Vec2(10.2f, 0.0f);
    boost.OnHit(passed, 0);
    EXPECT_FALSE(passed->IsDone());
    m_runner.position = b2Vec2(10.3f, 0.0f);
    boost.OnHit(passed, 0);
    EXPECT_TRUE(passed->IsDone());
    // Passing without a touch ends the beat but gives neither the boost nor its bonus; the 3000
    // points are from the first instance.
    EXPECT_FALSE(m_runner.boost);
    EXPECT_EQ(Score(), 3000);

    m_runner.hit = true;
    boost.OnContact(Place(&boost, 12.0f, 0.0f), 0);
    EXPECT_FALSE(m_runner.boost);
}

// Probe markers need an effects file; the sound manager's resources are not wanted.
class ProbeMarkerTest : public BeatPlayTest {};

TEST_F(ProbeMarkerTest, AMarkerIsDoneOncePastItsRightEdgeAndReplaysItsIdleEffectOnReset) {
    BeatTypes35To37Template marker(UnitBeatArgs(), 1);
    // The effects have to be in place before Place, because making an instance already resets it
    // and so plays the idle effect.
    GiveEffects(marker);
    EXPECT_EQ(marker.GetType(), 36);
    BeatInstance* instance = Place(&marker, 10.0f, 0.0f);
    ASSERT_EQ(instance->GetEffectCount(), 1) << "the reset that ends its making plays the idle effect";

    // With width 1 the edge is at 10 + 0.5. Standing exactly on it does not count, and 10.51 does.
    m_runner.position = b2Vec2(10.5f, 0.0f);  // on its right edge
    marker.UpdateInstance(instance, kStep);
    EXPECT_FALSE(instance->IsDone());
    // Set before the runner moves past the edge, so the respawn is the only thing that keeps the
    // marker open.
    m_runner.respawnIssued = true;
    m_runner.position = b2Vec2(10.51f, 0.0f);
    marker.UpdateInstance(instance, kStep);
    EXPECT_FALSE(instance->IsDone()) << "nothing while the runner respawns";
    m_runner.respawnIssued = false;
    marker.UpdateInstance(instance, kStep);
    EXPECT_TRUE(instance->IsDone()) << "no margin";

    marker.OnContact(instance, 0);
    marker.OnHit(instance, 0);
    EXPECT_EQ(Score(), 0);
    // Kept for comparison: a reset that left the running effect alone would return this same
    // pointer.
    EffectInstance* first = instance->GetEffect(0);
    instance->Reset();
    EXPECT_FALSE(instance->IsDone());
    ASSERT_EQ(instance->GetEffectCount(), 1);
    EXPECT_NE(instance->GetEffect(0), first) << "played again";
    EXPECT_EQ(instance->GetEffect(0)->effectIndex, 0);
    EXPECT_EQ(GetEffectPool(0)->GetEffectCount(), 1) << "the old one dies out in the pool";
}
