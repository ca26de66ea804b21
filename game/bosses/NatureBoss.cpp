/*
 * Runs the world-2 boss around its state machine: the states decide where the body is, and Update
 * then places the body and its effects from the resulting position. The two files are held for the
 * object's lifetime, while the effects made from them last from one Setup to the next release.
 * Reset picks the fight up at the checkpoint's phase or the full one, and Finish puts the fields
 * back for another Setup.
 */
#include "game/bosses/NatureBoss.h"

#include "engine/effects/EffectsFormat.h"
#include "engine/effects/EffectsResource.h"
#include "engine/resource/Resource.h"
#include "game/bosses/BossServices.h"
#include "game/bosses/NatureBossStates.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

constexpr int kFirstMusicLevel = 1;
const char kEffectsFile[] = "Effects/Beats/level3.qzefx";
// In the order of NatureBossEffectSlot, as Setup picks each name by slot.
const char* const kEffectNames[kNatureBossEffectCount] = {"BossShoot", "BossKick", "BossSaw"};

}  // namespace

const char* const NatureBoss::kBodyFile = "Models/Characters/Boss3.charanim";

NatureBoss::NatureBoss() : LevelBoss(kWorldIndex) {
    m_body = GetBossServices().LoadResource(kBodyFile);
    m_effectsFile = GetBossServices().LoadResource(kEffectsFile);
}

NatureBoss::~NatureBoss() {
    // Effects go before the file they were created from.
    ReleaseEffects();
    GetBossServices().ReleaseResource(m_body);
    GetBossServices().ReleaseResource(m_effectsFile);
}

EffectsResource* NatureBoss::GetEffectsResource() const {
    // The type held in the id is checked first because the static_cast below checks nothing.
    if (m_effectsFile == nullptr || GetResourceIdType(m_effectsFile->id) != kEffectsResourceType) return nullptr;
    return static_cast<EffectsResource*>(m_effectsFile);
}

void NatureBoss::ReleaseEffects() {
    for (BossEffect& effect : m_effects) effect.Release();
}

float NatureBoss::LevelSpeed() { return Tuning::TimingLevelSpeedX * Tuning::TimingLevelBpm / 60.0f; }

// Without a running clock the level's tempo stands in at four beats a bar: 120 BPM gives 2
// seconds.
float NatureBoss::SecondsPerBar() {
    const BeatClock* clock = GetGameBeatClock();
    return clock != nullptr && clock->GetSecondsPerBar() > 0.0f ? clock->GetSecondsPerBar()
                                                                : 4.0f * 60.0f / Tuning::TimingLevelBpm;
}

float NatureBoss::SecondsPerBeat() {
    const BeatClock* clock = GetGameBeatClock();
    return clock != nullptr && clock->GetSecondsPerBeat() > 0.0f ? clock->GetSecondsPerBeat()
                                                                 : 60.0f / Tuning::TimingLevelBpm;
}

void NatureBoss::ForceMusicLevel(int level) {
    if (SoundManager* manager = GetSoundManager()) manager->SetMusicLevel(level);
}

// The volume is read now, not when the sound starts, so a level change during the delay has no
// effect on it.
void NatureBoss::PlaySoundDelayed(int32_t sound, float seconds, int volumeKey, float factor) {
    if (SoundManager* manager = GetSoundManager())
        manager->PlayDelayed(seconds, SoundIdToEvent(sound), factor * manager->GetLevelVolume(volumeKey));
}

int32_t NatureBoss::AnimationSetFor(int stateId, int32_t phase) {
    // Columns: phase 3, phase 2, phase 1 and any other.
    auto byPhase = [phase](int32_t three, int32_t two, int32_t other) {
        return phase == 3 ? three : phase == 2 ? two : other;
    };
    switch (stateId) {
        case 2:
        case 10:
            return 317;
        case kNatureIntro:
            return 300;
        case kNatureFiring:
            return byPhase(310, 309, 311);
        case kNatureRecoil:
            // The last column also catches phase 0, so it tests for phase 1 itself: 2 gives 312, 1
            // gives 313, and 3 or 0 give -1.
            return byPhase(-1, 312, phase == 1 ? 313 : -1);
        case kNatureAttack:
            return byPhase(304, 305, 305);
        case kNatureThrow:
            return byPhase(306, 307, 308);
        case kNatureSlam:
            return byPhase(314, 315, 316);
        default:
            return byPhase(301, 302, 303);
    }
}

void NatureBoss::SelectAnimation() {
    const int32_t set = AnimationSetFor(GetStateId(), phase);
    // A set already playing is not started over. Code that changes phase must do so before calling
    // this, or the old phase's set is chosen.
    if (set == animSet) return;
    PlayBodySet(0, GetAnimator(), set);
    animSet = set;
}

