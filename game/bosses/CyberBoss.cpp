/*
 * Runs the world-3 boss: a machine body, its rider, five effects and an ambient loop. Beats raise
 * cue flags, which the state classes turn into hits, shots or defeat through CheckHitOrFire, while
 * Update carries the resulting position to body and effects. Setup must come before the first
 * Update, as it loads the body and makes the effects; Reset restarts the fight from a checkpoint
 * if there is one, and Finish returns it to the intro.
 */
#include "game/bosses/CyberBoss.h"

#include "engine/effects/EffectsFormat.h"
#include "engine/effects/EffectsResource.h"
#include "engine/resource/Resource.h"
#include "game/bosses/BossServices.h"
#include "game/bosses/CyberBossStates.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

constexpr int kFirstMusicLevel = 1;
const char kBodyFile[] = "Models/Characters/BossPipes.charanim";
const char kEffectsFile[] = "Effects/Beats/level5.qzefx";
const char* const kEffectNames[kCyberBossEffectCount] = {"BossTube", "BossShoot", "BossHit1", "BossHit2", "BossHit3"};
// Each effect's place on the machine, as the states start it over there.
// Given from the start, as every effect is placed on every step, also
// before a state first starts it.
const Vector4 kEffectOffsets[kCyberBossEffectCount] = {
    Vector4(-8.0f, 5.0f, 6.0f, 0.0f), Vector4(-0.5f, 1.0f, 0.0f, 0.0f), Vector4(2.5f, 6.0f, 0.5f, 0.0f),
    Vector4(3.0f, 6.0f, 0.5f, 0.0f),  Vector4(3.0f, 5.5f, 0.0f, 0.0f),
};

// The type in the resource id is checked before the cast, so a missing file or one of another type
// gives null, and the effects are then requested without a library.
EffectsResource* AsEffects(Resource* resource) {
    if (resource == nullptr || GetResourceIdType(resource->id) != kEffectsResourceType) return nullptr;
    return static_cast<EffectsResource*>(resource);
}

}  // namespace

CyberBoss::CyberBoss() : LevelBoss(kWorldIndex), rider(this) {
    for (int slot = 0; slot < kCyberBossEffectCount; ++slot) {
        m_effects[slot].slot = slot;
        m_effects[slot].offset = kEffectOffsets[slot];
    }
    m_body = GetBossServices().LoadResource(kBodyFile);
    rider.RequestFile();
    m_effectsFile = GetBossServices().LoadResource(kEffectsFile);
    CyberBossRider::BuildPaths();
    ShuffleRiderPaths();
}

CyberBoss::~CyberBoss() {
    // The instances go back before the reference on the effects file they were made from is
    // dropped.
    for (BossEffect& effect : m_effects) effect.Release();
    GetBossServices().ReleaseResource(m_body);
    GetBossServices().ReleaseResource(m_effectsFile);
    // Built again with the next boss; the yaw curves stay.
    CyberBossRider::ClearPositionPaths();
}

float CyberBoss::LevelSpeed() { return Tuning::TimingLevelSpeedX * Tuning::TimingLevelBpm / 60.0f; }

float CyberBoss::SecondsPerBar() {
    const BeatClock* clock = GetGameBeatClock();
    // The clock counts only when its value is above zero; otherwise four beats at the tuned tempo,
    // so 2 seconds at 120 beats per minute.
    return clock != nullptr && clock->GetSecondsPerBar() > 0.0f ? clock->GetSecondsPerBar()
                                                                : 4.0f * 60.0f / Tuning::TimingLevelBpm;
}

float CyberBoss::SecondsPerBeat() {
    const BeatClock* clock = GetGameBeatClock();
    return clock != nullptr && clock->GetSecondsPerBeat() > 0.0f ? clock->GetSecondsPerBeat()
                                                                 : 60.0f / Tuning::TimingLevelBpm;
}

void CyberBoss::ForceMusicLevel(int level) {
    if (SoundManager* manager = GetSoundManager()) manager->SetMusicLevel(level);
}

Vector4 CyberBoss::Home() const {
    BossRunner runner;
    // Without a runner the boss keeps its present x, but the height is still the track's.
    const float x = GetRunner(&runner) ? runner.x + kHomeDistance : position.x;
    return Vector4(x, kTrackHeight, 0.0f, 0.0f);
}

void CyberBoss::FadeTo(float target, float seconds) {
    m_loop.FadeTo(target, seconds);
    // The envelope alone would take the target only on its next advance, and the loop skips steps
    // with dt 0. Setting the value here makes an instant fade hold at once.
    if (seconds <= 0.0f) m_loop.GetEnvelope().current = target;
}

void CyberBoss::RestartEffect(int slot, const Vector4& offset) {
    m_effects[slot].offset = offset;
    m_effects[slot].Reset();
}

void CyberBoss::PlaySound(int32_t sound, int volumeKey, float factor) {
    SoundManager* manager = GetSoundManager();
    if (manager != nullptr) manager->PlaySound(SoundIdToEvent(sound), factor * manager->GetLevelVolume(volumeKey));
}

void CyberBoss::PlaySoundOnBeat(int32_t sound, int volumeKey) {
    SoundManager* manager = GetSoundManager();
    if (manager != nullptr) manager->PlayOnBeat(SoundIdToEvent(sound), manager->GetLevelVolume(volumeKey));
}

