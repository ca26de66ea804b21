/*
 * Describes the Sky boss to the boss harness as one table of data and small functions. The harness
 * creates the boss through it, reaches fields by name and type, reads the phase and positions, and
 * plays a text script whose lines start with a step number. The functions take a LevelBoss and
 * cast it down, so this kind fits only a boss that its own factory made.
 */
#include "tests/bossharness/SkyBossKind.h"

#include "game/bosses/SkyBoss.h"

namespace {

// The cast is unchecked: passing a boss of another class is undefined behaviour.
SkyBoss& Sky(LevelBoss& boss) { return static_cast<SkyBoss&>(boss); }
const SkyBoss& Sky(const LevelBoss& boss) { return static_cast<const SkyBoss&>(boss); }

// Each entry returns a raw address as void*, so its BossFieldType must match the member's real
// type; a mismatch would read or write the wrong bytes.
const BossHarnessField kSkyFields[] = {
    {"shotVariant", BossFieldType::kInt, [](LevelBoss& b) -> void* { return &Sky(b).shotVariant; }},
    {"shotLane", BossFieldType::kInt, [](LevelBoss& b) -> void* { return &Sky(b).shotLane; }},
    {"diveRequested", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Sky(b).diveRequested; }},
    {"struck", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Sky(b).struck; }},
    {"shotReadyRequested", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Sky(b).shotReadyRequested; }},
    {"shotRequested", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Sky(b).shotRequested; }},
    {"strikeTargetSet", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Sky(b).strikeTargetSet; }},
    {"strikeTarget", BossFieldType::kVector, [](LevelBoss& b) -> void* { return &Sky(b).strikeTarget; }},
    {"position", BossFieldType::kVector, [](LevelBoss& b) -> void* { return &Sky(b).position; }},
    {"velocity", BossFieldType::kVector, [](LevelBoss& b) -> void* { return &Sky(b).velocity; }},
    {"phase", BossFieldType::kInt, [](LevelBoss& b) -> void* { return &Sky(b).phase; }},
};

// The entrance (450 steps) and the approach, a shot in each lane and
// variant and one in no lane, a dive struck by the fireball's success, a
// checkpoint, a dive onto a strike target, and a third dive struck into the
// defeat; the fall and the plane's departure after it.
const char kSkyDefeat[] =
    "520 set shotLane 0\n520 set shotVariant 0\n520 set shotReadyRequested 1\n"
    "540 set shotLane 0\n540 set shotVariant 0\n540 set shotRequested 1\n"
    "580 set shotLane 1\n580 set shotVariant 1\n580 set shotRequested 1\n"
    "620 set shotLane 2\n620 set shotVariant 0\n620 set shotRequested 1\n"
    "660 set shotLane 5\n660 set shotVariant 1\n660 set shotRequested 1\n"
    "700 set velocity 20 0\n700 set diveRequested 1\n"
    "740 set struck 1\n"
    "1100 checkpoint\n"
    "1120 set velocity 20 0\n1120 set diveRequested 1\n"
    "1120 set strikeTarget 220 4.125\n1120 set strikeTargetSet 1\n"
    "1500 set velocity 20 0\n1500 set diveRequested 1\n"
    "1530 set struck 1\n";
// The last strike is set at step 1530, which leaves 270 steps for what follows it.
constexpr int kSkyDefeatSteps = 1800;

}  // namespace

// The initialisers go by position, so their order must follow the members of BossHarnessKind.
const BossHarnessKind kSkyBossKind = {
    "sky",
    []() -> LevelBoss* { return new SkyBoss(); },
    kSkyFields,
    static_cast<int>(sizeof(kSkyFields) / sizeof(kSkyFields[0])),
    [](const LevelBoss& b) -> int32_t { return Sky(b).phase; },
    [](const LevelBoss& b, Vector4* out) -> int {
        // The caller's array needs room for two vectors; the return value says how many were
        // written.
        out[0] = Sky(b).position;
        out[1] = Sky(b).planePosition;
        return 2;
    },
    kSkyDefeat,
    kSkyDefeatSteps,
};
