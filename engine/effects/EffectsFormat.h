#pragma once
// The effects file ("qzefx", version 32): record sizes and field offsets
// shared by the reader and the writer. All fields are little-endian; every
// offset counts from the first byte of the file.
//
// Header: version at 4; material records at the offset in 12, their count in
// 16; particle-system records at 20, count 24; emitter records at 28, count
// 32; effect records at 36, count 40; an embedded animation block at the
// offset in 44 (0 for none).

#include <cstddef>
#include <cstdint>

constexpr uint32_t kEffectsResourceType = 8;
constexpr uint32_t kEffectsFileVersion = 32;
constexpr size_t kEffectsHeaderSize = 48;

constexpr size_t kEffectsMaterialTable = 12;
constexpr size_t kEffectsParticleSystemTable = 20;
constexpr size_t kEffectsEmitterTable = 28;
constexpr size_t kEffectsEffectTable = 36;
constexpr size_t kEffectsAnimationOffset = 44;

// Name char[32], offset of the emitter list u32 (u32 emitter indices),
// entry count u32.
constexpr size_t kEffectRecordSize = 40;
constexpr int kEffectNameSize = 32;
constexpr size_t kEffectEmitterList = 32;
constexpr size_t kEffectEmitterCount = 36;

// 32 unread bytes; the local transform as ten f32 at 32 (position, rotation
// quaternion, scale); i8 shape, particle-system index, particles per spawn
// and flags at 72-75; then f32 fields from 76.
constexpr size_t kEmitterRecordSize = 136;
constexpr size_t kEmitterTransform = 32;
constexpr size_t kEmitterShape = 72;
constexpr size_t kEmitterParticleSystem = 73;
constexpr size_t kEmitterCount = 74;
constexpr size_t kEmitterFlags = 75;
constexpr size_t kEmitterExtents = 76;
constexpr size_t kEmitterAngleStart = 88;
constexpr size_t kEmitterAngleEnd = 92;
constexpr size_t kEmitterInnerFraction = 96;
constexpr size_t kEmitterRate = 100;
constexpr size_t kEmitterDuration = 104;
constexpr size_t kEmitterRadialSpeed = 108;
constexpr size_t kEmitterBaseVelocity = 112;
constexpr size_t kEmitterSpin = 124;
constexpr size_t kEmitterRandomSpeed = 128;
constexpr size_t kEmitterCullRadius = 132;

// Name char[32]; i16 capacity at 32; i8 material index at 34 (negative: the
// renderer's flat material); i8 flags at 35; f32 settings from 36; the colour
// table's offset u32 at 100 and entry count u32 at 104.
constexpr size_t kParticleSystemRecordSize = 108;
constexpr int kParticleSystemNameSize = 32;
constexpr size_t kParticleCapacity = 32;
constexpr size_t kParticleMaterial = 34;
constexpr size_t kParticleFlags = 35;
constexpr size_t kParticleLifetime = 36;
constexpr size_t kParticleLifetimeVariance = 40;
constexpr size_t kParticleStartSizeX = 44;
constexpr size_t kParticleEndSizeX = 48;
constexpr size_t kParticleSizeVarianceX = 52;
constexpr size_t kParticleStartSizeY = 56;
constexpr size_t kParticleEndSizeY = 60;
constexpr size_t kParticleSizeVarianceY = 64;
constexpr size_t kParticleAlpha = 68;
constexpr size_t kParticleJitter = 72;
constexpr size_t kParticleDrag = 84;
constexpr size_t kParticleAcceleration = 88;
constexpr size_t kParticleColorTable = 100;
constexpr size_t kParticleColorCount = 104;

// Start colour, then end colour, 4 bytes each: red, green, blue, alpha.
constexpr size_t kParticleColorEntrySize = 8;

constexpr size_t kEffectsMaterialRecordSize = 124;

// Emitter shapes.
enum EmitterShape : int {
    kEmitterRing = 1,
    kEmitterSphere = 2,
    kEmitterCylinder = 3,
    kEmitterBox = 4,
};

// Bits of an emitter record's flags.
enum EmitterFlags : int {
    kEmitterStartBurst = 1 << 0,
    kEmitterRandomPhase = 1 << 1,
    kEmitterRandomRotation = 1 << 2,
    kEmitterLoop = 1 << 3,
};

// Bit of a particle-system record's flags: y has its own size variance.
constexpr int kParticleSeparateHeightVariance = 1 << 0;
