#pragma once
// The runner's move state ids the camera states compare against.

constexpr int kCameraMoveRunning = 2;
constexpr int kCameraMoveTransporting = 3;
constexpr int kCameraMoveJumping = 4;
constexpr int kCameraMoveSuperJumpLow = 5;
constexpr int kCameraMoveSuperJumpHigh = 6;
constexpr int kCameraMoveSuperJumpLong = 7;
constexpr int kCameraMoveRailRunning = 8;
constexpr int kCameraMoveRailHanging = 9;
constexpr int kCameraMoveRailPullingUp = 10;
constexpr int kCameraMoveRailDropping = 11;
constexpr int kCameraMoveGoombaJumping = 15;
constexpr int kCameraMoveGoombaSpring = 16;
constexpr int kCameraMoveLoopRunning = 17;
constexpr int kCameraMoveFanLift = 19;
constexpr int kCameraMoveBoostAir = 21;
constexpr int kCameraMoveBonkPause = 22;
constexpr int kCameraMoveCannonInside = 25;
constexpr int kCameraMoveCannonShot = 26;

// The spring-pad and spring jumps the Jump camera follows.
inline bool IsCameraSpringJump(int m) {
    return m == kCameraMoveSuperJumpLow || m == kCameraMoveSuperJumpHigh || m == kCameraMoveSuperJumpLong ||
           m == kCameraMoveGoombaSpring;
}
