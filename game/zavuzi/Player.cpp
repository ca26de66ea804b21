/*
 * Keeps one runner's state and passes each change on to what depends on it. Position and rotation
 * setters end in UpdateTransform, which carries the new pose to the world matrix, the models and
 * the physics bodies. A character arrives in two stages: SetCharacterResource takes a reference to
 * the resource, then LoadCharacter builds the animator and trail from it once it is loaded.
 * ReleaseCharacter undoes the second stage only, and ReleaseCharacterResource the first. Hits,
 * state changes and checkpoints are also reported to the HUD, the run statistics or the run
 * record.
 */
#include "game/zavuzi/Player.h"

#include <box2d/b2_body.h>

#include <cstring>

#include "engine/core/Str.h"
#include "engine/effects/EffectInstance.h"
#include "engine/platform/os/FatalError.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/SceneModelNode.h"
#include "game/levels/DebugPlot.h"
#include "game/save/RunRecord.h"
#include "game/save/RunStats.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/CharacterAnimFormat.h"
#include "game/zavuzi/CharacterAnimResource.h"
#include "game/zavuzi/PlayUi.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayerSlots.h"

namespace {

constexpr float kModelTurn = -1.5707964f;  // the models face along x
constexpr float kSecondModelOffsetX = 0.5f;
constexpr float kSecondModelOffsetY = 1.0f;

// Units per beat times beats per second: 2 units per beat at 120 beats per minute is 4 units per
// second.
float RunSpeed() { return Tuning::TimingLevelSpeedX * Tuning::TimingLevelBpm / 60.0f; }

// Touches only the translation elements, so a rotation already in the matrix survives. Call it
// after the rotation is set.
void SetTranslation(Matrix4* matrix, float x, float y, float z) {
    matrix->m[12] = x;
    matrix->m[13] = y;
    matrix->m[14] = z;
}

}  // namespace

Player::Player(int index) : m_playerIndex(index), m_sweep(this) {
    m_position = Vector4(Tuning::PlayerStartX, Tuning::PlayerStartY, Tuning::PlayerStartZ, 0.0f);
    // Equal positions mean that the first step starts with no displacement behind it.
    m_previousPosition = m_position;
    m_velocity.Set(RunSpeed(), 0.0f);
    m_hitBoxData = PlayerHitBoxUserData{{kPhysicsPlayerHitBox, static_cast<PhysicsPlayer*>(this)}, index};
    m_bodyData = PhysicsUserData{kPhysicsPlayerBody, static_cast<PhysicsPlayer*>(this)};
    SetPlayer(index, this);
}

Player::~Player() {
    // The slot is cleared only while it still holds this object, so another player installed there
    // since stays in place.
    if (GetPlayer(m_playerIndex) == this) SetPlayer(m_playerIndex, nullptr);
    DeleteEffects();
    m_animator.Clear();
}

void Player::SetLinks(BeatManager* beats, GameCamera* camera, RunRecord* record, PlayerMode* mode) {
    m_beatManager = beats;
    m_camera = camera;
    m_runRecord = record;
    m_mode = mode;
}

void Player::SetCharacterResource(const char* name) {
    ReleaseCharacterResource();
    Resource* resource = ResourceManager::Load(name);
    // This check guards the downcast below, which does no checking of its own.
    if (GetResourceIdType(resource->id) != kCharacterAnimResourceType) {
        FatalError("Player: %s is no character animation file", name);
    }
    m_characterResource = static_cast<CharacterAnimResource*>(resource);
    // Uses the stored character and costume indexes, so SetCharacter must run before this method.
    // Calling SetCharacter alone leaves the trail material as it was.
    m_trail.SetMaterial(m_character, m_costume);
}

void Player::ReleaseCharacterResource() {
    if (m_characterResource != nullptr) m_characterResource->Release();
    m_characterResource = nullptr;
    m_trail.ReleaseMaterial();
}

