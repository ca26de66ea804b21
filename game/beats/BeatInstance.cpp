/*
 * Runs one beat from its spawn request to its deletion, keeping its state and handing each
 * reaction to the template. The constructor makes the parts, reserves the effects and saves the
 * request; Reset then starts the beat from that saved copy and can do so again later. Update runs
 * the triggers and the template first, then the effects and the animation, so the effects follow
 * the new position. That position is what the rest hangs on: the setters change it, and the body
 * and the current part are placed from it.
 */
#include "game/beats/BeatInstance.h"

#include <box2d/box2d.h>

#include <cassert>
#include <cmath>

#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsResource.h"
#include "engine/math/FloatCompare.h"
#include "engine/scene/SceneModelNode.h"
#include "game/beats/BeatBodyReach.h"
#include "game/beats/BeatCollisionColors.h"
#include "game/beats/BeatRenderQueue.h"
#include "game/beats/BeatSavedRequests.h"
#include "game/beats/BeatSpawnRequest.h"
#include "game/beats/BeatTemplate.h"
#include "game/beats/LoopBeats.h"
#include "game/levels/AnimatedModel.h"
#include "game/levels/EffectPools.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "game/zavuzi/PlayerSlots.h"

namespace {

uint64_t g_nextSerialId = kFirstBeatSerialId;

// The runner covers this much in one 60 Hz step at the default run speed;
// the trigger window is the frame's relative advance of runner and beat.
constexpr float kRunnerStepAdvance = 0.1777778f;

// Animation frames for a step: 60 a second; a step of more than 10 frames
// (a stall) counts as one.
float DeltaToFrames(float dt) {
    // A dt of 0.1 gives 6 frames and passes; 0.2 gives 12, which is over 10, and returns 1, so a
    // stall does not skip through a clip.
    float frames = 60.0f * dt;
    return frames > 10.0f ? 1.0f : frames;
}

// The tuning distance counts in units of four: a distance of 5 with a half window of 0.1 passes
// for d between 19.9 and 20.1, both ends excluded.
bool WithinWindow(float d, float distance, float halfWindow) { return std::fabs(d - 4.0f * distance) < halfWindow; }

}  // namespace

// CreatePart and OnReset are called from here, before a derived class's own fields are
// initialised. Anything a template wrote to such a field in those calls would be overwritten
// afterwards.
BeatInstance::BeatInstance(const BeatSpawnRequest& request)
    : m_serialId(g_nextSerialId++),
      m_template(request.beatTemplate),
      m_playerIndex(request.playerIndex),
      m_placementFlag(request.flag),
      m_contactTag(this) {
    assert(m_template != nullptr);
    // m_params still holds its defaults at this point, so CreatePart cannot read the request's
    // params through the instance.
    for (int group = 0; group < kBeatPartGroupCount; ++group) m_template->CreatePart(group, this);
    if (request.params.type == m_template->GetType()) m_params = request.params;
    // The effects' room and instances are made with the level, not when the
    // runner first reaches the beat.
    EffectsResource* effects = m_template->GetEffects();
    if (effects != nullptr && effects->loaded != 0) {
        m_effects.Reserve(kBeatEffectSlotCount);
        // Held until the reservations are given up, whatever the template holds by then.
        effects->AddRef();
        m_reservedEffects = effects;
        for (int slot = 0; slot < kBeatEffectSlotCount; ++slot) {
            // Copied so that the destructor cancels the same indices that were reserved, even if
            // the template's have changed since.
            m_reservedEffectIndices[slot] = m_template->GetEffectIndex(slot);
            effects->ReserveInstance(m_reservedEffectIndices[slot]);
        }
    }
    // Must come before Reset, which looks the request up by serial id to get the beat's x and y.
    SaveBeatRequest(m_serialId, request);
    Reset();
}

