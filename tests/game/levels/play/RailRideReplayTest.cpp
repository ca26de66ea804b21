// A scripted ride on a rail over a pit: onto it from the run, a drop below
// it, a hang, a pull-up back on top, a second drop, and hanging on to the
// rail's end, where the runner lets go onto the lower ground beyond.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/zavuzi/CameraState.h"
#include "game/zavuzi/PlayerMoveState.h"
#include "game/zavuzi/RailFeedback.h"
#include "tests/game/levels/play/ReplayKit.h"

namespace {

class RailRideReplay : public ReplayTest {
protected:
    // The rail sets with hit boxes as a character's would have them: on top the runner's box, from
    // the drop to the pull-up a box hanging below the hands.
    void GiveSets(Player& player) override {
        ReplayTest::GiveSets(player);
        CharacterAnimator& animator = player.GetAnimator();
        const PhysicsRect below = {-0.25f, -1.6f, 0.25f, 0.0f};
        for (int set : {kAnimRailGrind, kAnimRailGrindUp, kAnimRailGrindDown})
            animator.AddEntryWithBox(set, "Grind", 1.0f, true, kRunnerBox, b2Vec2(0.0f, 0.8f));
        for (int set : {kAnimRailDropDown, kAnimRailHang, kAnimRailHangUp, kAnimRailHangDown, kAnimRailPullUp})
            animator.AddEntryWithBox(set, "Hang", 1.0f, true, below, b2Vec2(0.0f, -0.8f));
        animator.NormaliseWeights();
        animator.Play(kAnimRun, 0);
    }
    void StartRun(Player&) override {
        ResetRailRumble();
        m_countsPastTheEnd.clear();
    }
    void EndRun(Player&) override { ResetRailRumble(); }
    void OnStep(int, Player& player) override {
        const int count = player.GetStepsWithoutRailContact();
        if (player.GetMoveState() == kMoveRailHanging && player.GetPosition().x > 60.0f && count > 0)
            m_countsPastTheEnd.push_back(count);
    }
    // The rail state the runner is in: its rail contact and its steps without it.
    std::string TraceColumns(int, Player& player) override {
        return " rail " + std::to_string(player.HasRailContact() ? 1 : 0) + " " +
               std::to_string(player.GetStepsWithoutRailContact());
    }

    std::vector<int> m_countsPastTheEnd;
};

}  // namespace

TEST_F(RailRideReplay, AGrindADropAHangAPullUpAndTheLetGoAtTheRailsEnd) {
    ReplayLevel level;
    level.library.tiles = {BoxTile(0.0f, -1.0f, 10.0f, 0.0f)};
    // Ground up to x 10, the rail from there to x 60 over a pit, then lower ground from x 30 on.
    level.tiles = {{0, -30.0f, 0.0f}, {0, -20.0f, 0.0f}, {0, -10.0f, 0.0f}, {0, 0.0f, 0.0f},
                   {0, 30.0f, -4.0f}, {0, 40.0f, -4.0f}, {0, 50.0f, -4.0f}, {0, 60.0f, -4.0f},
                   {0, 70.0f, -4.0f}, {0, 80.0f, -4.0f}, {0, 90.0f, -4.0f}};
    level.rails = {{b2Vec2(10.0f, 0.0f), b2Vec2(60.0f, 0.0f)}};
    level.end = b2Vec2(100.0f, -4.0f);

    ReplayScript script;
    script.steps = 720;
    script.held = {
        {0, 0},   {360, kInputSlide},  // down on top: the drop below
        {363, 0}, {440, kInputUp},     // up while hanging: the pull-up
        {444, 0}, {520, kInputSlide},  // down again, then hanging on to the rail's end
        {523, 0},
    };
    const ReplayRun run = PlayReplay("rail_ride", level, script);

    EXPECT_EQ(run.CountState("BonkPause"), 0) << run.StateNames();
    // The ride in order, each of the four rail states, and the run that ends it.
    const int grind = run.StepOfState("RailRunning");
    const int drop = run.StepOfState("RailDropping");
    const int hang = run.StepOfState("RailHanging");
    const int pullUp = run.StepOfState("RailPullingUp");
    const int grindAgain = run.StepOfState("RailRunning", 1);
    const int dropAgain = run.StepOfState("RailDropping", 1);
    const int hangAgain = run.StepOfState("RailHanging", 1);
    ASSERT_GE(grind, 0) << run.StateNames();
    EXPECT_LT(grind, drop) << run.StateNames();
    EXPECT_LT(drop, hang) << run.StateNames();
    EXPECT_LT(hang, pullUp) << run.StateNames();
    EXPECT_LT(pullUp, grindAgain) << run.StateNames();
    EXPECT_LT(grindAgain, dropAgain) << run.StateNames();
    EXPECT_LT(dropAgain, hangAgain) << run.StateNames();
    EXPECT_EQ(run.CountState("RailHanging"), 2) << run.StateNames();
    EXPECT_EQ(run.CountState("Jumping"), 0) << run.StateNames();
    // The pull-up and the drop take their tuning time: 0.25 beats x 160 / 60 s, 40 steps.
    EXPECT_EQ(grindAgain - pullUp, 40) << run.StateNames();
    EXPECT_EQ(hang - drop, 40) << run.StateNames();
    // Past the rail's end the runner holds on while at most two steps went without the rail.
    EXPECT_EQ(m_countsPastTheEnd, (std::vector<int>{1, 2, 3})) << "the counts the hanging state read";
    // Let go at the rail's end: a run from there onto the lower ground.
    const int after = run.StepOfState("Running", 1);
    EXPECT_GT(after, hangAgain) << run.StateNames();
    EXPECT_EQ(run.states.back().name, "Running") << run.StateNames();
    EXPECT_NEAR(Runner().GetPosition().y, -4.0f, 1e-3f);
    EXPECT_GT(Runner().GetPosition().x, 64.0f);
    EXPECT_FALSE(IsRailRumbleOn(0)) << "the run that ends the ride stops the rumble";
    // One rail camera for the whole ride, hangs and pull-up included.
    EXPECT_EQ(run.CameraNames(), "Run In>Start>Run>RailRun>Run");
    EXPECT_EQ(run.StepOfCamera(kCameraStateRailRun), grind + 1) << "chosen in the step after the grind's first";
}
