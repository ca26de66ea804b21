#include "tests/bossharness/GearsBossKind.h"

#include "game/bosses/GearsBoss.h"

namespace {

GearsBoss& Gears(LevelBoss& boss) { return static_cast<GearsBoss&>(boss); }
const GearsBoss& Gears(const LevelBoss& boss) { return static_cast<const GearsBoss&>(boss); }

const BossHarnessField kGearsFields[] = {
    {"hit", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Gears(b).hit; }},
    {"shootRequest", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Gears(b).shootRequest; }},
    {"phase", BossFieldType::kInt, [](LevelBoss& b) -> void* { return &Gears(b).phase; }},
    {"position", BossFieldType::kVector, [](LevelBoss& b) -> void* { return &Gears(b).position; }},
    {"velocity", BossFieldType::kVector, [](LevelBoss& b) -> void* { return &Gears(b).velocity; }},
};

// As the level's beats drive it: the intro (7 bars, 630 steps) and the
// arrival (4 bars, 360), then a shot, and four hits 200 steps apart (each
// hit state lasts 180 steps).
const char kGearsDefeat[] =
    "1000 set shootRequest 1\n"
    "1100 set hit 1\n"
    "1300 set hit 1\n"
    "1500 set hit 1\n"
    "1700 set hit 1\n";

}  // namespace

const BossHarnessKind kGearsBossKind = {
    "gears",
    []() -> LevelBoss* { return new GearsBoss(); },
    kGearsFields,
    static_cast<int>(sizeof(kGearsFields) / sizeof(kGearsFields[0])),
    [](const LevelBoss& b) -> int32_t { return Gears(b).phase; },
    [](const LevelBoss& b, Vector4* out) -> int {
        out[0] = Gears(b).position;
        return 1;
    },
    kGearsDefeat,
    1800,
};
