#pragma once
// One placement of a beat: waiting in a beat manager's queue to come into
// play, and kept for every instance made from it so that a restart can put
// the instance back (BeatSavedRequests.h).

#include <cstdint>

#include "game/levels/BeatParams.h"

class BeatTemplate;

struct BeatSpawnRequest {
    float spawnTime = 0.0f;                // seconds on the manager's spawn clock
    BeatTemplate* beatTemplate = nullptr;  // not owned
    float x = 0.0f;                        // the placement
    float y = 0.0f;
    uint8_t flag = 0;         // the placement flag (perfect-mode beats, among others)
    int32_t playerIndex = 0;  // 0..3, set when the request is spawned
    BeatParams params;        // type -1 without parameters
};