void Player::LoadCharacter() {
    if (m_characterResource == nullptr) return;
    m_animator.Load(*m_characterResource);
    m_trail.Init(m_characterResource->trailAnchors);
    // The name is copied into the player's own buffer, limited to its size, and does not depend on
    // the resource staying held.
    StrCopy(m_modeEffectName, m_characterResource->effectName, static_cast<int>(sizeof(m_modeEffectName)));
    m_acceleration.Set(0.0f, Tuning::GravityNormal);
    UpdateTransform();
    SetPosition(Tuning::PlayerStartX, Tuning::PlayerStartY, Tuning::PlayerStartZ);
}

// The body pointer is only dropped, since the physics world owns the body. The character resource
// stays held, so LoadCharacter can fill the animator again.
void Player::ReleaseCharacter() {
    DeleteEffects();
    m_animator.Clear();
    // With no set shown, the next UpdateAnimation sees a difference and starts one.
    m_animationId = -1;
    m_body = nullptr;
    m_trail.Release();
    m_moveMachine.Stop();
    m_actMachine.Stop();
}

// The pointers are nulled because this runs both from ReleaseCharacter and from the destructor; a
// second pass must not release the same effects again.
void Player::DeleteEffects() {
    ReleaseEffectInstance(stateEffect);
    stateEffect = nullptr;
    for (EffectInstance*& effect : m_modeEffects) {
        ReleaseEffectInstance(effect);
        effect = nullptr;
    }
}

// The machines step before the counts are updated, so states see the counts of the previous step.
// On the first step of a press they still read 0, on the next 1. Letting go resets the count to 0.
void Player::UpdateStates(float dt) {
    m_moveMachine.Step(dt);
    m_actMachine.Step(dt);
    const uint32_t held = GetPlayerInputSlot(m_playerIndex).held;
    m_jumpHeldSteps = (held & kInputJump) != 0 ? m_jumpHeldSteps + 1 : 0;
    m_kickHeldSteps = (held & kInputKick) != 0 ? m_kickHeldSteps + 1 : 0;
    loopTypePrevious = loopTypeNow;
}

// A jump to a new place: the previous position moves along, so no segment is left between the old
// place and the new one.
void Player::SetPosition(float x, float y, float z) {
    m_position = Vector4(x, y, z, 0.0f);
    m_previousPosition = m_position;
    UpdateTransform();
}

// The ordinary step, unlike SetPosition: the old point must be saved before it is overwritten, as
// the two together form the segment travelled.
void Player::SetPosition2D(float x, float y) {
    m_previousPosition.x = m_position.x;
    m_previousPosition.y = m_position.y;
    m_position.x = x;
    m_position.y = y;
    if (Tuning::DebugEnable) GetDebugPlot()->AddPlayerPoint(x, y);
    UpdateTransform();
}

void Player::SetPreviousPosition2D(float x, float y) {
    m_previousPosition.x = x;
    m_previousPosition.y = y;
}

void Player::SetRotation(float radians) {
    m_rotation = radians;
    UpdateTransform();
}

void Player::SetMoveState(int id) {
    // The statistics get both the old and the new id, and setting the same id again reports
    // nothing.
    if (id != m_moveState) RunStats::OnPlayerMoveStateChanged(m_playerIndex, m_moveState, id);
    m_moveState = id;
}

void Player::SetActState(int id) {
    if (id != m_actState) RunStats::OnPlayerActStateChanged(m_playerIndex, m_actState, id);
    m_actState = id;
}

void Player::GetAnimBounds(float out[4]) const {
    // Without a current entry there is no box to read, so callers get an empty one at the runner's
    // position.
    if (m_animator.GetCurrentEntry() == nullptr) {
        out[0] = out[1] = out[2] = out[3] = 0.0f;
        return;
    }
    const PhysicsRect& rect = m_animator.GetCurrentBoxRect();
    out[0] = rect.x0;
    out[1] = rect.y0;
    out[2] = rect.x1;
    out[3] = rect.y1;
}

