/*
 * Runs a boss made of two animated bodies, three effects and an ambient loop, with a state machine
 * deciding where they go. The constructor asks for the content, and Setup has to load it into the
 * animators and effects before sets can play. Each Update steps the machine and then carries its
 * results to the bodies, effects and loop. Level signals arrive in public fields, which
 * ChooseNextAction turns into the next state. Reset resumes from the checkpoint's phase, while
 * Finish drops the checkpoint and starts again from the intro.
 */
#include "game/bosses/SkyBoss.h"

#include <cmath>

#include "engine/effects/EffectsFormat.h"
#include "engine/effects/EffectsResource.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector3Ops.h"
#include "engine/resource/Resource.h"
#include "game/bosses/BossServices.h"
#include "game/bosses/SkyBossStates.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"

namespace {

// Indexed by effect slot, so the order has to match SkyBossEffect.
const char* const kEffectNames[kSkyEffectCount] = {"bossShoot", "bossCharge", "FireballTrail"};

// The type held in the resource's id is checked before the cast; null or another type gives null.
EffectsResource* AsEffects(Resource* resource) {
    if (resource == nullptr || GetResourceIdType(resource->id) != kEffectsResourceType) return nullptr;
    return static_cast<EffectsResource*>(resource);
}

}  // namespace

// The three public offsets are references into m_effects, so a write to shootOffset changes the
// effect's own offset with no copying. The services pointer is kept so that the destructor hands
// everything back to the object that supplied it.
SkyBoss::SkyBoss()
    : LevelBoss(kWorldIndex),
      shootOffset(m_effects[kSkyShootEffect].offset),
      chargeOffset(m_effects[kSkyChargeEffect].offset),
      trailOffset(m_effects[kSkyTrailEffect].offset),
      m_planeAnimator(GetBossServices().CreateBodyAnimator()),
      m_planeServices(&GetBossServices()) {
    m_bodyFile = m_planeServices->LoadResource("Models/Characters/Boss1.charanim");
    m_planeFile = m_planeServices->LoadResource("Models/Characters/Boss1Plane.charanim");
    m_effectsFile = m_planeServices->LoadResource("Effects/Beats/level1.qzefx");
}

SkyBoss::~SkyBoss() {
    // The machine's states go with the base; the cue with the loop.
    for (BossEffect& effect : m_effects) effect.Release();
    // The effects were created from m_effectsFile, so they are released before it.
    m_planeServices->ReleaseResource(m_bodyFile);
    m_planeServices->ReleaseResource(m_planeFile);
    m_planeServices->ReleaseResource(m_effectsFile);
    m_planeServices->DestroyBodyAnimator(m_planeAnimator);
}

// Ten units a beat at 120 beats a minute would give 20 units a second.
float SkyBoss::RunSpeed() { return Tuning::TimingLevelSpeedX * Tuning::TimingLevelBpm / 60.0f; }

// The strike target is not among these, because Setup clears its flag while Reset has to keep it.
void SkyBoss::ClearRequests() {
    shotLane = -1;
    shotVariant = -1;
    diveRequested = false;
    struck = false;
    shotReadyRequested = false;
    shotRequested = false;
}

void SkyBoss::PlayOpeningSets() {
    PlayBodySet(0, GetAnimator(), kEntranceSet);
    PlayBodySet(1, m_planeAnimator, kEntranceSet + kPlaneSetOffset);
    // Recording the set keeps SelectAnimation from starting the entrance over when it asks for the
    // same one.
    animSet = kEntranceSet;
}

void SkyBoss::Setup() {
    BossServices& services = GetBossServices();
    // The bodies have to be loaded before PlayOpeningSets below plays on them.
    services.LoadBody(0, GetAnimator(), m_bodyFile);
    services.LoadBody(1, m_planeAnimator, m_planeFile);
    for (int slot = 0; slot < kSkyEffectCount; ++slot)
        m_effects[slot].Create(slot, AsEffects(m_effectsFile), kEffectNames[slot]);
    phase = kFullPhase;
    ClearRequests();
    strikeTargetSet = false;
    InstallState(new SkyIntroState(this));
    PlayOpeningSets();
    m_loop.GetEnvelope() = BossEnvelope();
}

