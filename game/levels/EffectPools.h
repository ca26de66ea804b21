#pragma once
// Two scene nodes named "effects", at the identity and without a parent,
// that take over effect instances nobody wants any more (a pick-up sparkle,
// the effects still running on a beat that goes away), keep updating them
// until their particles have died out and then release them. Main thread only.

class EffectInstance;
class SceneNode;

constexpr int kEffectPoolCount = 2;

// Creates both pools, at game start-up.
void InitEffectPools();
// Deletes both pools, releasing every effect in them.
void ShutdownEffectPools();
// Releases every pooled effect at once, finished or not (leaving a level).
void ClearEffectPools();
// Pool 0 or 1, for drawing under a pass's scene; null before InitEffectPools,
// after ShutdownEffectPools and for another index.
SceneNode* GetEffectPool(int index);
// Runs both pools' node update: each effect moves on by dt seconds and one
// that has finished is released.
void UpdateEffectPools(float dt);
// The pool owns effect from now on; stop its emitters first when it should
// die out. Without that pool the effect is released at once. Null does nothing.
void DeferEffectRelease(EffectInstance* effect, int pool);
