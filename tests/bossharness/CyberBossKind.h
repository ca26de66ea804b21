#pragma once
// The harness's view of the world-3 boss: the fields its beats write, its
// phase, the machine and the rider, and the script from the intro to the
// defeat.

#include "tests/bossharness/BossHarnessKind.h"

extern const BossHarnessKind kCyberBossKind;