void SkyBoss::Abort() {
    m_loop.StopIfPlaying();
    EndStates();
}

void SkyBoss::Reset() {
    // The villain's position is not cleared here, unlike in Finish, so the return state finds him
    // where he was.
    velocity = Vector4();
    rotation = Quaternion();
    planePosition = Vector4();
    planeRotation = Quaternion();
    // The strike target stays: the pad that set it is not played again.
    ClearRequests();
    m_loop.GetEnvelope() = BossEnvelope();
    EndStates();
    if (HasCheckpoint()) {
        RestoreCheckpoint();
        // A checkpoint of the full phase keeps the music that plays.
        if (phase == 2 || phase == 1) SetMusicLevel(MusicLevelOf(phase));
    } else {
        phase = kFullPhase;
        // Phase 3 gives level 2.
        SetMusicLevel(MusicLevelOf(phase));
    }
    InstallState(new SkyReturnState(this));
}

void SkyBoss::Finish() {
    EndStates();
    m_loop.Clear();
    position = Vector4();
    velocity = Vector4();
    rotation = Quaternion();
    planePosition = Vector4();
    planeRotation = Quaternion();
    phase = kFullPhase;
    // Forgets the old set; PlayOpeningSets below records the entrance.
    animSet = -1;
    ClearRequests();
    InstallState(new SkyIntroState(this));
    m_loop.GetEnvelope() = BossEnvelope();
    // Without this the next Reset would bring back the phase of the finished fight.
    ClearCheckpoint();
    PlayOpeningSets();
}

void SkyBoss::Update(float dt) {
    // The machine goes first so that bodies and effects are placed with this frame's positions;
    // stepped last, it would leave them a frame behind.
    StepMachine(dt);
    AdvanceBody(0, GetAnimator(), dt);
    AdvanceBody(1, m_planeAnimator, dt);
    PlaceBody(0, GetAnimator(), position, rotation);
    PlaceBody(1, m_planeAnimator, planePosition, planeRotation);
    m_effects[kSkyShootEffect].Step(position, dt);
    m_effects[kSkyChargeEffect].Step(position, dt);
    // The trail burns only on the falling villain, over and over.
    if (GetStateId() == kSkyDefeated) {
        BossEffect& trail = m_effects[kSkyTrailEffect];
        // Checked before the step, so a burnt-out trail starts over within the same frame.
        if (GetBossServices().IsEffectFinished(trail.slot, trail.instance)) trail.Reset();
        trail.Step(position, dt);
    }
    m_loop.Step(dt);
}

void SkyBoss::Render(SceneNode* node) {
    RenderBody(0, GetAnimator(), node);
    RenderBody(1, m_planeAnimator, node);
    for (BossEffect& effect : m_effects) GetBossServices().RenderEffect(effect.slot, effect.instance);
}

void SkyBoss::AimShot(const Vector4& target) {
    // Taken relative to the body, half a unit above the target: from (10, 4, 0) to a target at (6,
    // 1, 2) the offset is (-4, -2.5, 2). It is worked out once, so later movement of the body
    // carries the effect along.
    shootOffset = Vector4(target.x - position.x, target.y - position.y + 0.5f, target.z - position.z, 0.0f);
    m_effects[kSkyShootEffect].Reset();
}

int32_t SkyBoss::AnimationSetFor(int stateId, int32_t phase_) {
    // Entrance and defeat are answered before the phase check, since the defeat comes at phase 0,
    // which that check turns away.
    if (stateId == kSkyEntrance) return 100;
    if (stateId == kSkyDefeated) return 113;
    if (phase_ < 1 || phase_ > 3) return -1;
    int32_t step = kFullPhase - phase_;  // 0 at phase 3
    if (stateId == kSkyTrailing || stateId == kSkyDive) return 101 + step;
    // The lane makes no difference to the set, only the variant and the phase do: state 9 at phase
    // 2 is the other variant with step 1, so 108.
    if (stateId >= kSkyShotLane0 && stateId < kSkyOtherShotLane0) return 104 + step;
    if (stateId >= kSkyOtherShotLane0 && stateId < kSkyDive) return 107 + step;
    // A hit has sets for phases 2 and 1 only, 111 and 112.
    if (stateId == kSkyHit) return phase_ == kFullPhase ? -1 : 110 + step;
    return -1;
}

