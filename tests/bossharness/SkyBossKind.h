#pragma once
// The harness's view of the Sky boss: its beat-written fields, its body and
// plane positions, and a fight from the entrance to the defeat.

#include "tests/bossharness/BossHarnessKind.h"

extern const BossHarnessKind kSkyBossKind;

// Steps of the defeat script: the approach after the five-bar entrance, the
// dives struck, and the defeat.
constexpr int kSkyApproachStep = 450;
constexpr int kSkyFirstDiveStep = 701;
constexpr int kSkyFirstHitStep = 741;
constexpr int kSkySecondHitStep = 1218;
constexpr int kSkyDefeatStep = 1531;
