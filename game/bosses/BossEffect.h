#pragma once
// One of a boss's effect instances with its place relative to the body it
// follows. Made in the boss's Setup; each step the boss puts it at the body
// plus its offset and updates it. Main thread only.

#include "engine/math/Vector4.h"

class EffectInstance;
class EffectsResource;

struct BossEffect {
    EffectInstance* instance = nullptr;  // the effects library's; null when the name was missing
    Vector4 offset;                      // from the body position (w 0)
    int slot = 0;                        // the boss's number for it

    // Makes the instance of the named effect; a previous one is released first.
    void Create(int slot_, EffectsResource* effects, const char* name);
    // Starts the effect over (an instance already made).
    void Reset();
    // Stops the emission; live particles play out.
    void Stop();
    // At bodyPosition + offset, then an update by dt seconds.
    void Step(const Vector4& bodyPosition, float dt);
    // Stops the emission and hands the instance to effect pool 0; none after.
    void Release();
};