void SkyBoss::SelectAnimation() {
    int stateId = GetStateId();
    // While waiting for a shot, id -1, the set last played carries on.
    if (stateId < kSkyEntrance || stateId > kSkyDefeated) return;
    int32_t set = AnimationSetFor(stateId, phase);
    // Playing an unchanged set again would restart its animation.
    if (set == animSet) return;
    PlayBodySet(0, GetAnimator(), set);
    PlayBodySet(1, m_planeAnimator, set + kPlaneSetOffset);
    animSet = set;
}

StateMachineState* SkyBoss::ChooseNextAction() {
    // Phase 0 outranks any request, so a beaten boss cannot start another move.
    if (phase == 0) return new SkyDefeatState(this);
    int stateId = GetStateId();
    // A dive passed over here is not forgotten: the flag stays set, and a later call from another
    // state can still take it up. Meanwhile the shot requests below get their turn.
    if (diveRequested && stateId != kSkyHit && stateId != kSkyDive) return new SkyDiveState(this);
    if (shotReadyRequested) return new SkyShotReadyState(this);
    if (shotRequested) return new SkyShotState(this);
    return nullptr;
}

void SkyBoss::SetMusicLevel(int level) {
    if (SoundManager* manager = GetSoundManager()) manager->SetMusicLevel(level);
}

void SkyBoss::PlaySoundAt(int32_t sound, int volumeKey, float factor) {
    SoundManager* manager = GetSoundManager();
    // Without a sound manager there is no level volume to scale, and the call is silent.
    if (manager == nullptr) return;
    manager->PlaySound(SoundIdToEvent(sound), factor * manager->GetLevelVolume(volumeKey));
}

void SkyBoss::PlaySoundAtVolume(int32_t sound, float volume) {
    if (SoundManager* manager = GetSoundManager()) manager->PlaySound(SoundIdToEvent(sound), volume);
}

void SkyBoss::SetRunnerModeLevel(int level) {
    int index = GetRunnerIndex();
    // A negative index means there is no runner to change.
    if (index >= 0) GetBossServices().SetModeLevel(index, level);
}

// Forward is used as given, so it should have unit length and not be parallel to up, which would
// leave the side vector zero. Forward (1, 0, 0) with up (0, 1, 0) gives side (0, 0, 1) and the
// identity rotation.
Quaternion SkyBossRotationFromFrame(const Vector4& forward, const Vector4& up) {
    Vector4 side = NormalizeOrZero3(Cross3(forward, up));
    // Crossing again makes the up vector perpendicular to forward, even when the one passed in
    // leans.
    Vector4 trueUp = NormalizeOrZero3(Cross3(side, forward));
    Matrix4 m;
    m.SetColumn(0, Vector4(forward.x, forward.y, forward.z, 0.0f));
    m.SetColumn(1, trueUp);
    m.SetColumn(2, side);
    Quaternion q;
    Quaternion::FromMatrix(q, m);
    q.Normalize();
    return q;
}

Quaternion SkyBossRotationY(float angle) {
    Quaternion q;
    Quaternion::FromAxisAngle(q, Vector4(0.0f, 1.0f, 0.0f, 0.0f), angle);
    return q;
}

Quaternion SkyBossRotationZ(float angle) {
    Quaternion q;
    Quaternion::FromAxisAngle(q, Vector4(0.0f, 0.0f, 1.0f, 0.0f), angle);
    return q;
}

float SkyBossCrashVolume(float distance) {
    // Close by, behind or not a number: full volume, never infinite or NaN.
    if (!(distance > 1.0f)) return 1.0f;
    // 4 units ahead gives 0.5, 16 gives 0.25.
    return 1.0f / std::sqrt(distance);
}
