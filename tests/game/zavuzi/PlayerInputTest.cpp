// The input slots from one fixed step to the next: the step's bits, the
// sticks, the rumble queue and the motor strengths, and signing in and out.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/zavuzi/PlayerInput.h"
#include "tests/game/zavuzi/PlayerInputTestSupport.h"

namespace {

// Drives the input slots through UpdatePlayerInput one fixed step at a time and compares the slot
// records, the queries and the motor calls with expected values. Button events wait in a slot's
// pending words until a step turns them into pressed, released and held, so an expectation on
// those words holds for the step just taken. The rumble cases use a fixture that gathers what a
// step sends to the motors of a fake gamepad. Slots, players and the keyboard flag are shared
// global state, reset around each case by the base fixture, so a case must sign in a slot before
// stepping it.
struct StepBits {
    uint32_t pressed;
    uint32_t released;
    uint32_t held;
};

// Advances all signed-in slots, not just the one asked about, so calling it twice to read two
// slots would take two steps. The three words are copied out, so a later step does not change a
// result already taken.
StepBits Step(int slot) {
    UpdatePlayerInput(kStep);
    const PlayerInputSlot& record = GetPlayerInputSlot(slot);
    return {record.pressed, record.released, record.held};
}

void ExpectStep(const StepBits& actual, const StepBits& expected, const std::string& when) {
    EXPECT_EQ(actual.pressed, expected.pressed) << when << ": pressed";
    EXPECT_EQ(actual.released, expected.released) << when << ": released";
    EXPECT_EQ(actual.held, expected.held) << when << ": held";
}

}  // namespace

// Both events arrive before the step, so the press must be latched apart from the live state: at
// the step the button is already up, yet pressed and released are both set and held is 0. A jump
// tapped faster than a step is therefore not lost.
TEST_F(PlayerInputTest, ATapWithinOneStepIsPressedAndReleasedButNeverHeld) {
    SignInSlotWithoutDevice(0);
    PressSlotButtons(0, kInputJump);
    ReleaseSlotButtons(0, kInputJump);
    ExpectStep(Step(0), {kInputJump, kInputJump, 0}, "the tap's step");
    EXPECT_TRUE(WasJumpPressed(0));
    EXPECT_FALSE(IsJumpHeld(0));
    ExpectStep(Step(0), {0, 0, 0}, "the step after");
    EXPECT_FALSE(WasAnyButtonPressed(0));
}

// Two bits go down together to show that a step handles the whole word and not one button at a
// time. Pressed lasts for step 1 alone, while held stays set through steps 2 to 4.
TEST_F(PlayerInputTest, AHeldKeyIsPressedForOneStepAndHeldUntilItsRelease) {
    SignInSlotWithoutDevice(0);
    PressSlotButtons(0, kInputSlide | kInputMenuDown);
    ExpectStep(Step(0), {kInputSlide | kInputMenuDown, 0, kInputSlide | kInputMenuDown}, "step 1");
    EXPECT_TRUE(WasSlidePressed(0));
    for (int step = 2; step <= 4; ++step) {
        ExpectStep(Step(0), {0, 0, kInputSlide | kInputMenuDown}, "step " + std::to_string(step));
        EXPECT_TRUE(IsSlideHeld(0));
        EXPECT_FALSE(WasSlidePressed(0));
    }
    // The held key repeats: nothing new.
    PressSlotButtons(0, kInputSlide | kInputMenuDown);
    // The button was already held, so a second press without a release between them must not raise
    // pressed again. Otherwise key repeat would trigger a jump or slide over and over.
    ExpectStep(Step(0), {0, 0, kInputSlide | kInputMenuDown}, "after the repeat");
    ReleaseSlotButtons(0, kInputSlide | kInputMenuDown);
    ExpectStep(Step(0), {0, kInputSlide | kInputMenuDown, 0}, "the release's step");
}

