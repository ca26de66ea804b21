#pragma once
// The runner's move states the camera states single out (the ids are in
// game/levels/PlayerStateIds.h).

#include "game/levels/PlayerStateIds.h"

// The spring-pad and spring jumps the Jump camera follows.
inline bool IsCameraSpringJump(int m) {
    return m == kMoveSuperJumpLow || m == kMoveSuperJumpHigh || m == kMoveSuperJumpLong || m == kMoveGoombaSpring;
}