// With either debug option on, a hit is ignored but a clear still works, so a flag set earlier
// does not stick.
void Player::SetHit(bool hit) {
    if (Tuning::DebugPerfectMode || Tuning::DebugInvincible) {
        if (!hit) m_hit = false;
        return;
    }
    // Only the change from not hit to hit costs a life. From 3 lives, two hits in a row leave 2; a
    // clear and another hit leave 1.
    if (hit && !m_hit) {
        --m_lives;
        GetPlayUi().SetLives(m_playerIndex, m_lives);
        RunStats::BreakStreak(m_playerIndex);
    }
    m_hit = hit;
}

void Player::SetCheckpoint(float x, float y) {
    if (m_runRecord != nullptr) {
        m_runRecord->TakeSnapshot();
        m_runRecord->SetCheckpointReached(true);
    }
    m_checkpoint.set = true;
    m_checkpoint.x = x;
    m_checkpoint.y = y;
    // Without a mode object, level 0 is stored; the checkpoint is kept even when there is no run
    // record.
    m_checkpoint.modeLevel = m_mode != nullptr ? static_cast<int32_t>(m_mode->level) : 0;
    m_checkpoint.collectedBits = m_collectedBits;
}

void Player::SetBodyActive(bool enabled) {
    if (m_body != nullptr) m_body->SetEnabled(enabled);
}

// Must run after every change of position or rotation, or models and bodies lag behind. The
// rotation reaches the world matrix and the animator's bodies, while the models get just the fixed
// quarter turn and the player body angle 0.
void Player::UpdateTransform() {
    const float x = m_position.x;
    const float y = m_position.y;
    const float z = m_position.z;
    Matrix4::SetRotationZ(m_worldMatrix, m_rotation);
    SetTranslation(&m_worldMatrix, x, y, z);

    Matrix4 model;
    Matrix4::SetRotationY(model, kModelTurn);
    SetTranslation(&model, x, y, z);
    m_animator.SetTransform(model);
    if (SceneNode* secondRoot = m_animator.GetSecondModel().GetRoot()) {
        // The second model shares the turn but stands offset: a runner at (10, 2) puts it at
        // (10.5, 3).
        SetTranslation(&model, x + kSecondModelOffsetX, y + kSecondModelOffsetY, z);
        secondRoot->SetLocalMatrix(model);
    }
    if (m_body != nullptr) m_body->SetTransform(b2Vec2(x, y), 0.0f);
    m_animator.SetBodiesTransform(x, y, m_rotation);
}

void Player::SetRailContact(void* rail) {
    m_railContact = true;
    m_railObject = rail;
}

void Player::ClearRailContact() {
    m_railContact = false;
    m_railObject = nullptr;
}

void Player::SetBounce(int type, BeatFace* instance) {
    m_bounceType = static_cast<uint8_t>(type);
    m_bounceInstance = instance;
}

void Player::SetFan(float height, int type, BeatFace* instance) {
    m_fanValue = height;
    // The kind picks the lift height: the quibs' and the boss's fans have their own.
    m_fanKind = type == 36 ? 2 : (type == 37 ? 3 : 1);
    m_fanInstance = instance;
}

void Player::ClearFan() {
    m_fanValue = -1.0f;
    m_fanKind = 0;
    m_fanInstance = nullptr;
}

// Levels count from 1 and the array from 0: level 5 reads entry 4, while 0 and 6 give null. The
// player keeps ownership of the effect.
EffectInstance* Player::GetModeEffect(int modeLevel) const {
    return modeLevel >= 1 && modeLevel <= kPlayerModeEffectCount ? m_modeEffects[modeLevel - 1] : nullptr;
}

void Player::SetCharacter(int character, int costume) {
    m_character = character;
    m_costume = costume;
}