BeatInstance::~BeatInstance() {
    for (DynArray<AnimatedModel*>& group : m_parts) {
        for (AnimatedModel* part : group) m_template->DestroyPart(part);
        group.Clear();
    }
    if (m_body != nullptr) {
        PhysicsWorld* physics = GetPhysicsWorld();
        if (physics != nullptr) physics->world->DestroyBody(m_body);
        m_body = nullptr;
    }
    DropEffects();
    m_effects.Clear();
    if (m_reservedEffects != nullptr) {
        // Cancelled while the reference is still held, because the resource may be gone after
        // Release.
        for (int32_t index : m_reservedEffectIndices) m_reservedEffects->CancelReservation(index);
        m_reservedEffects->Release();
    }
}

void BeatInstance::Update(float dt) {
    const PhysicsPlayer* player = GetPlayer(m_playerIndex);
    // Without a player the normal branch runs: the triggers return at once, but the template still
    // updates.
    if (player != nullptr && player->IsRespawnIssued()) {
        // The runner is being taken back: the beat waits where it is.
        m_previousPosition = m_position;
        PlaceBody();
        PlaceCurrentPart();
    } else {
        UpdateTriggers(dt);
        m_template->Update(this, dt);
    }
    UpdateEffects(dt);
    if (AnimatedModel* part = GetCurrentPart()) part->Animate(DeltaToFrames(dt) * m_animationSpeed, false);
}

bool BeatInstance::IsAtRest() const {
    if (m_spawned != 0 || m_idle != 0 || m_activated != 0 || m_success != 0 || m_done != 0 || m_markedForRemoval != 0)
        return false;
    if ((m_referenceCount != 0 && !m_template->RestsWhileReferenced()) || m_effects.Num() != 0) return false;
    // A still beat steps to where it is, and a held one is placed where it is.
    if (m_velocity.x != 0.0f || m_velocity.y != 0.0f || m_velocity.z != 0.0f) return false;
    if (!(m_previousPosition == m_position) || m_bodyX != m_position.x || m_bodyY != m_position.y) return false;
    const AnimatedModel* part = GetCurrentPart();
    if (part != nullptr && part->GetRoot() != nullptr && !part->GetRoot()->IsStill()) return false;
    return m_template->RestsOutOfReach(this);
}

void BeatInstance::UpdateTriggers(float dt) {
    const PhysicsPlayer* player = GetPlayer(m_playerIndex);
    if (player == nullptr) return;
    float d = m_position.x - player->GetPosition2D().x;
    // Half of what the gap closes by in one step, plus a tenth as margin so that a crossing does
    // not fall between two frames. A still beat gives 1.1 x 0.1777778 / 2, about 0.098; one moving
    // at -6 with dt 1/60 closes 0.2777778 and gives about 0.153.
    float halfWindow = 1.1f * std::fabs(kRunnerStepAdvance - dt * m_velocity.x) / 2.0f;
    // Each fires only as the runner crosses its distance: a beat that comes
    // into play nearer than a distance never fires that trigger.
    if (m_spawned == 0 && WithinWindow(d, Tuning::BeatsDistanceSpawn, halfWindow)) {
        // The window is wider than one step, so the beat can be inside it for two frames; the flag
        // stops a second call.
        m_spawned = 1;
        m_template->OnSpawn(this, m_playerIndex);
    }
    if (m_spawned != 0 && m_idle == 0 && WithinWindow(d, Tuning::BeatsDistanceIdle, halfWindow)) {
        m_idle = 1;
        m_template->OnIdle(this, m_playerIndex);
        // Idle ends this frame's tests, and activation is tested again from the next update. Spawn
        // does not return, so spawn and idle can fire in one call.
        return;
    }
    if (m_activated == 0 && WithinWindow(d, Tuning::BeatsDistanceActivate, halfWindow)) {
        m_activated = 1;
        m_template->OnActivate(this, m_playerIndex);
    }
}

