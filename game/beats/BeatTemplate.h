#pragma once
// A beat type as a beat library defines it: its part scenes (four groups of
// looks), box, effects and placement parameters, shared read-only by every
// live beat of the type, and the operations that make, update, draw and
// react for those beats (BeatInstance.h). Every beat type is a subclass that
// overrides the operations its behaviour needs; the defaults below are the
// common behaviour. Main thread only.
//
// Player states the defaults test: the player's hit flag (set by a bonk) and
// respawn flag (set while the bonk pause takes the runner back); while either
// is set, a reaction does nothing (the guard).

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/math/Vector4.h"
#include "game/levels/BeatParams.h"
#include "game/zavuzi/BeatFace.h"

class AnimatedModel;
class BeatInstance;
class BeatRenderQueue;
class EffectsResource;
class SceneResource;
struct BeatSpawnRequest;

constexpr int kBeatPartGroupCount = 4;
constexpr int kBeatEffectSlotCount = 3;
constexpr int kBeatNameSize = 32;

// Effect slots: what the default idle and activate reactions play, and one for type code.
enum BeatEffectSlot : int {
    kBeatEffectIdle = 0,
    kBeatEffectActivate = 1,
    kBeatEffectThird = 2,
};

// What a template is built from. Strings are read during construction only.
struct BeatTemplateArgs {
    const char* name = "";  // at most 31 characters (fatal through the bounded copy)
    // Per part group, scene names separated by ';' (empty pieces and
    // "none.yet" stand for nothing); null for a group without scenes.
    const char* sceneLists[kBeatPartGroupCount] = {nullptr, nullptr, nullptr, nullptr};
    float bounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // x, y, width, height relative to the instance
    float approachVelocity[2] = {0.0f, 0.0f};    // units per second, for beats that fly in
    const BeatParams* params = nullptr;          // copied with BeatParams::Assign; null for none
    uint32_t spawnMode = 0;
    uint8_t hideOnFreeze = 1;
};

// The part group's scenes, split as the constructor splits them: each piece
// of list between ';' that is neither empty nor "none.yet", in order, into
// out (emptied first) as (start, length) into list. Null gives none.
struct BeatSceneName {
    int start;
    int length;
};
void SplitBeatSceneList(const char* list, DynArray<BeatSceneName>& out);

// The guard: true while the player's hit or respawn flag is set. False for
// a slot without a player.
bool IsBeatPlayerGuarded(int playerIndex);

class BeatTemplate {
public:
    // Loads the scenes of every list (ResourceManager::Load: they may still
    // be loading), copies the name, bounds, velocity and params; no effects,
    // every effect index -1.
    explicit BeatTemplate(const BeatTemplateArgs& args);
    // Releases the part scenes and the effects. Live instances must be gone.
    virtual ~BeatTemplate();
    BeatTemplate(const BeatTemplate&) = delete;
    BeatTemplate& operator=(const BeatTemplate&) = delete;

    // The operations, in the order the beat types know them.

