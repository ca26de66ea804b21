/*
 * Lists the boss kinds in one null-ended table and looks them up by exact, case-sensitive name.
 * Both functions read that table, so a new entry has to stand before the closing null to be found.
 */
#include <cstring>

#include "tests/bossharness/BossHarnessKind.h"
#include "tests/bossharness/CyberBossKind.h"
#include "tests/bossharness/DrillBoss.h"
#include "tests/bossharness/GearsBossKind.h"
#include "tests/bossharness/NatureBossKind.h"
#include "tests/bossharness/SkyBossKind.h"
#include "tests/bossharness/WatersBossKind.h"

namespace {

// One line per boss class.
const BossHarnessKind* const kKinds[] = {
    &kDrillBossKind,   // the harness's own
    &kSkyBossKind,     // world 0
    &kWatersBossKind,  // world 1
    &kNatureBossKind,  // world 2
    &kCyberBossKind,   // world 3
    &kGearsBossKind,   // world 4
    nullptr,
};

}  // namespace

const BossHarnessKind* const* GetBossHarnessKinds() { return kKinds; }

// name must not be null, since strcmp reads it.
const BossHarnessKind* FindBossHarnessKind(const char* name) {
    for (const BossHarnessKind* const* kind = kKinds; *kind != nullptr; ++kind)
        if (std::strcmp((*kind)->name, name) == 0) return *kind;
    return nullptr;
}