void BeatInstance::Reset() {
    const BeatSpawnRequest* saved = FindSavedRequest();
    m_spawned = 0;
    m_idle = 0;
    m_activated = 0;
    m_success = 0;
    // Taken before the saved place is restored, so it holds where the beat stood before the reset.
    m_previousPosition = m_position;
    m_visible = 1;
    m_done = 0;
    m_markedForRemoval = 0;
    m_partGroup = 0;
    m_partIndex = 0;
    m_animationSpeed = 1.0f;
    if (saved != nullptr) {
        // Just x and y come back from the request; z keeps its last value.
        m_position.x = saved->x;
        m_position.y = saved->y;
    }
    PlaceBody();
    // Placed with the rotation it had; the rotation is cleared after.
    if (GetPartCount(0) > 0) PlacePart(m_parts[0][0]);
    m_velocity = Vector4();
    for (float& value : m_motion) value = 0.0f;
    m_rotation = Vector4();
    DropEffects();
    // Last, so that what the template sets here is not cleared again. Scale, alpha and the part
    // limit are not restored above, so a type that changes them has to put them back itself.
    m_template->OnReset(this, m_playerIndex);
}

// Visibility hides the part alone: the effects, and the box of a beat without a part, are drawn
// even when m_visible is 0.
void BeatInstance::Render(BeatRenderQueue* queue) {
    AnimatedModel* part = GetCurrentPart();
    if (m_visible != 0 && part != nullptr && queue != nullptr) queue->AddNode(part->GetRoot());
    if (part == nullptr || Tuning::DebugCollisionDraw) {
        int32_t type = m_template->GetType();
        if (type >= kFirstLoopBeatType && type <= kLastLoopBeatType)
            DrawLoopPath(m_template, m_position.x, m_position.y);
        if (m_body != nullptr) {
            uint32_t fill;
            uint32_t border;
            GetCollisionFillColor(fill, type);
            GetCollisionBorderColor(border, type);
            PhysicsWorld::DebugDrawBody(m_body, fill, border);
        }
    }
    for (EffectInstance* effect : m_effects) effect->Render();
}

void BeatInstance::SetPosition(const Vector4& position, bool force) {
    // Set before the tolerance test so that a beat told to stay put ends with no travel. Moved
    // from x 10 to 12 and then given 12 again, it has a previous x of 10 after the first call and
    // 12 after the second, which IsAtRest needs.
    m_previousPosition = m_position;
    if (!force && NearlyEqual(position.x, m_position.x) && NearlyEqual(position.y, m_position.y)) return;
    m_position.x = position.x;
    m_position.y = position.y;
    PlaceBody();
    PlaceCurrentPart();
}

// Here a change in z alone is enough to place the part again; the body takes x and y only.
void BeatInstance::SetPosition3(const Vector4& position, bool force) {
    m_previousPosition = m_position;
    if (!force && NearlyEqual(position.x, m_position.x) && NearlyEqual(position.y, m_position.y) &&
        NearlyEqual(position.z, m_position.z))
        return;
    m_position.x = position.x;
    m_position.y = position.y;
    m_position.z = position.z;
    PlaceBody();
    PlaceCurrentPart();
}

// The x stored here also sizes the trigger window in UpdateTriggers, and any speed keeps the beat
// from resting.
void BeatInstance::SetVelocity(const Vector4& velocity) {
    m_velocity.x = velocity.x;
    m_velocity.y = velocity.y;
}

void BeatInstance::SetVelocity3(const Vector4& velocity) {
    m_velocity = Vector4(velocity.x, velocity.y, velocity.z, 0.0f);
}

float BeatInstance::GetMotionValue(int index) const { return index >= 0 && index < 3 ? m_motion[index] : 0.0f; }

void BeatInstance::SetMotionValue(int index, float value) {
    if (index >= 0 && index < 3) m_motion[index] = value;
}

Vector4 BeatInstance::GetPlayerPosition() const {
    const PhysicsPlayer* player = GetPlayer(m_playerIndex);
    if (player == nullptr) return Vector4();
    b2Vec2 p = player->GetPosition2D();
    return Vector4(p.x, p.y, 0.0f, 0.0f);
}

Vector4 BeatInstance::GetPlayerVelocity() const {
    const PhysicsPlayer* player = GetPlayer(m_playerIndex);
    if (player == nullptr) return Vector4();
    b2Vec2 v = player->GetVelocity();
    return Vector4(v.x, v.y, 0.0f, 0.0f);
}

