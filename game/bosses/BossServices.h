#pragma once
// What a boss does to the rest of the game besides its own fields and the
// sound manager: its body animators, its effect instances, the runner's
// rumble and camera, and the beats it spawns. The boss reaches them all
// through the installed services, so that a headless run can record the
// calls instead. Main thread only.

#include <cstdint>

class CharacterAnimResource;
class CharacterAnimator;
class EffectInstance;
class EffectsResource;
class SceneNode;
struct Matrix4;
struct Vector4;

class BossServices {
public:
    virtual ~BossServices() = default;

    // Body animators; body numbers a boss's animators (0 its own body, 1 a
    // second one), so that a recording can tell them apart.
    virtual void LoadBody(int body, CharacterAnimator& animator, const CharacterAnimResource* resource) = 0;
    // A negative set plays nothing.
    virtual void PlayBodySet(int body, CharacterAnimator& animator, int32_t setId) = 0;
    virtual void AdvanceBody(int body, CharacterAnimator& animator, float dt) = 0;
    virtual void PlaceBody(int body, CharacterAnimator& animator, const Matrix4& world) = 0;
    // Attaches the main model's scene root (when bound) under node.
    virtual void RenderBody(int body, CharacterAnimator& animator, SceneNode* node) = 0;

    // Effect instances; slot numbers a boss's effects. Create answers null
    // when the library lacks the name (or there is no library); the other
    // operations take null and do nothing with it. A boss touches its
    // instances only through these.
    virtual EffectInstance* CreateEffect(int slot, EffectsResource* effects, const char* name) = 0;
    virtual void ResetEffect(int slot, EffectInstance* effect) = 0;
    virtual void StopEffect(int slot, EffectInstance* effect) = 0;
    virtual void PlaceEffect(int slot, EffectInstance* effect, const Vector4& position) = 0;
    virtual void UpdateEffect(int slot, EffectInstance* effect, float dt) = 0;
    virtual void RenderEffect(int slot, EffectInstance* effect) = 0;
    // Stops the emission and hands the instance to effect pool 0, where its
    // live particles play out.
    virtual void ReleaseEffect(int slot, EffectInstance* effect) = 0;

    // The runner's pad and camera, by player index (0..3).
    virtual void Rumble(int player, float strength, float seconds) = 0;
    virtual void ShakeCamera(int player, float strength, float seconds) = 0;
    virtual void SetCameraScripted(int player, bool scripted) = 0;

    // Queues a beat of the named template at (x, y) with the placement flag on
    // the player's beat manager, due at once; a missing template is fatal.
    virtual void SpawnBeat(int player, const char* templateName, float x, float y, uint8_t flag) = 0;
};

// The installed services; the game's own unless a harness installed others.
BossServices& GetBossServices();
// Installs services (not owned); null puts the game's own back.
void SetBossServices(BossServices* services);
