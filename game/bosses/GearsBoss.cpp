/*
 * Hosts the robot of the gears level: it owns the body, beams, shot effect and ambient loop, and
 * lets the states drive it through public fields. A step runs one way: the state machine changes
 * position, rotation and flags, then the models, loop and effect are brought in line with them.
 * Setup must come before Update, since it binds the models and installs the first state. Reset
 * comes back in through the restart state, Finish through the intro. The saved phase sits in a
 * static checkpoint, so it outlasts the object.
 */
#include "game/bosses/GearsBoss.h"

#include "engine/effects/EffectsResource.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Transform.h"
#include "game/bosses/BossServices.h"
#include "game/bosses/GearsBossMotion.h"
#include "game/bosses/GearsBossStates.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

constexpr int32_t kFirstSet = 500;
constexpr int kFirstMusicLevel = 1;
const char kBodyFile[] = "Models/Characters/BossTechno.charanim";
const char* const kBeamFiles[kGearsBeamCount] = {"Models/Characters/bs_beam.qzscn", "Models/Characters/bs_beam2.qzscn"};
const char kEffectsFile[] = "Effects/Beats/level4.qzefx";

}  // namespace

GearsBoss::GearsBoss() : LevelBoss(kWorldIndex) {
    BossServices& services = GetBossServices();
    m_body = services.LoadResource(kBodyFile);
    for (int i = 0; i < kGearsBeamCount; ++i) m_beamScenes[i] = services.LoadResource(kBeamFiles[i]);
    m_effectsFile = services.LoadResource(kEffectsFile);
}

GearsBoss::~GearsBoss() {
    m_loop.Clear();
    SetCameraFraming(false);
    // The effect was created from the effects file, so it is let go before that file is released.
    m_shootEffect.Release();
    BossServices& services = GetBossServices();
    services.ReleaseResource(m_body);
    for (Resource* scene : m_beamScenes) services.ReleaseResource(scene);
    services.ReleaseResource(m_effectsFile);
}

// Falls back to four beats at the tuning tempo when there is no clock or its bar is not positive:
// 120 beats a minute give 2 s.
float GearsBoss::SecondsPerBar() {
    const BeatClock* clock = GetGameBeatClock();
    return clock != nullptr && clock->GetSecondsPerBar() > 0.0f ? clock->GetSecondsPerBar()
                                                                : 4.0f * 60.0f / Tuning::TimingLevelBpm;
}

void GearsBoss::ForceMusicLevel(int level) {
    if (SoundManager* manager = GetSoundManager()) manager->SetMusicLevel(level);
}

// Phases 4 and 1 both end in the last return. A restart without a checkpoint does not come through
// here; Reset asks for level 2 itself.
int GearsBoss::MusicLevelOfPhase(int32_t phase) {
    if (phase == 3) return 3;
    if (phase == 2) return 4;
    return 5;
}

void GearsBoss::SelectAnimation() {
    int32_t set;
    switch (GetStateId()) {
        case kGearsIntro:
            set = 500;
            break;
        case kGearsLanding:
            set = 507;
            break;
        case kGearsRestart:
            set = 506;
            break;
        case kGearsHit:
            set = 505;
            break;
        case kGearsDefeated:
            set = 508;
            break;
        default:
            // The remaining ids share the running sets, which follow the hits left: 501 for 4 or
            // 3, 502 for 2, 503 for 1.
            set = phase == 1 ? 503 : phase == 2 ? 502 : 501;
            break;
    }
    // A set already playing is left alone, so going between chase and shot, which both ask for the
    // running id, does not restart the run.
    if (set == animSet) return;
    PlayBodySet(0, GetAnimator(), set);
    animSet = set;
}

void GearsBoss::SetStateAnimated(int stateId) {
    SetStateId(stateId);
    SelectAnimation();
}

void GearsBoss::RestartBeam() {
    // Values other than 1 fall back to the first beam, which keeps the index inside the array;
    // Update and Render map it the same way.
    const int beam = activeBeam == 1 ? 1 : 0;
    GetBossServices().RestartModel(beam, &m_beams[beam]);
}

void GearsBoss::SetCameraFraming(bool fixed) {
    const int index = GetRunnerIndex();
    if (index >= 0) GetBossServices().SetCameraFixedFraming(index, fixed);
}

