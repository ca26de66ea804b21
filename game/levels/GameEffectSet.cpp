/*
 * Binds an effects file and hands out instances of its effects by role. Bind only asks for the
 * file; the first lookup or creation after it waits for the load and turns the names into indices,
 * which serve until Release. A role reaches its instance through its index and CreateEffect, where
 * the retro-world test sits.
 */
#include "game/levels/GameEffectSet.h"

#include "engine/effects/EffectsResource.h"
#include "game/levels/CurrentWorld.h"

namespace {

// Indexed by GameEffectId, so the order must match the enum.
const char* const kEffectNames[kGameEffectCount] = {
    "Trail", "Collect",     "ModeUp",       "ChallengeStart", "ChallengeComplete",
    "Bonk",  "BlockImpact", "RunDustCloud", "RailDustCloud",
};

// Worlds 5 and 6 carry no mode effects; no current world counts as a main one.
}  // namespace

GameEffectSet::GameEffectSet(const char* fileName) : m_fileName(fileName) {
    for (int32_t& index : m_effectIndices) index = -1;
}

void GameEffectSet::Bind() {
    if (m_fileName == nullptr) return;
    EffectsResource* resource = EffectsResource::Get(m_fileName);
    // Dropped only after the new reference is taken, so binding the same file again does not lose
    // its last reference in between.
    Release();
    m_resource = resource;
}

void GameEffectSet::Release() {
    if (m_resource != nullptr) m_resource->Release();
    m_resource = nullptr;
    for (int32_t& index : m_effectIndices) index = -1;
    m_resolved = 0;
}

void GameEffectSet::ResolveNames() {
    if (m_resolved != 0 || m_resource == nullptr) return;
    m_resource->WaitUntilLoaded();
    for (uint32_t id = 0; id < kGameEffectCount; ++id) m_effectIndices[id] = m_resource->FindEffect(kEffectNames[id]);
    m_resolved = 1;
}

EffectInstance* GameEffectSet::GetEmitter(uint32_t id) {
    ResolveNames();
    if (id >= kGameEffectCount) return nullptr;
    return CreateEffect(m_effectIndices[id]);
}

EffectInstance* GameEffectSet::CreateEffect(int effectIndex) {
    ResolveNames();
    if (IsRetroWorld(GetCurrentWorldIndex())) return nullptr;
    if (effectIndex < 0 || m_resource == nullptr) return nullptr;
    return m_resource->CreateInstance(effectIndex);
}

int GameEffectSet::FindEffect(const char* name) {
    ResolveNames();
    if (m_resource == nullptr) return -1;
    return m_resource->FindEffect(name);
}