    // Adds the instance's parts of group 0..3 (its constructor calls it for
    // each group in order): by default one model of a scene of the group
    // drawn at random (GameRand), none for a group without scenes.
    virtual void CreatePart(int group, BeatInstance* instance);
    // Releases and deletes a part model (the instance's destructor).
    virtual void DestroyPart(AnimatedModel* part);
    // A request for this template was queued for the player.
    virtual void OnSpawnQueued(int playerIndex) { (void)playerIndex; }
    // The beat type id 1..96; 0 for the base.
    virtual int32_t GetType() const { return 0; }
    // A new instance of the type's instance class for the request, owned by
    // the caller, or null; the base makes none.
    virtual BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request);
    // Once per frame per live instance, through Update.
    virtual void UpdateInstance(BeatInstance* instance, float dt) {
        (void)instance;
        (void)dt;
    }
    // The type's UpdateInstance and IsOutOfRange change nothing on an
    // instance that has not spawned, is not done or dealt with, and does not
    // move, so its manager may leave it out while no runner is near. Only
    // the types that say so.
    virtual bool RestsOutOfReach(const BeatInstance* instance) const {
        (void)instance;
        return false;
    }
    // A referenced instance may rest too: the type's references are held
    // where nothing changes the instance. Only the types that say so.
    virtual bool RestsWhileReferenced() const { return false; }
    // Draws the instance into the view's queue: BeatInstance::Render.
    virtual void RenderInstance(BeatInstance* instance, BeatRenderQueue* queue);
    // A touch of the player (the first contact list): OnSuccess.
    virtual void OnContact(BeatInstance* instance, int playerIndex);
    // The player's sweep met the beat (the second list): OnSuccess with
    // "Debug - PerfectMode", else OnFailure.
    virtual void OnHit(BeatInstance* instance, int playerIndex);
    // A touch while kicking; nothing by default.
    virtual void OnKick(BeatInstance* instance, int playerIndex) {
        (void)instance;
        (void)playerIndex;
    }
    // A touch of the blocking body; nothing by default.
    virtual void OnBlock(BeatInstance* instance, int playerIndex) {
        (void)instance;
        (void)playerIndex;
    }
    // Nothing by default; no caller yet.
    virtual void ReservedContact(BeatInstance* instance, int playerIndex) {
        (void)instance;
        (void)playerIndex;
    }
    // Dealt with well: unless guarded, done and marked for removal.
    virtual void OnSuccess(BeatInstance* instance, int playerIndex);
    // Dealt with badly: unless guarded, done (it stays in play).
    virtual void OnFailure(BeatInstance* instance, int playerIndex);
    // "Beats - Distance Idle" reached: unless guarded, part group 1 looping
    // and the idle effect.
    virtual void OnIdle(BeatInstance* instance, int playerIndex);
    // "Beats - Distance Activate" reached: unless guarded, part group 2 once
    // and the activate effect.
    virtual void OnActivate(BeatInstance* instance, int playerIndex);
    // "Beats - Distance Spawn" reached: unless guarded, the beat is put back
    // along its approach velocity so that it reaches its placement when the
    // runner does, and flies in (a zero velocity leaves it in place).
    virtual void OnSpawn(BeatInstance* instance, int playerIndex);
    // The last step of BeatInstance::Reset; nothing by default.
    virtual void OnReset(BeatInstance* instance, int playerIndex) {
        (void)instance;
        (void)playerIndex;
    }
    // Moves the instance by offset x scale (not forced).
    virtual void ApplyOffset(BeatInstance* instance, const Vector4& offset, float scale);
    // Whether the instance is to be retired before its update: never while
    // the player respawns or before its spawn trigger; then IsOutsideCameraRange.
    virtual bool IsOutOfRange(BeatInstance* instance);

    // The shared operations.

    // The box (x0, y0, x1, y1) relative to the instance position.
    void GetBounds(float out[4]) const;
    const float* GetApproachVelocity() const { return m_approachVelocity; }
    uint32_t GetSpawnMode() const { return m_spawnMode; }
    uint8_t HidesOnFreeze() const { return m_hideOnFreeze; }
    const char* GetName() const { return m_name; }
    const BeatParams& GetParams() const { return m_params; }
    int GetPartSceneCount(int group) const;
    // Null out of range.
    SceneResource* GetPartScene(int group, int index) const;

    // The effects resource or null. Replacing it (null for none) takes a
    // reference on the new one, drops the old one, clears the effect names
    // and sets every index to -1.
    EffectsResource* GetEffects() const { return m_effects; }
    void SetEffects(EffectsResource* effects);
    // Stores the effect's name for slot 0..2 (bounded copy of 32, fatal when
    // it does not fit); nothing without effects, for an empty name or
    // another slot.
    void SetEffectName(int slot, const char* name);
    // The stored name (empty once resolved); "" for another slot.
    const char* GetEffectName(int slot) const;
    // The effect index of slot 0..2 in the effects, looked up by its name
    // (case matters) on the first call and kept: -1 for a name not found,
    // without effects, and for another slot.
    int32_t GetEffectIndex(int slot);

    // Makes an instance (CreateInstance, asked once more when it gives
    // null) with its box in the player's collision layer of the physics
    // world, tagged with the instance. Null when none was made. The box is
    // left out while there is no physics world.
    BeatInstance* Spawn(int playerIndex, const BeatSpawnRequest& request);
    // The frame's update of a live instance: nothing once it is marked for
    // removal; marked when IsOutOfRange; else UpdateInstance.
    void Update(BeatInstance* instance, float dt);
    // The beat lies outside the player camera's range: behind it and not
    // moving right faster than 0.1, or ahead of it and moving away (faster
    // than 0.1) or done. The range is the camera x +- 12.75, its right edge
    // + 25.5 in world 4. False without a camera.
    bool IsOutsideCameraRange(const BeatInstance* instance) const;
    // The beat's near edge lies at or beyond the view angle of the player
    // camera's lens. False without a camera.
    bool IsOutsideCameraView(const BeatInstance* instance) const;

private:
    DynArray<SceneResource*> m_partScenes[kBeatPartGroupCount];  // a reference on each
    EffectsResource* m_effects = nullptr;                        // a reference, or null
    char m_effectNames[kBeatEffectSlotCount][kBeatNameSize] = {};
    int32_t m_effectIndices[kBeatEffectSlotCount] = {-1, -1, -1};
    char m_name[kBeatNameSize] = {};
    float m_bounds[4];
    float m_approachVelocity[2];
    uint32_t m_spawnMode;
    uint8_t m_hideOnFreeze;
    BeatParams m_params;
};
