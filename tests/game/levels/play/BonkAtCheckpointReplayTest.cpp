// A scripted bonk after a checkpoint: the runner passes the checkpoint, hits
// the wall, is carried back to the checkpoint, asks the level to restart
// from there, counts in again at it and jumps the wall the second time.

#include <gtest/gtest.h>

#include "game/beats/BeatInstance.h"
#include "game/beats/BeatManager.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/Worlds.h"
#include "game/zavuzi/CameraState.h"
#include "game/zavuzi/EventCameraStates.h"
#include "game/zavuzi/GameCamera.h"
#include "tests/game/levels/play/BonkReplayFixture.h"

TEST_F(BonkReplay, ABonkAfterACheckpointRespawnsAtTheCheckpoint) {
    ReplayLevel level = WallLevel();
    level.beats = {{"CheckPoint", 15.0f, 0.0f}};
    ReplayScript script;
    script.steps = 1000;
    script.held = {{0, 0}, {796, kInputJump}, {806, 0}};  // the jump over the wall, the second time
    const ReplayRun run = PlayReplay("bonk_at_checkpoint", level, script);

    const int bonk = run.StepOfState("BonkPause");
    const int respawn = run.StepOfState("Starting", 1);
    ASSERT_GE(bonk, 0) << run.StateNames();
    EXPECT_EQ(run.StateNames(), "RunningIn>Starting>Running>BonkPause>Starting>Running>Jumping>Running");
    EXPECT_EQ(run.hits, 1);
    EXPECT_TRUE(Runner().HasCheckpoint());
    // One restart request, during the carry, from the checkpoint.
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].x, 15.0f);
    EXPECT_EQ(m_requests[0].y, 0.0f);
    EXPECT_EQ(m_requests[0].z, 0.0f);
    EXPECT_GT(m_requests[0].step, bonk + 20) << "after the pause of a beat";
    EXPECT_LT(m_requests[0].step, respawn);
    // Counting in again at the checkpoint, in front, on a bar (the clock runs a bar every 90 steps).
    EXPECT_EQ(m_respawnStep, respawn);
    EXPECT_NEAR(m_respawn.x, 15.0f, 1e-4f);
    EXPECT_NEAR(m_respawn.y, 0.0f, 1e-4f);
    EXPECT_EQ(m_respawn.z, 0.0f);
    const int fromBar = (respawn + 1) % 90;
    EXPECT_TRUE(fromBar <= 2 || fromBar >= 88) << "respawned " << fromBar << " steps from a bar";
    EXPECT_GT(Runner().GetPosition().x, 31.0f) << "over the wall the second time";
    // The checkpoint ahead is shown once, then the bonk and the carry.
    EXPECT_EQ(run.CameraNames(), "Run In>Start>Checkpoint>Run>BonkPause>Transport>Run");
    EXPECT_EQ(run.StepOfCamera(kCameraStateBonkPause), bonk + 1);
}

TEST_F(BonkReplay, ALevelEndingWhileTheCheckpointIsShownLetsGoOfItBeforeTheBeatsGo) {
    ReplayLevel level = WallLevel();
    level.beats = {{"CheckPoint", 15.0f, 0.0f}};
    ReplayScript script;
    script.steps = 200;
    const ReplayRun run = Run(level, script);
    GameCamera* camera = Runner().GetCamera();
    ASSERT_EQ(camera->GetStateId(), kCameraStateCheckpoint) << run.CameraNames();
    const auto* shown = dynamic_cast<const CheckpointCameraState*>(camera->GetStates().GetCurrent());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetCheckpoint()->GetReferenceCount(), 1) << "the camera's";

    // The camera gives its reference back while the checkpoint is there; the
    // next run's cameras then have nothing left to give back.
    Challenge(GetCurrentWorldIndex(), GetCurrentLevelIndex(), nullptr).End();
    EXPECT_EQ(camera->GetStates().GetCurrent(), nullptr);
    EXPECT_EQ(GetBeatManager(0)->GetActiveList(), nullptr);
    EXPECT_EQ(Run(level, script).Text(), run.Text());
}
