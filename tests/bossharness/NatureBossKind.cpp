#include "tests/bossharness/NatureBossKind.h"

#include "game/bosses/NatureBoss.h"

namespace {

NatureBoss& Nature(LevelBoss& boss) { return static_cast<NatureBoss&>(boss); }
const NatureBoss& Nature(const LevelBoss& boss) { return static_cast<const NatureBoss&>(boss); }

const BossHarnessField kNatureFields[] = {
    {"shotCue", BossFieldType::kByte, [](LevelBoss& b) -> void* { return &Nature(b).shotCue; }},
    {"struck", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Nature(b).struck; }},
    {"attackCue", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Nature(b).attackCue; }},
    {"throwCue", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Nature(b).throwCue; }},
    {"shotOrigin", BossFieldType::kVector, [](LevelBoss& b) -> void* { return &Nature(b).shotOrigin; }},
    {"phase", BossFieldType::kInt, [](LevelBoss& b) -> void* { return &Nature(b).phase; }},
    {"position", BossFieldType::kVector, [](LevelBoss& b) -> void* { return &Nature(b).position; }},
    {"velocity", BossFieldType::kVector, [](LevelBoss& b) -> void* { return &Nature(b).velocity; }},
};

// As the level's beats drive it after the intro (630 steps) and the rise
// (450): an attack and a throw move, then three shots, each cued at the
// boss's x with its origin and struck back once the boss stands firing.
const char kNatureDefeat[] =
    "1100 set attackCue 1\n"
    "1150 set throwCue 1\n"
    "1200 set shotOrigin 230 4\n"
    "1200 set shotCue 2\n"
    "1240 set struck 1\n"
    "1400 set shotOrigin 270 4\n"
    "1400 set shotCue 2\n"
    "1440 set struck 1\n"
    "1600 set shotOrigin 300 4\n"
    "1600 set shotCue 2\n"
    "1660 set struck 1\n";

}  // namespace

const BossHarnessKind kNatureBossKind = {
    "nature",
    []() -> LevelBoss* { return new NatureBoss(); },
    kNatureFields,
    static_cast<int>(sizeof(kNatureFields) / sizeof(kNatureFields[0])),
    [](const LevelBoss& b) -> int32_t { return Nature(b).phase; },
    [](const LevelBoss& b, Vector4* out) -> int {
        out[0] = Nature(b).position;
        return 1;
    },
    kNatureDefeat,
    1800,
};
