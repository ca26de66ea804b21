#pragma once
// The harness's view of the world-4 boss: the fields its beats write, its
// phase, its body, and the script from the intro to the defeat.

#include "tests/bossharness/BossHarnessKind.h"

extern const BossHarnessKind kGearsBossKind;
