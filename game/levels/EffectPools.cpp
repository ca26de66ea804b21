/*
 * Keeps effects that have lost their owner running in two scene nodes, which update them from then
 * on. A null slot means the pool does not exist, and the loops that clear, update or shut down
 * skip it, so those calls do nothing before InitEffectPools or after ShutdownEffectPools.
 */
#include "game/levels/EffectPools.h"

#include "engine/effects/EffectInstance.h"
#include "engine/scene/SceneNode.h"

namespace {
SceneNode* g_pools[kEffectPoolCount] = {};
}

void InitEffectPools() {
    for (SceneNode*& pool : g_pools) pool = SceneNode::Create("effects");
}

void ShutdownEffectPools() {
    for (SceneNode*& pool : g_pools) {
        if (pool != nullptr) pool->Release();
        // Cleared so that a second shutdown releases nothing and GetEffectPool reports no pool.
        pool = nullptr;
    }
}

void ClearEffectPools() {
    for (SceneNode* pool : g_pools)
        if (pool != nullptr) pool->DestroyEffects();
}

SceneNode* GetEffectPool(int index) {
    if (index < 0 || index >= kEffectPoolCount) return nullptr;
    return g_pools[index];
}

void UpdateEffectPools(float dt) {
    for (SceneNode* pool : g_pools)
        if (pool != nullptr) pool->Update(dt);
}

void DeferEffectRelease(EffectInstance* effect, int pool) {
    if (effect == nullptr) return;
    SceneNode* node = GetEffectPool(pool);
    // The caller has already given the effect up, so with no pool to take it, for example for
    // index 2, it has to be released here.
    if (node == nullptr) {
        ReleaseEffectInstance(effect);
        return;
    }
    // Where its owner placed it: the pool node only runs and draws it.
    node->AttachEffect(effect, kSceneNodeOwnPlacement);
}
