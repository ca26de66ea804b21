#pragma once
// What a boss reads of and does to the layers above it besides its own
// fields and the sound manager: the runner it fights, its body animators, its
// effect instances, the runner's rumble and camera, and the beats it spawns.
// The level being played installs the game's services; a headless run can
// install recording ones instead. Without any installed, there is no runner,
// no animator is made and every operation does nothing. Main thread only.

#include <cstdint>

class AnimatedModel;
class BeatInstance;
class CharacterAnimator;
class EffectInstance;
class EffectsResource;
class Resource;
class SceneNode;
struct Matrix4;
struct Quaternion;
struct Vector4;

// The runner a boss fights, as the boss reads it.
struct BossRunner {
    int index = -1;  // its player index, 0..3
    float x = 0.0f;  // its feet, world units
    float y = 0.0f;
    float velocityX = 0.0f;  // units per second
    float velocityY = 0.0f;
    int moveState = 2;        // Running
    bool hit = false;         // bonked and not yet restarted
    bool restarting = false;  // the level is restarting after a bonk
    bool hasCheckpoint = false;
    float checkpointX = 0.0f;
};

// A beat as a boss reads it.
struct BossBeatFacts {
    float x = 0.0f;  // its position
    float y = 0.0f;
    int32_t type = -1;  // its template's beat type
    int32_t group = 0;  // the group number of its placement (word 1 of its parameters)
};

class BossServices {
public:
    virtual ~BossServices() = default;

    // The first active player into runner; false, runner untouched, when no
    // player is active.
    virtual bool FindRunner(BossRunner* runner) = 0;

    // A boss's own empty body animator, and its end (cleared, then deleted);
    // null where there is nothing to animate.
    virtual CharacterAnimator* CreateBodyAnimator() = 0;
    virtual void DestroyBodyAnimator(CharacterAnimator* animator) = 0;

    // A boss's file by resource name, with a reference the boss gives back
    // with ReleaseResource; null where the data lack the file, so that a boss
    // level without its models and effects still plays.
    virtual Resource* LoadResource(const char* name) = 0;
    // Null does nothing.
    virtual void ReleaseResource(Resource* resource) = 0;

    // Body animators (null does nothing); body numbers a boss's animators (0
    // its own body, 1 a second one), so that a recording can tell them apart.
    // resource: the body's charanim file as LoadResource gave it (null loads nothing).
    virtual void LoadBody(int body, CharacterAnimator* animator, const Resource* resource) = 0;
    // Empties the animator (sets and models), so that a load starts afresh.
    virtual void ClearBody(int body, CharacterAnimator* animator) = 0;
    // The animator's speed factor, 1 for normal speed.
    virtual void SetBodySpeed(int body, CharacterAnimator* animator, float speed) = 0;
    // A negative set plays nothing.
    virtual void PlayBodySet(int body, CharacterAnimator* animator, int32_t setId) = 0;
    virtual void AdvanceBody(int body, CharacterAnimator* animator, float dt) = 0;
    virtual void PlaceBody(int body, CharacterAnimator* animator, const Matrix4& world) = 0;
    // Attaches the main model's scene root (when bound) under node.
    virtual void RenderBody(int body, CharacterAnimator* animator, SceneNode* node) = 0;

    // A boss's scene models (a beam, a prop); model numbers them as body
    // does the animators. Bind takes root record 0 of the scene as
    // LoadResource gave it (null leaves the model unbound); the others do
    // nothing with an unbound model.
    virtual void BindModel(int model, AnimatedModel* animated, const Resource* scene) = 0;
    // Clip 0 of every channel starts over, once.
    virtual void RestartModel(int model, AnimatedModel* animated) = 0;
    virtual void AnimateModel(int model, AnimatedModel* animated, float frames) = 0;
    virtual void PlaceModel(int model, AnimatedModel* animated, const Matrix4& world) = 0;
    virtual void RenderModel(int model, AnimatedModel* animated, SceneNode* node) = 0;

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
    // Nothing emits and no particle lives; true for null.
    virtual bool IsEffectFinished(int slot, EffectInstance* effect) = 0;
    // The whole transform at unit scale.
    virtual void SetEffectTransform(int slot, EffectInstance* effect, const Vector4& position,
                                    const Quaternion& rotation) = 0;
    // A one-shot effect of the named effect at position, handed at once to
    // effect pool 0, which plays it out and releases it; nothing when the
    // library lacks the name.
    virtual void SpawnEffect(int slot, EffectsResource* effects, const char* name, const Vector4& position) = 0;

    // The runner's pad and camera, by player index (0..3).
    virtual void Rumble(int player, float strength, float seconds) = 0;
    virtual void ShakeCamera(int player, float strength, float seconds) = 0;
    virtual void SetCameraScripted(int player, bool scripted) = 0;
    // The lens's fixed-framing flag, stored only.
    virtual void SetCameraFixedFraming(int player, bool fixed) = 0;
    // The truck jumps to its mirror in x and eases back.
    virtual void SwingCamera(int player) = 0;
    // The player's mode level, stored without the HUD or a note; the music
    // follows it.
    virtual void SetModeLevel(int player, int level) = 0;

    // A beat's facts into out; false, out untouched, where there are no beats.
    virtual bool ReadBeat(const BeatInstance* beat, BossBeatFacts* out) = 0;
    // Puts a beat back to its placed state (where the level file put it),
    // refreshed with dt 0.
    virtual void PutBeatBack(BeatInstance* beat) = 0;
    // Queues a beat of the named template at (x, y) with the placement flag on
    // the player's beat manager, due at once; a missing template is fatal.
    virtual void SpawnBeat(int player, const char* templateName, float x, float y, uint8_t flag) = 0;
};

// The installed services, or those that do nothing.
BossServices& GetBossServices();
// Installs services (not owned); null for none.
void SetBossServices(BossServices* services);
