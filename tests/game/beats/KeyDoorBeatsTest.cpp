// Keys and doors: the key bit of each column, keys that cannot be taken
// before the world's special level is completed, doors that open for their
// key's bit and hit the runner otherwise, and beats passed untouched.

#include <gtest/gtest.h>

#include <string>

#include "game/beats/BeatInstance.h"
#include "game/beats/KeyDoorBeats.h"
#include "game/levels/CurrentWorld.h"
#include "game/save/RunRecord.h"
#include "game/sound/SoundId.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/game/beats/BeatPlayKit.h"

namespace {

// Pairs key and door templates through the shared m_runner.playerKeyBits: a key's OnContact sets a
// bit there, and a door's OnContact tests it. Whether a key can be taken depends on the current
// world's special level, so SetUp selects world 1 and completes that level there, while a test of
// locked keys moves to another world. The calls act only on a runner who is neither hit nor
// respawning, which is why tests clear the hit flag between steps.
class KeyDoorTest : public BeatSoundTest {
protected:
    void SetUp() override {
        BeatSoundTest::SetUp();
        // The two bonuses differ, so a key's score cannot be mistaken for a door's.
        Tuning::XScoreBonusKey = 500;
        Tuning::XScoreBonusDoor = 700;
        SetCurrentWorldIndex(1);
        CompleteSpecialLevel(1);
    }
};

}  // namespace

TEST_F(KeyDoorTest, EachKeySetsItsColumnsBitAndThatColumnsDoorOpensWithIt) {
    // 45 and 46 (doors 52 and 53) swap their bits.
    const uint8_t bits[7] = {0x01, 0x02, 0x08, 0x04, 0x10, 0x20, 0x40};
    // A column joins key 43 + n with door 50 + n. Column 2, for example, is key 45 with door 52
    // and expects 0x08, not the 0x04 that a plain shift by the column would give.
    for (int column = 0; column < 7; ++column) {
        BeatTypes43To49Template key(UnitBeatArgs(), 43 + column);
        BeatTypes50To56Template door(UnitBeatArgs(), 50 + column);
        EXPECT_EQ(GetKeyBit(43 + column), bits[column]);
        EXPECT_EQ(GetKeyBit(50 + column), bits[column]);
        // Starting from no bits means the door below can only open through this column's key.
        m_runner.playerKeyBits = 0;
        m_runner.hit = false;
        key.OnContact(Place(&key, 2.0f, 0.0f), 0);
        EXPECT_EQ(m_runner.playerKeyBits, bits[column]) << "key " << 43 + column;
        BeatInstance* opened = Place(&door, 4.0f, 0.0f);
        door.OnContact(opened, 0);
        EXPECT_FALSE(m_runner.hit) << "door " << 50 + column;
        EXPECT_TRUE(opened->IsDone());
        EXPECT_FALSE(opened->IsMarkedForRemoval()) << "an open door stays in play";
    }
    // 42 and 57 lie just outside the key and door ranges and must map to no bit.
    EXPECT_EQ(GetKeyBit(42), 0);
    EXPECT_EQ(GetKeyBit(57), 0);
}

TEST_F(KeyDoorTest, TakingAKeyScoresCountsSoundsAndRumbles) {
    Tuning::XScoreMultiplierHyper = 3;  // the start mode's
    BeatTypes43To49Template key(UnitBeatArgs(), 44);
    BeatInstance* instance = Place(&key, 3.0f, 1.0f);
    EXPECT_EQ(instance->GetCurrentPartIndex(), 0) << "takeable from the start";
    key.OnContact(instance, 0);
    RunRecord* record = GetRunRecord(0);
    // The bonus of 500 from SetUp times the multiplier of 3 set above. The record's key bonus
    // holds the multiplied amount too, not the plain one.
    const int32_t multiplied = 1500;
    EXPECT_EQ(record->GetScore(), multiplied);
    EXPECT_EQ(record->GetBonusPoints(kBonusKeys), multiplied);
    EXPECT_EQ(record->GetKeys(), 1);
    EXPECT_TRUE(instance->IsDone());
    // A taken key leaves play, whereas a door that has opened stays.
    EXPECT_TRUE(instance->IsMarkedForRemoval());
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(Sounds()[0].eventIndex, SoundIdToEvent(45));
    EXPECT_EQ(Sounds()[0].volume, VolumeOfKey(5));
    EXPECT_EQ(Sounds()[0].timing, SoundTiming::kBeat);
    ASSERT_EQ(Rumbles(), 1);
    EXPECT_EQ(GetPlayerInputSlot(0).rumble[0].strength, Tuning::RumbleSmallMagnitude);
    // 60 / BPM is the length of one beat in seconds, so the tuned duration is counted in beats and
    // queued in seconds.
    EXPECT_FLOAT_EQ(GetPlayerInputSlot(0).rumble[0].duration,
                    60.0f * Tuning::RumbleSmallDuration / Tuning::TimingLevelBpm);
}

TEST_F(KeyDoorTest, BeforeTheSpecialLevelIsCompletedAKeyShowsItsOtherPartAndCannotBeTaken) {
    // SetUp completed the special level of world 1 only, so in world 2 the key is still locked.
    SetCurrentWorldIndex(2);
    BeatTypes43To49Template key(UnitBeatArgs(), 43);
    BeatInstance* instance = Place(&key, 3.0f, 0.0f);
    EXPECT_EQ(instance->GetCurrentPartIndex(), 1) << "from the moment it is made";
    key.OnContact(instance, 0);
    EXPECT_EQ(m_runner.playerKeyBits, 0);
    EXPECT_EQ(Score(), 0);
    EXPECT_FALSE(instance->IsDone());
    EXPECT_FALSE(instance->IsMarkedForRemoval());
    EXPECT_TRUE(Sounds().empty());
    // The part is chosen again on each idle call; while the level is incomplete the choice stays
    // the same.
    key.OnIdle(instance, 0);
    EXPECT_EQ(instance->GetCurrentPartIndex(), 1);

    CompleteSpecialLevel(2);
    // Completing the level does not by itself change the instance. The next idle call picks up the
    // new state and shows the takeable part.
    key.OnIdle(instance, 0);
    EXPECT_EQ(instance->GetCurrentPartIndex(), 0) << "the idle choice is made again";
}

