// The rail rumble's shared slot timers and the rail durations from tuning.

#include <vector>

#include "game/tuning/TuningValues.h"
#include "game/zavuzi/RailFeedback.h"
#include "tests/game/zavuzi/PlayerInputTestSupport.h"

namespace {

// Drives the rail rumble through its free functions with two signed-in pads, reading results from
// each slot's rumble queue and remaining time. Starting a ride queues one rumble and sets that
// slot's timer, repeat calls count down the slots that are on, and a stop ends one slot and
// empties its queue. The timers and tuning values are shared state outside the tests, so each test
// puts them back.
constexpr float kStep = 1.0f / 60.0f;

class RailRumbleTest : public PlayerInputTest {
protected:
    void SetUp() override {
        PlayerInputTest::SetUp();
        SetKeyboardInputActive(false);
        for (int slot = 0; slot < 2; ++slot) {
            m_pads.Connect(slot, kGamepadLayoutXbox);
            SignInSlot(slot, slot);
        }
        ResetRailRumble();
    }
    void TearDown() override {
        ResetRailRumble();
        PlayerInputTest::TearDown();
    }
    static int Queued(int slot) { return GetPlayerInputSlot(slot).rumbleCount; }
};

TEST_F(RailRumbleTest, ARideRumblesOnceThenEveryBeatAndAStep) {
    StartRailFeedback(0);
    ASSERT_EQ(Queued(0), 1);
    EXPECT_FLOAT_EQ(GetPlayerInputSlot(0).rumble[0].strength, Tuning::RumbleRailMagnitude);
    EXPECT_FLOAT_EQ(GetPlayerInputSlot(0).rumble[0].duration, 0.375f);
    StartRailFeedback(0);
    EXPECT_EQ(Queued(0), 1) << "a rumble that is on is not started again";
    EXPECT_EQ(Queued(1), 0);

    // The first repeat after 0.39166668 s (24 steps at 1/60 s rounded up), the next 0.375 s + a step later.
    std::vector<int> repeats;
    for (int step = 1; step <= 60; ++step) {
        GetPlayerInputSlot(0).rumbleCount = 0;  // keep room in the queue
        RepeatRailRumble(kStep);
        // The count was zeroed just before the call, so anything above zero was queued by this
        // very step.
        if (GetPlayerInputSlot(0).rumbleCount > 0) repeats.push_back(step);
    }
    ASSERT_EQ(repeats.size(), 2u);
    EXPECT_EQ(repeats[0], 24);
    // The overshoot is not carried over: 0.39166668 s is 23.5 steps, so each wait takes 24 whole
    // steps, while carrying the half step would bring this repeat to about step 47.
    EXPECT_EQ(repeats[1], 24 + 24);
    EXPECT_EQ(Queued(1), 0) << "a slot that is off is never repeated";
}

TEST_F(RailRumbleTest, EveryRidersUpdateAdvancesAllSlotsAndAStopEndsOnlyItsSlot) {
    StartRailFeedback(0);
    StartRailFeedback(1);
    // Two riders: each of their updates advances both timers.
    for (int i = 0; i < 6; ++i) RepeatRailRumble(kStep);
    // Six steps take 0.1 s off 0.3916667, leaving about 0.2917 s, so no repeat is due yet and each
    // queue still holds only its starting rumble.
    EXPECT_NEAR(GetRailRumbleRemaining(0), kRailRumbleFirstRepeat - 6 * kStep, 1e-5f);
    EXPECT_NEAR(GetRailRumbleRemaining(1), kRailRumbleFirstRepeat - 6 * kStep, 1e-5f);

    StopRailFeedback(0);
    EXPECT_FALSE(IsRailRumbleOn(0));
    EXPECT_EQ(Queued(0), 0) << "the slot's queue is emptied";
    EXPECT_TRUE(IsRailRumbleOn(1));
    EXPECT_EQ(Queued(1), 1);
    RepeatRailRumble(kStep);
    EXPECT_NEAR(GetRailRumbleRemaining(0), kRailRumbleFirstRepeat - 6 * kStep, 1e-5f) << "a stopped slot rests";

    StopRailRumble(1);
    EXPECT_FALSE(IsRailRumbleOn(1));
    EXPECT_EQ(Queued(1), 0);
    StartRailFeedback(1);
    // Slot 1 had run seven steps, down to about 0.275 s, before its stop; the restart must not
    // resume from there.
    EXPECT_FLOAT_EQ(GetRailRumbleRemaining(1), kRailRumbleFirstRepeat) << "a new ride starts the timer afresh";
}

TEST(RailTimes, PullUpAndDropTakeTheirBeatsTimesTheTempoOverSixty) {
    // Later tests read the same tuning globals, so they are saved here and restored at the end;
    // the checks between are EXPECTs, which let a failing run still reach the restore.
    const float bpm = Tuning::TimingLevelBpm;
    const float up = Tuning::RailBeatsToPullUp;
    const float down = Tuning::RailBeatsToDropDown;
    Tuning::TimingLevelBpm = 160.0f;
    Tuning::RailBeatsToPullUp = 0.25f;
    Tuning::RailBeatsToDropDown = 0.5f;
    // 0.25 beats * 160 / 60 = 0.6667; the drop's 0.5 beats give twice that.
    EXPECT_NEAR(GetRailPullUpTime(), 0.6666667f, 1e-6f);
    EXPECT_NEAR(GetRailDropTime(), 1.3333334f, 1e-6f);
    Tuning::TimingLevelBpm = bpm;
    Tuning::RailBeatsToPullUp = up;
    Tuning::RailBeatsToDropDown = down;
}

}  // namespace