// A beat at (30, 2) with the player at (10, 1) gives (20, 1); without a player it gives the beat's
// own (30, 2).
Vector4 BeatInstance::GetOffsetFromPlayer() const {
    Vector4 player = GetPlayerPosition();
    return Vector4(m_position.x - player.x, m_position.y - player.y, 0.0f, 0.0f);
}

// With relative set, the point (12, 3) for a beat at (10, 1) is stored as (2, 2). UpdateEffects
// adds the position back each frame, so the effects then travel with the beat.
void BeatInstance::SetEffectOffset(const Vector4& offset, bool relative) {
    m_effectOffset = Vector4(offset.x, offset.y, offset.z, 0.0f);
    if (relative) {
        m_effectOffset.x -= m_position.x;
        m_effectOffset.y -= m_position.y;
        m_effectOffset.z -= m_position.z;
    }
}

void BeatInstance::PlayEffect(int32_t effectIndex) {
    EffectsResource* effects = m_template->GetEffects();
    if (effects == nullptr || effectIndex < 0) return;
    // The one offset is shared by all of the beat's effects, so this moves those already playing
    // too. Call SetEffectOffset after PlayEffect, not before.
    m_effectOffset = Vector4();
    EffectInstance* effect = effects->CreateInstance(effectIndex);
    effect->SetPosition(GetPosition3());
    m_effects.Append(effect);
}

void BeatInstance::UpdateEffects(float dt) {
    Vector4 at(m_position.x + m_effectOffset.x, m_position.y + m_effectOffset.y, m_position.z + m_effectOffset.z, 0.0f);
    for (int i = 0; i < m_effects.Num();) {
        EffectInstance* effect = m_effects[i];
        effect->SetPosition(at);
        effect->Update(dt);
        if (effect->IsFinished()) {
            // The index is not advanced after a removal, since slot i then holds an effect that
            // has not been run yet.
            m_effects.RemoveIndex(i);
            ReleaseEffectInstance(effect);
        } else {
            ++i;
        }
    }
}

void BeatInstance::DropEffects() {
    for (EffectInstance* effect : m_effects) {
        // Its particles fly on in the pool until they are gone.
        effect->Stop();
        DeferEffectRelease(effect, 0);
    }
    // The pool owns the effects now; emptying the list keeps later updates and the destructor from
    // touching them.
    m_effects.Empty();
}

// A stopped effect stays on the list and is released by UpdateEffects once it has finished.
void BeatInstance::StopEffect(int32_t effectIndex) {
    for (EffectInstance* effect : m_effects)
        if (effect->effectIndex == effectIndex) effect->Stop();
}

const BeatSpawnRequest* BeatInstance::FindSavedRequest() const { return FindSavedBeatRequest(m_serialId); }

void BeatInstance::StartBody(float x, float y) {
    // PlaceBody asks for a body only when this is set, so a beat that never went through StartBody
    // gets none from being moved.
    m_bodySlot = 1;
    m_bodyX = x;
    m_bodyY = y;
    ApplyBeatBodyReach(this);
}

void BeatInstance::SetBodyInPlay(bool inPlay) {
    m_bodyInPlay = inPlay ? 1 : 0;
    ApplyBeatBodyReach(this);
}

void BeatInstance::PlaceBody() {
    // Recorded even without a body, so that one made later knows its place.
    m_bodyX = m_position.x;
    m_bodyY = m_position.y;
    // The angle is fixed at 0: the box stays upright whatever the beat's rotation.
    if (m_body != nullptr) m_body->SetTransform(b2Vec2(m_bodyX, m_bodyY), 0.0f);
    // Moved into reach during a step: there before anything looks for it.
    const bool off = m_body == nullptr || !m_body->IsEnabled();
    // This can only bring a missing or disabled body into play. A body that is already enabled is
    // left on here, even when the move takes it out of reach.
    if (off && m_bodySlot != 0 && m_bodyInPlay != 0 && IsWithinBeatBodyReach(*this)) ApplyBeatBodyReach(this);
}

// Parts that are not current stay where they were, so one has to be placed when it becomes
// current.
void BeatInstance::PlaceCurrentPart() {
    if (AnimatedModel* part = GetCurrentPart()) PlacePart(part);
}