void NatureBoss::SetStateAnimated(int stateId) {
    SetStateId(stateId);
    SelectAnimation();
}

void NatureBoss::SetBodySpeed(float speed) { GetBossServices().SetBodySpeed(0, GetAnimator(), speed); }

void NatureBoss::RestartEffect(int slot, const Vector4& offset) {
    m_effects[slot].Reset();
    effectOffsets[slot] = offset;
}

void NatureBoss::PlaceKickEffect(const Vector4& point) {
    // Update adds the body's position back, so the effect starts 2 above point and then moves with
    // the body: point x 10 with the body at 8 stores 2.
    RestartEffect(kNatureBossKickEffect,
                  Vector4(point.x - position.x, point.y - position.y + 2.0f, point.z - position.z, 0.0f));
}

void NatureBoss::Setup() {
    // A boss set up again (after Finish) gives back what the last run made
    // before it makes its own: a load onto a full animator doubles its sets.
    ReleaseEffects();
    BossServices& services = GetBossServices();
    services.ClearBody(0, GetAnimator());
    services.LoadBody(0, GetAnimator(), m_body);
    shotCue = 0;
    struck = false;
    InstallState(new NatureBossIntroState(this));
    // Set by hand and played below without SelectAnimation, which would skip it after a Finish
    // that already left 300 here, although the body has just been cleared.
    animSet = kIntroSet;
    ForceMusicLevel(kFirstMusicLevel);
    PlayBodySet(0, GetAnimator(), kIntroSet);
    EffectsResource* effects = GetEffectsResource();
    for (int slot = 0; slot < kNatureBossEffectCount; ++slot) m_effects[slot].Create(slot, effects, kEffectNames[slot]);
}

void NatureBoss::Abort() {
    // Let go before the states end; EndStates then runs the current state's Exit while the loop
    // and effects still exist.
    HoldCamera(false);
    EndStates();
    m_loop.StopIfPlaying();
    ReleaseEffects();
}

void NatureBoss::Reset() {
    shotCue = 0;
    struck = false;
    // InstallState deletes states without calling Exit, so the current one is exited here first.
    EndStates();
    int32_t set = AnimationSetFor(kNaturePace, kFullPhase);
    if (HasCheckpoint()) {
        RestoreCheckpoint();
        // A checkpoint of the full phase keeps the music that plays.
        if (phase == 2) ForceMusicLevel(3);
        if (phase == 1) ForceMusicLevel(4);
        // The set follows the restored phase: 302 at phase 2, 303 at phase 1.
        set = AnimationSetFor(kNaturePace, phase);
    } else {
        HoldCamera(false);
        ForceMusicLevel(kFirstMusicLevel);
        phase = kFullPhase;
    }
    InstallState(new NatureBossRestartState(this));
    PlayBodySet(0, GetAnimator(), set);
    animSet = set;
}

void NatureBoss::Finish() {
    // Comes first so that the state's Exit still sees the fight's values and cannot overwrite the
    // ones reset below.
    EndStates();
    m_loop.Clear();
    position = Vector4();
    velocity = Vector4();
    rotation = Quaternion();
    phase = kFullPhase;
    animSet = -1;
    // The checkpoint is static and outlives this object; left saved, it would make a later boss's
    // Reset resume this fight.
    ClearCheckpoint();
    shotOrigin = Vector4();
    shotCue = 0;
    struck = false;
    InstallState(new NatureBossIntroState(this));
    // Only recorded, not played; Setup plays it once the body is loaded again.
    animSet = kIntroSet;
    ForceMusicLevel(kFirstMusicLevel);
}

void NatureBoss::Update(float dt) {
    // The states step before anything is placed, so body and effects show this step's position and
    // not the last one's.
    StepMachine(dt);
    AdvanceBody(0, GetAnimator(), dt);
    PlaceBody(0, GetAnimator(), position, rotation);
    BossServices& services = GetBossServices();
    for (int slot = 0; slot < kNatureBossEffectCount; ++slot) {
        // Added without the body's rotation, so a turning body does not swing its effects around.
        const Vector4& offset = effectOffsets[slot];
        EffectInstance* instance = m_effects[slot].instance;
        services.PlaceEffect(slot, instance,
                             Vector4(position.x + offset.x, position.y + offset.y, position.z + offset.z, 0.0f));
        services.UpdateEffect(slot, instance, dt);
    }
    m_loop.Step(dt);
}

void NatureBoss::Render(SceneNode* node) {
    RenderBody(0, GetAnimator(), node);
    for (BossEffect& effect : m_effects) GetBossServices().RenderEffect(effect.slot, effect.instance);
}