TEST_F(KeyDoorTest, ADoorHitsTheRunnerWithoutItsBitAndASecondDoorOpensWithTheSameKey) {
    BeatTypes43To49Template key45(UnitBeatArgs(), 45);
    BeatTypes43To49Template key46(UnitBeatArgs(), 46);
    BeatTypes50To56Template door53(UnitBeatArgs(), 53);
    key45.OnContact(Place(&key45, 1.0f, 0.0f), 0);
    // Key 45 gives 0x08, but door 53 wants 0x04: these are the two columns with swapped bits,
    // where a mix-up would show.
    ASSERT_EQ(m_runner.playerKeyBits, 0x08);

    BeatInstance* shut = Place(&door53, 5.0f, 0.0f);
    door53.OnContact(shut, 0);
    EXPECT_TRUE(m_runner.hit) << "key 45 does not open door 53";
    // A shut door is finished by its collision as well, so it does not strike the runner again.
    EXPECT_TRUE(shut->IsDone());
    int32_t afterKey = Score();

    // Without this the guard would make key 46 do nothing, and the doors below would stay shut.
    m_runner.hit = false;
    key46.OnContact(Place(&key46, 6.0f, 0.0f), 0);
    int32_t afterKeys = Score();
    Sounds().clear();
    for (float x : {8.0f, 12.0f}) {
        BeatInstance* door = Place(&door53, x, 0.0f);
        door53.OnContact(door, 0);
        EXPECT_FALSE(m_runner.hit) << "door at " << x;
        EXPECT_TRUE(door->IsDone());
    }
    // 0x08 from key 45 and 0x04 from key 46. Both bits survive two door openings, which is why the
    // second door opens too.
    EXPECT_EQ(m_runner.playerKeyBits, 0x0C) << "a door does not use the key up";
    EXPECT_GT(afterKeys, afterKey);
    // Measured from the score after both keys, so only the two doors count, each paying its 700
    // through the record's multiplier.
    EXPECT_EQ(Score() - afterKeys, 2 * GetRunRecord(0)->GetMultipliedPoints(700));
    EXPECT_EQ(Sounds().size(), 2u);
}

TEST_F(KeyDoorTest, NothingHappensWhileTheRunnerIsHitOrRespawning) {
    BeatTypes43To49Template key(UnitBeatArgs(), 43);
    BeatTypes50To56Template door(UnitBeatArgs(), 50);
    // The first pass has a hit runner, the second one who is respawning but not hit, so each
    // condition is shown to be enough alone.
    for (bool respawn : {false, true}) {
        m_runner.hit = !respawn;
        m_runner.respawnIssued = respawn;
        BeatInstance* k = Place(&key, 2.0f, 0.0f);
        BeatInstance* d = Place(&door, 4.0f, 0.0f);
        key.OnContact(k, 0);
        door.OnContact(d, 0);
        // Well beyond the right edges at 2.5 and 4.5, so the sweeps that follow would finish both
        // beats if the guard did not stop them.
        m_runner.position = b2Vec2(10.0f, 0.0f);
        key.OnHit(k, 0);
        door.OnHit(d, 0);
        EXPECT_EQ(m_runner.playerKeyBits, 0);
        EXPECT_FALSE(k->IsDone());
        EXPECT_FALSE(d->IsDone());
        EXPECT_EQ(m_runner.hit, !respawn) << "the door hits no one";
        // Back to the start, so the second pass touches its new beats from the same place as the
        // first.
        m_runner.position = b2Vec2(0.0f, 0.0f);
    }
    EXPECT_EQ(Score(), 0);
}

TEST_F(KeyDoorTest, AKeyOrDoorPassedUntouchedIsDoneWithoutScore) {
    BeatTypes43To49Template key(UnitBeatArgs(), 47);
    BeatTypes50To56Template door(UnitBeatArgs(), 54);
    // The casts give both pointers the one type that the braced list needs.
    for (BeatTemplate* beat : {static_cast<BeatTemplate*>(&key), static_cast<BeatTemplate*>(&door)}) {
        BeatInstance* instance = Place(beat, 10.0f, 0.0f);
        // Its right edge is at 10.5; the pass comes 0.2666667 before it.
        m_runner.position = b2Vec2(10.23f, 0.0f);
        // 10.5 - 0.2666667 = 10.2333, so this sweep from 10.23 comes just before the pass line and
        // the one from 10.24 just after it.
        beat->OnHit(instance, 0);
        EXPECT_FALSE(instance->IsDone()) << beat->GetType();
        m_runner.position = b2Vec2(10.24f, 0.0f);
        beat->OnHit(instance, 0);
        EXPECT_TRUE(instance->IsDone()) << beat->GetType();
        EXPECT_FALSE(instance->IsMarkedForRemoval());
        // Only a touch makes a door hit the runner; passing it without its bit has no penalty.
        EXPECT_FALSE(m_runner.hit);
    }
    EXPECT_EQ(Score(), 0);
    EXPECT_TRUE(Sounds().empty());
}
