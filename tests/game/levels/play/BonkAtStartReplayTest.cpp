// A scripted bonk with no checkpoint reached: the runner hits the wall, is
// carried back to the level start, asks the level to restart from before
// the level, counts in again there and jumps the wall the second time.

#include <gtest/gtest.h>

#include "game/zavuzi/BonkTiming.h"
#include "game/zavuzi/CameraState.h"
#include "tests/game/levels/play/BonkReplayFixture.h"

TEST_F(BonkReplay, ABonkWithoutACheckpointRespawnsAtTheLevelStart) {
    ReplayScript script;
    script.steps = 1100;
    script.held = {{0, 0}, {880, kInputJump}, {890, 0}};  // the jump over the wall, the second time
    const ReplayRun run = PlayReplay("bonk_at_start", WallLevel(), script);

    const int bonk = run.StepOfState("BonkPause");
    const int respawn = run.StepOfState("Starting", 1);
    ASSERT_GE(bonk, 0) << run.StateNames();
    EXPECT_EQ(run.StateNames(), "RunningIn>Starting>Running>BonkPause>Starting>Running>Jumping>Running");
    EXPECT_EQ(run.hits, 1);
    // One restart request, during the carry, from before the level.
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].x, kNoCheckpointX);
    EXPECT_EQ(m_requests[0].y, 0.0f);
    EXPECT_EQ(m_requests[0].z, 0.0f);
    EXPECT_GT(m_requests[0].step, bonk + 20) << "after the pause of a beat";
    EXPECT_LT(m_requests[0].step, respawn);
    // Counting in again at the level start, in front, on a bar (the clock runs a bar every 90 steps).
    EXPECT_EQ(m_respawnStep, respawn);
    EXPECT_NEAR(m_respawn.x, 0.0f, 1e-4f);
    EXPECT_NEAR(m_respawn.y, 0.0f, 1e-4f);
    EXPECT_EQ(m_respawn.z, 0.0f);
    const int fromBar = (respawn + 1) % 90;
    EXPECT_TRUE(fromBar <= 2 || fromBar >= 88) << "respawned " << fromBar << " steps from a bar";
    EXPECT_GT(Runner().GetPosition().x, 31.0f) << "over the wall the second time";
    // The camera holds still for the bonk, then rides the carry back.
    EXPECT_EQ(run.CameraNames(), "Run In>Start>Run>BonkPause>Transport>Run");
    EXPECT_EQ(run.StepOfCamera(kCameraStateBonkPause), bonk + 1) << "chosen in the step after the bonk's";
    EXPECT_GT(run.StepOfCamera(kCameraStateRun, 1), respawn) << "the run framing once the runner runs again";
}
