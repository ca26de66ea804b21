#pragma once
// One live beat of one player: its place, motion, part models, physics box,
// trigger and result flags, effects and the placement it was made from. It
// has no behaviour of its own: every reaction goes through its template
// (BeatTemplate.h), which also makes it (CreateInstance, Spawn). The beat
// managers keep instances on their lists and delete them. Main thread only.
//
// Part groups: 0 the look when made, 1 the idle look, 2 the activated look,
// 3 a type's fourth look. One part of one group is current at a time; an
// index out of the group's range means that there is none, and drawing,
// animation and placement then skip it.
//
// The runners know an instance by its face (game/zavuzi/BeatFace.h).

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/DynArray.h"
#include "engine/math/Vector4.h"
#include "game/beats/BeatContactTag.h"
#include "game/beats/BeatTemplate.h"
#include "game/levels/BeatParams.h"
#include "game/zavuzi/BeatFace.h"

class AnimatedModel;
class BeatRenderQueue;
class EffectInstance;
class EffectsResource;
class b2Body;
struct BeatSpawnRequest;

// Serial ids start here and rise by one per instance made.
constexpr uint64_t kFirstBeatSerialId = 1000;

class BeatInstance : public BeatFace {
public:
    // Takes the next serial id, the request's template, player and flag,
    // makes the parts of groups 0 to 3 (the template's CreatePart), keeps the
    // request's params when their type is the template's (else type -1),
    // saves the request for the serial id and resets (Reset).
    explicit BeatInstance(const BeatSpawnRequest& request);
    // Deletes the parts (the template's DestroyPart), destroys the body in
    // the physics world and lets the effects die out in effect pool 0. The
    // saved request stays.
    virtual ~BeatInstance();
    BeatInstance(const BeatInstance&) = delete;
    BeatInstance& operator=(const BeatInstance&) = delete;

    // The frame: while the player respawns the beat holds still (no triggers,
    // no template update); else the triggers and the template's Update. The
    // effects and the current part's animation go on in either case.
    void Update(float dt);
    // The proximity triggers, each fired once as the runner passes its
    // distance ahead of the beat (4 x "Beats - Distance Spawn", "... Idle"
    // after spawn, "... Activate"), within the frame's window.
    void UpdateTriggers(float dt);
    // Back to the saved placement: trigger, success, done and removal flags
    // clear, visible, part 0 of group 0 current, no motion or rotation, the
    // effects let go; then the template's OnReset.
    void Reset();
    // Queues the current part when visible; draws the physics box (and the
    // outline of a loop) without a current part or with "Debug -
    // CollisionDraw"; draws the effects.
    void Render(BeatRenderQueue* queue);

    // Placement. A move within the float tolerance on every axis given is
    // ignored unless forced; else the body and the current part follow.
    // The previous position becomes the position in either case.
    void SetPosition(const Vector4& position, bool force);  // x, y
    void SetPosition3(const Vector4& position, bool force);
    // x, y, 0, 0 and x, y, z, 0.
    Vector4 GetPosition() const final { return Vector4(m_position.x, m_position.y, 0.0f, 0.0f); }
    Vector4 GetPosition3() const { return Vector4(m_position.x, m_position.y, m_position.z, 0.0f); }
    Vector4 GetPreviousPosition() const { return m_previousPosition; }
    // Degrees about x, then y, then z; every part is placed again.
    void SetRotation(const Vector4& degrees) final;
    const Vector4& GetRotation() const { return m_rotation; }
    // x, y; every part's root takes (x, y, 1).
    void SetScale(const Vector4& scale);
    Vector4 GetScale() const { return m_scale; }
    void SetVelocity(const Vector4& velocity);  // x, y; z kept
    void SetVelocity3(const Vector4& velocity);
    Vector4 GetVelocity() const { return Vector4(m_velocity.x, m_velocity.y, 0.0f, 0.0f); }
    Vector4 GetVelocity3() const { return m_velocity; }
    // The placement the default OnSpawn flies the beat to (x, y).
    const Vector4& GetTarget() const { return m_target; }
    void SetTarget(const Vector4& target) { m_target = target; }
    // Three floats of per-type motion state (0..2), cleared by Reset.
    float GetMotionValue(int index) const;
    void SetMotionValue(int index, float value);
    // The position less the player's (zero without a player), and the player's own.
    Vector4 GetOffsetFromPlayer() const;
    Vector4 GetPlayerPosition() const;
    Vector4 GetPlayerVelocity() const;
    // Where the instance's effects sit relative to its position; relative:
    // offset is a world point, made relative to the position.
    void SetEffectOffset(const Vector4& offset, bool relative);

    // Parts.

