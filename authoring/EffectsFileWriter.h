#pragma once
// Writes effects files ("qzefx", version 32): material records, particle
// systems with their colour tables, emitters, effects with their emitter
// lists and an optional animation block, in the layout of
// engine/effects/EffectsFormat.h. Indices refer to the def's own tables.

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/AnimFileWriter.h"
#include "authoring/MaterialRecordWriter.h"

struct ParticleColorDef {
    uint32_t start = 0xFFFFFFFFu;  // packed RGBA, red in the lowest byte
    uint32_t end = 0xFFFFFFFFu;
};

struct ParticleSystemDef {
    std::string name;   // at most 31 characters
    int capacity = 16;  // 0 to 32767
    int material = -1;  // into the materials; -1: the renderer's flat material
    int flags = 0;      // bit 0: its own size variance for y
    float lifetime = 1.0f;
    float lifetimeVariance = 0.0f;
    float startSize[2] = {1.0f, 1.0f};
    float endSize[2] = {2.0f, 2.0f};
    float sizeVariance[2] = {0.0f, 0.0f};
    float alpha = 1.0f;
    float jitter[3] = {0, 0, 0};
    float drag = 0.0f;
    float acceleration[3] = {0, 0, 0};
    std::vector<ParticleColorDef> colors;
};

struct EmitterDef {
    // Position x, y, z; rotation quaternion x, y, z, w; scale x, y, z.
    float transform[10] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
    int shape = 1;           // 1 ring, 2 sphere, 3 cylinder, 4 box
    int particleSystem = -1;  // into the particle systems; -1: none
    int count = 1;           // particles per spawn, 0 to 127
    int flags = 0;           // bit 0 start burst, 1 random phase, 2 random rotation, 3 loop
    float extents[3] = {1, 1, 1};
    float angleStart = 0.0f;
    float angleEnd = 6.28318531f;
    float innerFraction = 0.0f;
    float rate = 0.0f;  // spawns per second
    float duration = 1.0f;
    float radialSpeed = 0.0f;
    float baseVelocity[3] = {0, 0, 0};
    float spin = 0.0f;
    float randomSpeed = 0.0f;
    float cullRadius = 1.0f;
};

struct EffectDef {
    std::string name;           // at most 31 characters
    std::vector<int> emitters;  // into the emitters
};

struct EffectsFileDef {
    std::vector<MaterialRecordDef> materials;
    std::vector<ParticleSystemDef> particleSystems;
    std::vector<EmitterDef> emitters;
    std::vector<EffectDef> effects;
    bool hasAnimation = false;
    AnimFileDef animation;  // written when hasAnimation is set
};

// The file's bytes; false, with a reason in *error, when the def breaks a rule above.
bool BuildEffectsFile(const EffectsFileDef& effects, std::string* bytes, std::string* error);
// Builds and writes the file at path; false with a reason in *error.
bool WriteEffectsFile(const std::string& path, const EffectsFileDef& effects, std::string* error);
