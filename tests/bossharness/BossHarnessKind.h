#pragma once
// What the harness needs to know of one boss class: how to make it, the
// public fields a script may write, its phase counter and body positions
// for the trace, and the script that takes it to its defeat. Each boss adds
// its kind to the list in BossHarnessKinds.cpp.

#include <cstdint>

#include "engine/math/Vector4.h"

class LevelBoss;

enum class BossFieldType { kBool, kByte, kInt, kFloat, kVector };

struct BossHarnessField {
    const char* name;
    BossFieldType type;
    void* (*address)(LevelBoss& boss);  // the field in that boss
};

constexpr int kBossHarnessMaxPositions = 4;

struct BossHarnessKind {
    const char* name;
    LevelBoss* (*make)();
    const BossHarnessField* fields;
    int fieldCount;
    // The hits the boss can still take.
    int32_t (*phase)(const LevelBoss& boss);
    // Writes up to kBossHarnessMaxPositions body positions; returns how many.
    int (*positions)(const LevelBoss& boss, Vector4* out);
    // The script that takes the boss to its defeat, and the steps it runs.
    const char* defeatScript;
    int defeatSteps;
};

// Every registered kind, null-terminated.
const BossHarnessKind* const* GetBossHarnessKinds();
// The kind of that name, or null.
const BossHarnessKind* FindBossHarnessKind(const char* name);
