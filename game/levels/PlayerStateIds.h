#pragma once
// The runner's state ids, which the runner's states set and the beats, the
// run statistics and the sound read.

// Move-state ids as Player::SetMoveState stores them.
enum MoveStateId : int {
    kMoveRunningIn = 0,
    kMoveStarting = 1,
    kMoveRunning = 2,
    kMoveTransporting = 3,
    kMoveJumping = 4,
    kMoveSuperJumpLow = 5,
    kMoveSuperJumpHigh = 6,
    kMoveSuperJumpLong = 7,
    kMoveRailRunning = 8,
    kMoveRailHanging = 9,
    kMoveRailPullingUp = 10,
    kMoveRailDropping = 11,
    kMoveRailTucked = 12,
    kMoveRailDucked = 13,
    kMoveVictory = 14,
    kMoveGoombaJumping = 15,
    kMoveGoombaSpring = 16,
    kMoveLoopRunning = 17,
    kMoveDancing = 18,
    kMoveFanLift = 19,
    kMoveBoostGround = 20,
    kMoveBoostAir = 21,
    kMoveBonkPause = 22,
    kMoveCannonPuppet = 23,
    kMoveCannonJumpIn = 24,
    kMoveCannonInside = 25,
    kMoveCannonShot = 26,
    kMoveTargetImpact = 27,
    kMoveTargetMissed = 28,
};

// Act-state ids: what the runner does with its hands and feet.
enum PlayerActStateId : int {
    kActStateIdle = 0,
    kActStateSliding = 1,
    kActStateKicking = 2,
    kActStateBlocking = 3,
    kActStateSlideKicking = 4,
};
