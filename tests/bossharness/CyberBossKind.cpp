/*
 * Adapts CyberBoss to the harness through one descriptor, which gathers a factory, named field
 * accessors, a phase reader, a position reader and a scripted run to the defeat. Accessors and
 * readers receive a plain LevelBoss, so they cast it back before touching a member.
 */
#include "tests/bossharness/CyberBossKind.h"

#include "game/bosses/CyberBoss.h"

namespace {

// The cast is unchecked: pass only a boss made by this kind's factory, as another LevelBoss would
// give undefined behaviour.
CyberBoss& Cyber(LevelBoss& boss) { return static_cast<CyberBoss&>(boss); }
const CyberBoss& Cyber(const LevelBoss& boss) { return static_cast<const CyberBoss&>(boss); }

// Each address comes back as void*, so the type tag must match the member's real type; change both
// together.
const BossHarnessField kCyberFields[] = {
    {"struck", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Cyber(b).struck; }},
    {"fireCue", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Cyber(b).fireCue; }},
    {"laneCue", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Cyber(b).laneCue; }},
    {"phase", BossFieldType::kInt, [](LevelBoss& b) -> void* { return &Cyber(b).phase; }},
    {"position", BossFieldType::kVector, [](LevelBoss& b) -> void* { return &Cyber(b).position; }},
    {"velocity", BossFieldType::kVector, [](LevelBoss& b) -> void* { return &Cyber(b).velocity; }},
    {"riderPosition", BossFieldType::kVector, [](LevelBoss& b) -> void* { return &Cyber(b).rider.localPosition; }},
    {"riderPathIndex", BossFieldType::kInt, [](LevelBoss& b) -> void* { return &Cyber(b).rider.pathIndex; }},
    {"riderHit", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Cyber(b).rider.hit; }},
    {"riderDefeated", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Cyber(b).rider.defeated; }},
};

// As the level's beats drive it: the intro (630 steps) and the entry (180),
// two fired beats cueing a firing each, then three beats kicked back at the
// villain, the first while the machine fires.
const char kCyberDefeat[] =
    "900 set fireCue 1\n"
    "1000 set fireCue 1\n"
    "1010 set struck 1\n"
    "1200 set struck 1\n"
    "1400 set struck 1\n";

}  // namespace

const BossHarnessKind kCyberBossKind = {
    "cyber",
    []() -> LevelBoss* { return new CyberBoss(); },
    kCyberFields,
    static_cast<int>(sizeof(kCyberFields) / sizeof(kCyberFields[0])),
    [](const LevelBoss& b) -> int32_t { return Cyber(b).phase; },
    [](const LevelBoss& b, Vector4* out) -> int {
        // Fills two slots, so out needs room for two vectors. The rider is given in world space,
        // while the riderPosition field exposes its local position.
        out[0] = Cyber(b).position;
        out[1] = Cyber(b).rider.GetWorldPosition();
        return 2;
    },
    kCyberDefeat,
    1500,
};
