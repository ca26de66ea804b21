/*
 * Ties one effect instance to a moving body, passing every operation on to the boss services under
 * the effect's slot number.
 */
#include "game/bosses/BossEffect.h"

#include "game/bosses/BossServices.h"

void BossEffect::Create(int slot_, EffectsResource* effects, const char* name) {
    // Must precede the new slot number, since the old instance is released under its old one.
    Release();
    slot = slot_;
    instance = GetBossServices().CreateEffect(slot, effects, name);
}

void BossEffect::Reset() { GetBossServices().ResetEffect(slot, instance); }

void BossEffect::Stop() { GetBossServices().StopEffect(slot, instance); }

void BossEffect::Step(const Vector4& bodyPosition, float dt) {
    Vector4 at(bodyPosition.x + offset.x, bodyPosition.y + offset.y, bodyPosition.z + offset.z, 0.0f);
    BossServices& services = GetBossServices();
    services.PlaceEffect(slot, instance, at);
    services.UpdateEffect(slot, instance, dt);
}

void BossEffect::Release() {
    // Makes a second release harmless.
    if (instance == nullptr) return;
    GetBossServices().ReleaseEffect(slot, instance);
    instance = nullptr;
}