// Checks each query against each bit of its table, so a query wired to the wrong bit fails twice:
// once for its own button and once for the other. Slot 2 is used so that a query ignoring its slot
// argument would also show.
TEST_F(PlayerInputTest, QueriesReadTheirBitOfTheStep) {
    struct Case {
        uint32_t bit;
        bool (*query)(int);
        const char* name;
    };
    const Case pressedQueries[] = {
        {kInputJump, WasJumpPressed, "jump"},
        {kInputSlide, WasSlidePressed, "slide"},
        {kInputKick, WasKickPressed, "kick"},
        {kInputUp, WasUpPressed, "up"},
        {kInputDance, WasDancePressed, "dance"},
        {kInputLoop, WasLoopPressed, "loop"},
        {kInputAccept, WasAcceptPressed, "accept"},
        {kInputStart1, WasStart1Pressed, "start 1"},
        {kInputStart2, WasStart2Pressed, "start 2"},
        {kInputFaceRight, WasFaceRightPressed, "face right"},
        {kInputFaceTop, WasFaceTopPressed, "face top"},
        {kInputFaceLeft, WasFaceLeftPressed, "face left"},
        {kInputFaceBottom, WasFaceBottomPressed, "face bottom"},
    };
    const Case heldQueries[] = {
        {kInputJump, IsJumpHeld, "jump"},    {kInputSlide, IsSlideHeld, "slide"}, {kInputKick, IsKickHeld, "kick"},
        {kInputBlock, IsBlockHeld, "block"}, {kInputUp, IsUpHeld, "up"},          {kInputDance, IsDanceHeld, "dance"},
    };
    SignInSlotWithoutDevice(2);
    for (const Case& c : pressedQueries) {
        PressSlotButtons(2, c.bit);
        Step(2);
        for (const Case& other : pressedQueries)
            EXPECT_EQ(other.query(2), other.bit == c.bit) << other.name << " after pressing " << c.name;
        // Without this release and the step that takes it, the bit would stay in held and run on
        // into the following rows.
        ReleaseSlotButtons(2, c.bit);
        Step(2);
    }
    for (const Case& c : heldQueries) {
        PressSlotButtons(2, c.bit);
        Step(2);
        // The second step clears pressed and leaves held set, so a held query that really read the
        // pressed word would fail here.
        Step(2);
        for (const Case& other : heldQueries)
            EXPECT_EQ(other.query(2), other.bit == c.bit) << other.name << " while holding " << c.name;
        ReleaseSlotButtons(2, c.bit);
        Step(2);
    }
}

// Slot 0 is signed in and stepped while slot 1 is not, so slot 1's words must come through
// unchanged. The last check shows that a query reads the stored word without asking whether the
// slot is signed in.
TEST_F(PlayerInputTest, SlotsThatAreNotSignedInKeepWhatTheyHad) {
    SignInSlotWithoutDevice(0);
    PlayerInputSlot& idle = GetPlayerInputSlot(1);
    idle.pressed = kInputKick;
    idle.held = kInputBlock;
    PressSlotButtons(1, kInputJump);
    Step(0);
    EXPECT_EQ(idle.pressed, kInputKick);
    EXPECT_EQ(idle.held, kInputBlock);
    EXPECT_EQ(idle.pendingPressed, kInputJump) << "nothing took the pending bits";
    EXPECT_TRUE(WasKickPressed(1));
}

// The pad's stick 0 goes to stickA and stick 1 to stickB, which is the one GetSlotRightStick
// returns. The values are copied unscaled, so exact comparison is fine.
TEST_F(PlayerInputTest, SticksAreCopiedFromTheSlotsGamepad) {
    Gamepad& pad = m_pads.Connect(0, kGamepadLayoutXbox);
    pad.sticks[0].x = 0.25f;
    pad.sticks[0].y = -0.5f;
    pad.sticks[1].x = -1.0f;
    pad.sticks[1].y = 0.75f;
    SignInSlot(0, 0);
    SignInSlotWithoutDevice(1);
    UpdatePlayerInput(kStep);
    const PlayerInputSlot& slot = GetPlayerInputSlot(0);
    EXPECT_EQ(slot.stickA[0], 0.25f);
    EXPECT_EQ(slot.stickA[1], -0.5f);
    EXPECT_EQ(slot.stickB[0], -1.0f);
    EXPECT_EQ(slot.stickB[1], 0.75f);
    float right[4];
    GetSlotRightStick(right, 0);
    EXPECT_EQ(right[0], -1.0f);
    EXPECT_EQ(right[1], 0.75f);
    // The array still holds -1 and 0.75 from slot 0, so the zeros prove that the call overwrites
    // all four floats instead of returning early.
    GetSlotRightStick(right, 1);
    for (float value : right) EXPECT_EQ(value, 0.0f) << "a slot without a device has no stick";

    // Gone: the last values stay.
    m_pads.Unplug(0);
    // Unplug erased the map entry, so the pad reference is dangling from here on and only the slot
    // may be read.
    UpdatePlayerInput(kStep);
    EXPECT_EQ(slot.stickB[0], -1.0f);
}

