#pragma once
// The lifetime statistics block of the save data: 96 bytes, the same layout
// in memory and in the file.

#include <cstddef>
#include <cstdint>

struct GameStatistics {
    float distanceRun;
    float distanceSlid;
    uint32_t playCount;
    float gameTime;  // seconds of fixed steps on every screen
    uint64_t scoreSum;
    int32_t gold;
    uint32_t reserved;
    uint32_t jumps;
    uint32_t loops;
    uint32_t dances;
    uint32_t longestDanceCombo;
    float levelTime;
    float runTime;
    float danceTime;
    float airTime;
    float slideTime;
    uint32_t consecutivePerfects;
    uint32_t obstaclesJumpedOver;
    uint32_t trampolinesJumpedOn;
    uint32_t obstaclesSlidUnder;
    uint32_t beatsBlocked;
    uint32_t obstaclesKicked;
    uint32_t obstaclesSlideKicked;
};

static_assert(sizeof(GameStatistics) == 96, "GameStatistics is 96 bytes");
static_assert(offsetof(GameStatistics, gameTime) == 12, "game time at offset 12");
static_assert(offsetof(GameStatistics, levelTime) == 48, "level time at offset 48");