    // Makes group g current and starts clip 0 of the part at the current
    // index (group 0: index 0) in every channel, looping or once, and places
    // it; a group without that part changes nothing (group 0 still becomes
    // current). A negative index leaves groups other than 0 alone.
    void SetPartGroup(int group, bool looping) final;
    // The current index becomes index; the part there, if any, is placed.
    void SetPartIndex(int index) final;
    // The part at the part limit (at most the last of group g) becomes current.
    void SelectLastPart(int group);
    // Null when the index is out of the current group's range.
    AnimatedModel* GetCurrentPart() const final;
    int GetCurrentPartGroup() const { return m_partGroup; }
    int GetCurrentPartIndex() const { return m_partIndex; }
    // The instance takes the model (the template's CreatePart); group 0..3.
    void AddPart(int group, AnimatedModel* model);
    int GetPartCount(int group) const;
    AnimatedModel* GetPart(int group, int index) const;
    // The model's root at the position, turned by the rotation, scale 1.
    void PlacePart(AnimatedModel* model);
    // The model's root scale (scale x, scale y, 1).
    void ApplyScaleToPart(AnimatedModel* model);
    // On every part; 255 opaque.
    void SetAlpha(uint8_t alpha);
    uint8_t GetAlpha() const { return m_alpha; }
    // Forwards to the current part (or the one named); neutral without one.
    Color GetPartColor(int materialIndex) const;
    uint32_t GetPartClipCount(uint32_t channel, int group, int index) const final;
    int FindCurrentPartClip(uint32_t channel, const char* name) const;
    // Clip 0 of the part at the current index of group is active.
    bool IsPartClipActive(uint32_t channel, int group) const;
    void SetCurrentPartTime(float frames);
    void AnimatePart(AnimatedModel* model, float frames);
    void ResetPartAnimations();
    // True when the clip is not active on the current part, or the
    // channel's time has reached the clip's length - 1 frame.
    bool IsCurrentClipFinished(uint32_t channel, uint32_t clip) const;
    // The factor on the part animation's step; 1 after Reset.
    void SetAnimationSpeed(float speed) { m_animationSpeed = speed; }
    float GetAnimationSpeed() const { return m_animationSpeed; }
    // The part SelectLastPart shows; type code raises it.
    int GetPartLimit() const { return m_partLimit; }
    void SetPartLimit(int limit) { m_partLimit = limit; }

    // Flags and values.
    bool IsMarkedForRemoval() const { return m_markedForRemoval != 0; }
    void MarkForRemoval() { m_markedForRemoval = 1; }
    void ClearRemovalMark() { m_markedForRemoval = 0; }
    bool IsVisible() const { return m_visible != 0; }
    void SetVisible(bool visible) { m_visible = visible ? 1 : 0; }
    bool IsDone() const final { return m_done != 0; }
    void SetDone(bool done) final { m_done = done ? 1 : 0; }
    bool IsSpawned() const { return m_spawned != 0; }
    bool IsIdle() const { return m_idle != 0; }
    // The triggers' flags, set by the beat manager's catch-up after a restart.
    void SetSpawned(bool spawned) { m_spawned = spawned ? 1 : 0; }
    void SetIdle(bool idle) { m_idle = idle ? 1 : 0; }
    bool IsActivated() const { return m_activated != 0; }
    // A type that activates itself sets it, so the activate trigger does not fire later.
    void SetActivated(bool activated) { m_activated = activated ? 1 : 0; }
    bool IsSuccess() const { return m_success != 0; }
    void SetSuccess(bool success) { m_success = success ? 1 : 0; }
    uint8_t GetPlacementFlag() const { return m_placementFlag; }
    BeatTemplate* GetTemplate() const { return m_template; }
    int GetPlayerIndex() const { return m_playerIndex; }
    uint64_t GetSerialId() const { return m_serialId; }
    BeatParams& GetParams() { return m_params; }
    const BeatParams& GetParams() const { return m_params; }
    int32_t GetSpareWord() const { return m_spareWord; }
    void SetSpareWord(int32_t value) { m_spareWord = value; }
    float GetSpareFloat() const { return m_spareFloat; }
    void SetSpareFloat(float value) { m_spareFloat = value; }
    // References held by a manager's registered-instance slots.
    int GetReferenceCount() const final { return m_referenceCount; }
    void AddReference() final { ++m_referenceCount; }
    void DropReference() final { --m_referenceCount; }
    BeatInstance* GetNext() const { return m_next; }
    void SetNext(BeatInstance* next) { m_next = next; }
    // The manager's order of its active list (ascending from its head).
    int64_t GetListOrder() const { return m_listOrder; }
    void SetListOrder(int64_t order) { m_listOrder = order; }
    // Nothing in the instance moves or waits: no trigger or result flag, no
    // reference (unless its type allows them), no motion, no effect, a still part, and a template whose
    // update leaves such an instance as it is. Its update changes nothing
    // then while no runner is near (BeatManager leaves it out meanwhile).
    bool IsAtRest() const;

