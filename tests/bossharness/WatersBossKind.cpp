#include "tests/bossharness/WatersBossKind.h"

#include "game/bosses/WatersBoss.h"

namespace {

WatersBoss& Waters(LevelBoss& boss) { return static_cast<WatersBoss&>(boss); }
const WatersBoss& Waters(const LevelBoss& boss) { return static_cast<const WatersBoss&>(boss); }

const BossHarnessField kWatersFields[] = {
    {"railRequest", BossFieldType::kByte, [](LevelBoss& b) -> void* { return &Waters(b).railRequest; }},
    {"dipRequest", BossFieldType::kByte, [](LevelBoss& b) -> void* { return &Waters(b).dipRequest; }},
    {"sinkRequest", BossFieldType::kByte, [](LevelBoss& b) -> void* { return &Waters(b).sinkRequest; }},
    {"struck", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Waters(b).struck; }},
    {"surfaceRequested", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Waters(b).surfaceRequested; }},
    {"launchHeight", BossFieldType::kFloat, [](LevelBoss& b) -> void* { return &Waters(b).launchHeight; }},
    {"railVector", BossFieldType::kVector, [](LevelBoss& b) -> void* { return &Waters(b).railVector; }},
    {"phase", BossFieldType::kInt, [](LevelBoss& b) -> void* { return &Waters(b).phase; }},
    {"position", BossFieldType::kVector, [](LevelBoss& b) -> void* { return &Waters(b).position; }},
    {"velocity", BossFieldType::kVector, [](LevelBoss& b) -> void* { return &Waters(b).velocity; }},
};

// As the level's beats drive it: the runner takes the rail beside the rising
// boss, two thrown beats make it dip deep and shallow and one surface, and
// four rail beats call it to the rail (1), start its run (2, with the rail
// beat's velocity) and strike it.
const char kWatersDefeat[] =
    "700 move 6\n"
    "720 move 2\n"
    "950 set dipRequest 1\n"
    "1000 set dipRequest 2\n"
    "1040 set surfaceRequested 1\n"
    "1200 set railRequest 1\n"
    "1230 set railRequest 2\n"
    "1230 set railVector 16\n"
    "1300 set struck 1\n"
    "1400 set railRequest 1\n"
    "1430 set railRequest 2\n"
    "1430 set railVector 16\n"
    "1500 set struck 1\n"
    "1600 set railRequest 1\n"
    "1630 set railRequest 2\n"
    "1630 set railVector 16\n"
    "1700 set struck 1\n"
    "1800 set railRequest 1\n"
    "1830 set railRequest 2\n"
    "1830 set railVector 16\n"
    "1900 set struck 1\n";

}  // namespace

const BossHarnessKind kWatersBossKind = {
    "waters",
    []() -> LevelBoss* { return new WatersBoss(); },
    kWatersFields,
    static_cast<int>(sizeof(kWatersFields) / sizeof(kWatersFields[0])),
    [](const LevelBoss& b) -> int32_t { return Waters(b).phase; },
    [](const LevelBoss& b, Vector4* out) -> int {
        out[0] = Waters(b).position;
        return 1;
    },
    kWatersDefeat,
    2040,
};
