#pragma once
// One placed copy of an effect: its emitters (each owning its particle
// system) under a common transform. Made by EffectsResource::CreateInstance
// and ended by ReleaseEffectInstance, which lets the resource hand it out
// again; Reset starts or restarts it, Stop lets it die out, and IsFinished
// tells when it may be released or reset again. Update and Render run once
// per frame; Render needs a current render scene. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/effects/EffectsFormat.h"
#include "engine/math/Transform.h"

class EffectsEmitter;
class EffectsResource;

class EffectInstance {
public:
    // Identity transforms, no name, effect index -1, no emitters.
    EffectInstance();
    // Deletes every emitter with its particle system; the resource that made
    // it forgets it.
    ~EffectInstance();
    EffectInstance(const EffectInstance&) = delete;
    EffectInstance& operator=(const EffectInstance&) = delete;

    // Every emitter starts again from age 0 with its start burst pending and
    // its particles cleared.
    void Reset();
    // Emission stops; particles alive live out their lives.
    void Stop();
    // Moves and ages the particles and spawns new ones, dt in seconds.
    void Update(float dt);
    void Render();
    // No emitter emits and none has live particles.
    bool IsFinished() const;

    void SetTransform(const Transform& t) { transform = t; }
    void SetPosition(const Vector4& position) { transform.SetPosition(position); }
    // Keeps the instance where it is relative to its anchor while the
    // anchor moves to t.
    void SetAnchorTransform(const Transform& t);

    Transform anchor;
    Transform transform;  // the parent of every emitter
    char name[kEffectNameSize];
    int32_t effectIndex = -1;            // read only: the resource keeps a given-back instance by it
    DynArray<EffectsEmitter*> emitters;  // owned; their settings stay the file's, which a recycled one keeps

private:
    friend class EffectsResource;
    friend void ReleaseEffectInstance(EffectInstance* instance);

    EffectsResource* m_source = nullptr;  // the live resource that made it, or null
    // Links in the source's list of instances out in use, or in its kept
    // chain of the effect while given back.
    EffectInstance* m_previous = nullptr;
    EffectInstance* m_next = nullptr;
};

// Ends an instance: the resource that made it keeps it for its next
// CreateInstance of the same effect (holding no material meanwhile), or
// deletes it when it keeps enough of them; deleted at once when that resource is gone or for one made without
// it. The caller must not use it again. Null does nothing.
void ReleaseEffectInstance(EffectInstance* instance);