    // The physics box and its user data. Spawned while a physics world is
    // there, the instance has a body while it is in play and within a
    // runner's reach (BeatBodyReach): made as it first comes into reach,
    // switched off out of reach, destroyed when the instance retires or goes.
    b2Body* GetBody() const { return m_body; }
    void SetBody(b2Body* body) { m_body = body; }
    BeatContactTag* GetContactTag() { return &m_contactTag; }
    // Spawn's start of the body: where it is made, until the instance is placed.
    void StartBody(float x, float y);
    bool HasBodySlot() const { return m_bodySlot != 0; }
    // Where the body is, or would be: the place last given to it.
    float GetBodyX() const { return m_bodyX; }
    float GetBodyY() const { return m_bodyY; }
    // False while the instance is retired.
    bool IsBodyInPlay() const { return m_bodyInPlay != 0; }
    // Sets it and makes, switches or destroys the body by the step's reach.
    void SetBodyInPlay(bool inPlay);

    // Effects.

    // A new instance of the template's effect index (nothing for -1 or
    // without effects) at the position, the offset cleared first.
    void PlayEffect(int32_t effectIndex);
    // Each effect moves to the position + offset and runs dt; one that has
    // finished is deleted.
    void UpdateEffects(float dt);
    // Every effect stops emitting and is handed to effect pool 0, which
    // deletes it when its particles are gone.
    void DropEffects();
    // Stops the emitters of every effect made from that index.
    void StopEffect(int32_t effectIndex);
    int GetEffectCount() const { return m_effects.Num(); }
    EffectInstance* GetEffect(int index) const { return m_effects[index]; }

    // The request that placed this instance.
    const BeatSpawnRequest* FindSavedRequest() const;

    // The rest of the face: the template's type (0 without one), box and
    // OnSuccess (nothing without one), and the loop path and popups of
    // LoopBeats.h.
    int32_t GetType() const final;
    void GetBounds(float out[4]) const final;
    void Succeed(int playerIndex) final;
    Vector4 GetLoopPoint(float t) const final;
    Vector4 GetLoopNormal(float t) const final;
    float GetLoopAngle(float t) const final;
    Vector4 GetLoopCenter() const final;
    void ShowLoopPrompts(int player) final;
    void ShowLoopRating(int player, int rating, float t, LoopRatingPopup popup) final;

private:
    void PlaceBody();
    void PlaceCurrentPart();

    BeatInstance* m_next = nullptr;
    int64_t m_listOrder = 0;
    DynArray<AnimatedModel*> m_parts[kBeatPartGroupCount];  // owned
    uint64_t m_serialId;
    BeatTemplate* m_template;
    int32_t m_playerIndex;
    uint8_t m_placementFlag;
    int32_t m_partGroup = 0;
    int32_t m_partIndex = 0;
    b2Body* m_body = nullptr;  // owned by the physics world, destroyed with the instance
    uint8_t m_bodyInPlay = 1;
    uint8_t m_bodySlot = 0;
    float m_bodyX = 0.0f;
    float m_bodyY = 0.0f;
    Vector4 m_target;
    Vector4 m_position;
    Vector4 m_previousPosition;
    Vector4 m_rotation;
    Vector4 m_scale{1.0f, 1.0f, 0.0f, 0.0f};
    Vector4 m_effectOffset;
    Vector4 m_velocity;
    float m_motion[3] = {0.0f, 0.0f, 0.0f};
    uint8_t m_alpha = 255;
    uint8_t m_markedForRemoval = 0;
    uint8_t m_visible = 1;
    uint8_t m_done = 0;
    int32_t m_spareWord = 0;
    float m_spareFloat = 0.0f;
    int32_t m_referenceCount = 0;
    int32_t m_partLimit = 0;
    BeatContactTag m_contactTag;
    uint8_t m_spawned = 0;
    uint8_t m_idle = 0;
    uint8_t m_activated = 0;
    uint8_t m_success = 0;
    BeatParams m_params;
    float m_animationSpeed = 1.0f;
    DynArray<EffectInstance*> m_effects;  // owned
    // The template's effects (a reference) and the slots' effect indices reserved there (-1: none).
    EffectsResource* m_reservedEffects = nullptr;
    int32_t m_reservedEffectIndices[kBeatEffectSlotCount] = {-1, -1, -1};
};