// The rumble queue on a signed-in slot whose gamepad has two motors.
class RumbleTest : public PlayerInputTest {
protected:
    // The base reset leaves the keyboard active, and rumble requests are dropped in that state, so
    // the flag must be cleared after the base SetUp and not before it.
    void SetUp() override {
        PlayerInputTest::SetUp();
        SetKeyboardInputActive(false);
    }

    // Connects device 0 and signs slot 0 in on it. Calling it again changes the layout of the same
    // record, and the reference stays valid until the pad is unplugged.
    Gamepad& Pad(int layout) {
        Gamepad& pad = m_pads.Connect(0, layout);
        SignInSlot(0, 0);
        return pad;
    }

    // The two motor strengths sent in one step.
    std::pair<float, float> StepMotors() {
        // Earlier calls are dropped so that the result covers this step alone. A strength of -1
        // left in the pair means that no call reached that motor, which differs from a 0 sent to
        // stop it.
        m_pads.motorCalls.clear();
        UpdatePlayerInput(kStep);
        std::pair<float, float> motors(-1.0f, -1.0f);
        for (const FakeGamepads::MotorCall& call : m_pads.motorCalls) {
            EXPECT_EQ(call.device, 0);
            (call.motor == 0 ? motors.first : motors.second) = call.strength;
        }
        return motors;
    }

    // Steps until the queue is empty (at most limit); the (motor 0, motor 1)
    // of each step, the empty step's zeros left out.
    std::vector<std::pair<float, float>> RunOut(int limit = 100) {
        std::vector<std::pair<float, float>> steps;
        // The count is read before each step, so the step that uses up the last entry is still
        // recorded. The limit keeps an entry that never expires from hanging the run.
        while (GetPlayerInputSlot(0).rumbleCount > 0 && static_cast<int>(steps.size()) < limit)
            steps.push_back(StepMotors());
        return steps;
    }
};

// The delay is 22 steps long (22 / 60 = 0.3667) and the motors start on step 22, after 21 silent
// ones. The entry counts as queued while it waits, and the motors are sent explicit zeros
// meanwhile.
TEST_F(RumbleTest, AStrongRumbleAfterADelayWaitsTwentyOneStepsThenRunsFifteen) {
    Pad(kGamepadLayoutXbox);
    RumbleSlotStrong(0, 0.36666667f);
    std::vector<std::pair<float, float>> steps = RunOut();
    ASSERT_EQ(steps.size(), 36u);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(steps[i], std::make_pair(0.0f, 0.0f)) << "step " << i + 1;
    // Half strength turns only the second motor, fully.
    for (int i = 21; i < 36; ++i) EXPECT_EQ(steps[i], std::make_pair(0.0f, 1.0f)) << "step " << i + 1;
    EXPECT_EQ(StepMotors(), std::make_pair(0.0f, 0.0f)) << "the queue is empty, the motors rest";
}

// The light rumble's 0.5 on motor 0 is what the layout table below gives for strength 0.25 on a
// PS3 pad.
TEST_F(RumbleTest, ALightRumbleRunsEightStepsAndTheShortestOneStep) {
    Pad(kGamepadLayoutPS3);
    RumbleSlotLight(0, 0.0f);
    std::vector<std::pair<float, float>> steps = RunOut();
    ASSERT_EQ(steps.size(), 8u);
    // The PS3 layout's first motor is the light one.
    for (const auto& step : steps) EXPECT_EQ(step, std::make_pair(0.5f, 0.0f));

    RumbleSlot(0, 1.0f, 0.0f);
    steps = RunOut();
    ASSERT_EQ(steps.size(), 1u) << "a zero duration still lasts one step";
    EXPECT_EQ(steps[0], std::make_pair(1.0f, 1.0f));
}