void CyberBoss::RumbleBeats(float magnitude, float beats) {
    // Uses the tuned tempo, not the clock: half a beat at 120 beats per minute is 0.25 seconds.
    RumbleRunner(magnitude, beats * 60.0f / Tuning::TimingLevelBpm);
}

int32_t CyberBoss::AnimationSetFor(int stateId) {
    static const int32_t kSets[] = {406, 400, 401, 401, 401, 401, 402, 403, 406, 404, 405};  // ids 2 to 12
    // The table starts at id 2, so id 8 reads entry 6, set 402. Ids outside it get 401.
    return stateId >= 2 && stateId <= 12 ? kSets[stateId - 2] : 401;
}

void CyberBoss::PlaySet(int32_t set) {
    PlayBodySet(0, GetAnimator(), set);
    animSet = set;
}

void CyberBoss::SelectAnimation() {
    const int32_t set = AnimationSetFor(GetStateId());
    // A set already playing is left alone, so going from state 4 to 5, both 401, does not start
    // the animation over.
    if (set != animSet) PlaySet(set);
}

void CyberBoss::SetStateAnimated(int stateId) {
    SetStateId(stateId);
    SelectAnimation();
}

// Gives the state to change to, or null to stay. A hit is tested before a shot and takes one
// phase: dropping to 2 raises the music to level 3, dropping to 1 to level 4, and below 1 to level
// 5 with defeat. The struck flag is not cleared here, so it must be cleared before the next call
// or one hit would cost two phases.
StateMachineState* CyberBoss::CheckHitOrFire() {
    if (struck) {
        --phase;
        if (phase < 1) {
            ForceMusicLevel(5);
            rider.defeated = true;
            return new CyberBossDefeatState(this);
        }
        if (phase == 2) ForceMusicLevel(3);
        if (phase == 1) ForceMusicLevel(4);
        rider.hit = true;
        return new CyberBossHitState(this);
    }
    // A cue that arrives while the boss is already firing does not start the firing state again.
    if (fireCue && GetStateId() != kCyberFiring) return new CyberBossFireState(this);
    return nullptr;
}

void CyberBoss::ClearCues() {
    struck = false;
    laneCue = false;
    fireCue = false;
}

void CyberBoss::Setup() {
    GetBossServices().LoadBody(0, GetAnimator(), m_body);
    EffectsResource* effects = AsEffects(m_effectsFile);
    // Made before the first state is installed, so that a state finds its effects in place.
    for (int slot = 0; slot < kCyberBossEffectCount; ++slot) m_effects[slot].Create(slot, effects, kEffectNames[slot]);
    position = Vector4();
    velocity = Vector4();
    rotation = Quaternion();
    phase = kFullPhase;
    // No state maps to -1, so the next SelectAnimation is sure to play a set.
    animSet = -1;
    ClearCues();
    m_loop.GetEnvelope() = BossEnvelope();
    InstallState(new CyberBossIntroState(this));
    // The machine shows its pace set through the intro, over the intro's own.
    PlaySet(kStartSet);
    ForceMusicLevel(kFirstMusicLevel);
    rider.Setup();
    // Models and effects in place before the first frame.
    Update(0.0f);
    ShuffleRiderPaths();
}

void CyberBoss::Abort() {
    rider.Abort();
    EndStates();
    // The cue is stopped but kept, and a later step with dt above 0 would restart it.
    m_loop.StopIfPlaying();
}

void CyberBoss::Reset() {
    ClearCues();
    EndStates();
    if (HasCheckpoint()) {
        // Must come before the phase is read. A restored phase other than 1 or 2 leaves the music
        // level as it was.
        RestoreCheckpoint();
        if (phase == 2) ForceMusicLevel(3);
        if (phase == 1) ForceMusicLevel(4);
    } else {
        phase = kFullPhase;
        ForceMusicLevel(kFirstMusicLevel);
    }
    InstallState(new CyberBossRestartState(this));
    PlaySet(kStartSet);
    rider.Reset();
    ResetPatterns();
}

void CyberBoss::Finish() {
    EndStates();
    // Deletes the cue and zeroes the envelope, so the loop stays silent until a state fades it in.
    m_loop.Clear();
    position = Vector4();
    velocity = Vector4();
    rotation = Quaternion();
    phase = kFullPhase;
    animSet = -1;
    ClearCues();
    // Without this the next Reset would resume at the saved phase instead of the full one.
    ClearCheckpoint();
    InstallState(new CyberBossIntroState(this));
    animSet = kIntroSet;
    ForceMusicLevel(kFirstMusicLevel);
    rider.FullReset();
    // PlaySet does not compare with animSet, so the set starts over even though it is already
    // recorded.
    PlaySet(kIntroSet);
    Update(0.0f);
    ShuffleRiderPaths();
}

void CyberBoss::Update(float dt) {
    // The state machine goes first, so that body and effects are placed at this step's position,
    // and a fade it starts reaches the loop in the same step. With dt 0 everything is still
    // placed, but the loop makes no cue.
    StepMachine(dt);
    AdvanceBody(0, GetAnimator(), dt);
    PlaceBody(0, GetAnimator(), position, rotation);
    rider.Update(dt);
    for (BossEffect& effect : m_effects) effect.Step(position, dt);
    m_loop.Step(dt);
}

void CyberBoss::Render(SceneNode* node) {
    RenderBody(0, GetAnimator(), node);
    rider.Render(node);
    for (BossEffect& effect : m_effects) GetBossServices().RenderEffect(effect.slot, effect.instance);
}