void GearsBoss::LockCamera() {
    SetCameraHold(true);
    SetCameraFraming(true);
    const int index = GetRunnerIndex();
    if (index >= 0) GetBossServices().SwingCamera(index);
}

void GearsBoss::Rumble(bool big) {
    const float magnitude = big ? Tuning::RumbleBigMagnitude : Tuning::RumbleSmallMagnitude;
    const float beats = big ? Tuning::RumbleBigDuration : Tuning::RumbleSmallDuration;
    // The tuning durations are in beats, so 2 beats at 120 a minute become 1 s.
    RumbleRunner(magnitude, 60.0f * beats / Tuning::TimingLevelBpm);
}

void GearsBoss::ClearSignals() {
    beamVisible = false;
    hit = false;
    shootRequest = false;
}

void GearsBoss::Setup() {
    BossServices& services = GetBossServices();
    services.LoadBody(0, GetAnimator(), m_body);
    for (int i = 0; i < kGearsBeamCount; ++i) services.BindModel(i, &m_beams[i], m_beamScenes[i]);
    m_shootEffect.Create(kShootEffectSlot, static_cast<EffectsResource*>(m_effectsFile), "bossShoot");
    ClearSignals();
    InstallState(new GearsBossIntroState(this));
    // Noted by hand because the set is played directly below; a SelectAnimation for the intro then
    // finds it current and does not start it again.
    animSet = kFirstSet;
    ForceMusicLevel(kFirstMusicLevel);
    m_loop.GetEnvelope() = BossEnvelope();
    PlayBodySet(0, GetAnimator(), kFirstSet);
    SetCameraHold(false);
}

void GearsBoss::Abort() {
    m_loop.StopIfPlaying();
    SetCameraHold(false);
    EndStates();
    m_shootEffect.Release();
}

void GearsBoss::Reset() {
    ClearSignals();
    EndStates();
    // The phase must be settled before the new state goes in, because both the music level and the
    // running animation are chosen from it.
    if (HasCheckpoint()) {
        RestoreCheckpoint();
        ForceMusicLevel(MusicLevelOfPhase(phase));
    } else {
        phase = kFullPhase;
        ForceMusicLevel(2);
    }
    InstallState(new GearsBossRestartState(this));
}

void GearsBoss::Finish() {
    // The states write position, velocity and rotation, so the running one is ended before these
    // are cleared.
    EndStates();
    m_loop.Clear();
    position = Vector4();
    velocity = Vector4();
    rotation = Quaternion();
    phase = kFullPhase;
    animSet = -1;
    ClearSignals();
    ClearCheckpoint();
    InstallState(new GearsBossIntroState(this));
    animSet = kFirstSet;
    ForceMusicLevel(kFirstMusicLevel);
    PlayBodySet(0, GetAnimator(), kFirstSet);
    SetCameraHold(false);
    SetCameraFraming(false);
}

void GearsBoss::Update(float dt) {
    // Comes first so that the body, the beam and the effect are placed where the boss is after
    // this step, not a step behind.
    StepMachine(dt);
    AdvanceBody(0, GetAnimator(), dt);
    PlaceBody(0, GetAnimator(), position, rotation);

    if (beamVisible) {
        const int beam = activeBeam == 1 ? 1 : 0;
        const Vector4 at(position.x, position.y + kBeamLift, position.z, 0.0f);
        Matrix4 world;
        // The half turn is applied first, then the body's rotation. In the chase the body is
        // itself turned half way about y, so the two make a full turn and the beam keeps its
        // model's own direction.
        Transform(at, GearsProduct(rotation, GearsHalfTurnY())).ToMatrix(world);
        BossServices& services = GetBossServices();
        // One frame a step, whatever the step's length: the beam is timed in frames.
        services.AnimateModel(beam, &m_beams[beam], 1.0f);
        services.PlaceModel(beam, &m_beams[beam], world);
    }

    m_loop.Step(dt);
    m_shootEffect.Step(position, dt);
}

void GearsBoss::Render(SceneNode* node) {
    BossServices& services = GetBossServices();
    RenderBody(0, GetAnimator(), node);
    if (beamVisible) {
        const int beam = activeBeam == 1 ? 1 : 0;
        services.RenderModel(beam, &m_beams[beam], node);
    }
    services.RenderEffect(m_shootEffect.slot, m_shootEffect.instance);
}