// Durations of 9.5 and 3.5 steps round up to 10 and 4, and the half keeps float error from tipping
// the count. While both run, 0.8 wins and gives 2 * 0.8 - 1 = 0.6 and a capped 1.0; the strengths
// are not added. Afterwards 0.25 alone gives 0 and 0.5.
TEST_F(RumbleTest, OverlappingEntriesDriveTheMotorsWithTheStrongest) {
    Pad(kGamepadLayoutXbox);
    RumbleSlot(0, 0.25f, 9.5f * kStep);
    RumbleSlot(0, 0.8f, 3.5f * kStep);
    std::vector<std::pair<float, float>> steps = RunOut();
    ASSERT_EQ(steps.size(), 10u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(steps[i], std::make_pair(0.6f, 1.0f)) << "step " << i + 1;
    for (int i = 4; i < 10; ++i) EXPECT_EQ(steps[i], std::make_pair(0.0f, 0.5f)) << "step " << i + 1;
}

// On Xbox pads motor 1 gets twice the strength, capped at 1, and motor 0 gets what exceeds one
// half, doubled: 0.75 gives 0.5 and 1.0. PS3 pads swap the two, and the other layouts listed send
// the plain strength to both.
TEST_F(RumbleTest, MotorStrengthsFollowTheLayout) {
    struct Case {
        int layout;
        float strength;
        float motor0;
        float motor1;
    };
    const Case cases[] = {
        {kGamepadLayoutXbox, 0.25f, 0.0f, 0.5f},
        {kGamepadLayoutXbox, 0.5f, 0.0f, 1.0f},
        {kGamepadLayoutXbox, 0.75f, 0.5f, 1.0f},
        {kGamepadLayoutXbox, 1.0f, 1.0f, 1.0f},
        {kGamepadLayoutPS3, 0.25f, 0.5f, 0.0f},
        {kGamepadLayoutPS3, 0.75f, 1.0f, 0.5f},
        {2, 0.3f, 0.3f, 0.3f},
        {5, 0.75f, 0.75f, 0.75f},
    };
    for (const Case& c : cases) {
        Pad(c.layout);
        // An entry outliving its step would carry into the next row, which shows where the
        // strength falls from 1.0 to 0.25.
        RumbleSlot(0, c.strength, kStep);
        EXPECT_EQ(StepMotors(), std::make_pair(c.motor0, c.motor1)) << "layout " << c.layout << ", " << c.strength;
    }
}

// The Xbox split of 0.75 is 0.5 and 1.0; with one motor the second share is dropped, not moved to
// the first. The count is changed after signing in, so it has to be read at each step.
TEST_F(RumbleTest, PadsWithFewerMotorsAreSentOnlyTheirs) {
    Gamepad& pad = Pad(kGamepadLayoutXbox);
    pad.rumbleMotorCount = 1;
    RumbleSlot(0, 0.75f, kStep);
    EXPECT_EQ(StepMotors(), std::make_pair(0.5f, -1.0f));
    pad.rumbleMotorCount = 0;
    RumbleSlot(0, 0.75f, kStep);
    EXPECT_EQ(StepMotors(), std::make_pair(-1.0f, -1.0f)) << "this platform's pads have none";
}

TEST_F(RumbleTest, TheQueueHoldsFourAndDropsWhatCannotBeServed) {
    Pad(kGamepadLayoutXbox);
    for (int i = 0; i < 5; ++i) RumbleSlotLight(0, 0.0f);
    EXPECT_EQ(GetPlayerInputSlot(0).rumbleCount, 4) << "the fifth is dropped";
    StopSlotRumble(0);

    struct Case {
        const char* name;
        bool vibration;
        bool keyboard;
        int device;
        int marks;  // RumbleSlot marks the debug plot whenever vibration is on
    };
    const Case cases[] = {
        {"served", true, false, 0, 1},
        {"vibration off", false, false, 0, 0},
        {"keyboard active", true, true, 0, 1},
        {"no device", true, false, -1, 1},
    };
    for (const Case& c : cases) {
        m_front.vibration = c.vibration;
        m_front.rumbleMarks = 0;
        SetKeyboardInputActive(c.keyboard);
        GetPlayerInputSlot(0).device = c.device;
        RumbleSlot(0, 0.5f, 1.0f);
        RumbleSlotLight(0, 0.0f);
        RumbleSlotStrong(0, 0.0f);
        // A served row queues one entry for each of the three calls. Only RumbleSlot marks the
        // plot, hence one mark and not three.
        int expected = c.device >= 0 && c.vibration && !c.keyboard ? 3 : 0;
        EXPECT_EQ(GetPlayerInputSlot(0).rumbleCount, expected) << c.name;
        EXPECT_EQ(m_front.rumbleMarks, c.marks) << c.name;
        GetPlayerInputSlot(0).rumbleCount = 0;
    }
}

// The zeros go out from the stop call itself, with no step in between, one for each motor.
TEST_F(RumbleTest, StoppingEmptiesTheQueueAndRestsTheMotors) {
    Pad(kGamepadLayoutXbox);
    RumbleSlot(0, 1.0f, 1.0f);
    RumbleSlotLight(0, 0.5f);
    m_pads.motorCalls.clear();
    StopSlotRumble(0);
    EXPECT_EQ(GetPlayerInputSlot(0).rumbleCount, 0);
    ASSERT_EQ(m_pads.motorCalls.size(), 2u);
    EXPECT_EQ(m_pads.motorCalls[0].strength, 0.0f);
    EXPECT_EQ(m_pads.motorCalls[1].strength, 0.0f);

    m_pads.motorCalls.clear();
    // The count is set by hand because a slot without a device would not accept a request.
    GetPlayerInputSlot(1).rumbleCount = 2;
    StopSlotRumble(1);
    EXPECT_EQ(GetPlayerInputSlot(1).rumbleCount, 0);
    EXPECT_TRUE(m_pads.motorCalls.empty()) << "slot 1 has no gamepad";
}

// The words are filled with two different buttons beforehand, so a word that signing in forgot
// would show up as nonzero.
TEST_F(PlayerInputTest, SigningInClearsTheBitsButKeepsTheRumble) {
    PlayerInputSlot& slot = GetPlayerInputSlot(1);
    slot.pressed = slot.released = slot.held = kInputJump;
    slot.pendingPressed = slot.pendingReleased = slot.liveHeld = kInputKick;
    slot.rumbleCount = 1;
    SignInSlot(0, 1);
    EXPECT_TRUE(IsPlayerActive(1));
    EXPECT_TRUE(slot.signedIn);
    EXPECT_EQ(GetSlotDevice(1), 0);
    for (uint32_t word :
         {slot.pressed, slot.released, slot.held, slot.pendingPressed, slot.pendingReleased, slot.liveHeld})
        EXPECT_EQ(word, 0u);
    EXPECT_EQ(slot.rumbleCount, 1);
    SignInSlotWithoutDevice(2);
    EXPECT_EQ(GetSlotDevice(2), -1);
    EXPECT_EQ(GetSlotDevice(3), -1) << "not signed in";
    GetPlayerInputSlot(3).device = 0;
    EXPECT_EQ(GetSlotDevice(3), -1) << "a device counts only once signed in";
    EXPECT_EQ(GetSlotUserProfile(3), nullptr);
}

// Slots 1 and 2 share device 0. With player 1 deactivated, the search has to pass over slot 1
// although it is signed in on that device, and take slot 2.
TEST_F(PlayerInputTest, DroppingADeviceSignsOutTheFirstActivePlayerOnIt) {
    SignInSlot(0, 1);
    SignInSlot(0, 2);
    DropPlayerForDevice(3);
    EXPECT_TRUE(GetPlayerInputSlot(1).signedIn && IsPlayerActive(1)) << "nobody plays on device 3";
    DeactivatePlayer(1);
    DropPlayerForDevice(0);
    EXPECT_TRUE(GetPlayerInputSlot(1).signedIn) << "slot 1's player is not active";
    EXPECT_FALSE(GetPlayerInputSlot(2).signedIn);
    EXPECT_FALSE(IsPlayerActive(2));
    EXPECT_EQ(GetPlayerInputSlot(2).device, 0) << "the device stays for a return";
}
