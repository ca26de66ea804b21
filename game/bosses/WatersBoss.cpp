/*
 * Runs a boss as a state machine with one animated body and four effects that travel with it. Each
 * update steps the current state first, then advances and places the body, and then sets the
 * effects relative to the new position. Requests wait in shared fields until ChooseNextAction
 * turns one into a new state. Setup must come before the first update, because it loads the body,
 * creates the effects and installs the intro; Reset and Finish put a fresh state in place of the
 * old one.
 */
#include "game/bosses/WatersBoss.h"

#include "engine/effects/EffectsResource.h"
#include "game/bosses/BossServices.h"
#include "game/bosses/WatersBossStates.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

constexpr int32_t kFirstSet = 200;
constexpr int kFirstMusicLevel = 1;
const char kBodyFile[] = "Models/Characters/Boss2.charanim";
const char kEffectsFile[] = "Effects/Beats/level2.qzefx";

}  // namespace

WatersBoss::WatersBoss() : LevelBoss(kWorldIndex) {
    m_body = GetBossServices().LoadResource(kBodyFile);
    m_effectsFile = GetBossServices().LoadResource(kEffectsFile);
}

WatersBoss::~WatersBoss() {
    // The effects were created from the effects file, so they go before it does.
    for (BossEffect& effect : m_effects) effect.Release();
    GetBossServices().ReleaseResource(m_body);
    GetBossServices().ReleaseResource(m_effectsFile);
}

EffectsResource* WatersBoss::GetEffectsResource() const { return static_cast<EffectsResource*>(m_effectsFile); }

float WatersBoss::SecondsPerBar() {
    // The fallback also covers a clock that gives zero, so the result stays usable as a divisor.
    const BeatClock* clock = GetGameBeatClock();
    return clock != nullptr && clock->GetSecondsPerBar() > 0.0f ? clock->GetSecondsPerBar()
                                                                : 4.0f * 60.0f / Tuning::TimingLevelBpm;
}

float WatersBoss::SecondsPerBeat() {
    const BeatClock* clock = GetGameBeatClock();
    return clock != nullptr && clock->GetSecondsPerBeat() > 0.0f ? clock->GetSecondsPerBeat()
                                                                 : 60.0f / Tuning::TimingLevelBpm;
}

void WatersBoss::ForceMusicLevel(int level) {
    if (SoundManager* manager = GetSoundManager()) manager->SetMusicLevel(level);
}

void WatersBoss::SelectAnimation() {
    // Indexed by id - 2, so id 5 plays set 202. An id outside the range plays 201, the same as id
    // 4.
    static const int32_t kSets[] = {207, 200, 201, 202, 203, 204, 205, 206, 207};  // ids 2 to 10
    const int id = GetStateId();
    const int32_t set = id >= 2 && id <= 10 ? kSets[id - 2] : 201;
    // Without this return, choosing the set that already plays would start it again.
    if (set == animSet) return;
    PlayBodySet(0, GetAnimator(), set);
    animSet = set;
}

void WatersBoss::SetStateAnimated(int stateId) {
    // The id must be set first, because SelectAnimation reads it.
    SetStateId(stateId);
    SelectAnimation();
}

// A dip goes before surfacing, and surfacing before the rail. Only the dip request is used up
// here; the other two stay set, and the id checks keep them from starting the same state again. A
// dip asked for during a dip waits until the id changes.
StateMachineState* WatersBoss::ChooseNextAction() {
    const int id = GetStateId();
    if (dipRequest != 0 && id != kWatersDip) {
        // 1 asks for the deep dip, any other value but 0 for the shallow one.
        const float target = dipRequest == 1 ? kDeepDipHeight : kShallowDipHeight;
        dipRequest = 0;
        return new WatersDipState(this, target, position.y);
    }
    if (surfaceRequested && id != kWatersSurfacing) return new WatersSurfaceState(this, position.y);
    if (railRequest == 1 && id != kWatersRail) return new WatersRailState(this);
    return nullptr;
}

void WatersBoss::ClearRequests() {
    railRequest = 0;
    dipRequest = 0;
    struck = false;
    surfaceRequested = false;
}

void WatersBoss::Setup() {
    BossServices& services = GetBossServices();
    services.LoadBody(0, GetAnimator(), m_body);
    EffectsResource* effects = GetEffectsResource();
    m_effects[kWatersShootEffect].Create(kWatersShootEffect, effects, "BossShoot");
    m_effects[kWatersFanEffect].Create(kWatersFanEffect, effects, "BossFan");
    m_effects[kWatersRailEffect].Create(kWatersRailEffect, effects, "BossRail");
    m_effects[kWatersKickEffect].Create(kWatersKickEffect, effects, "BossKick");
    ClearRequests();
    // The effects exist by now, so the state can reach them as soon as it is installed.
    InstallState(new WatersIntroState(this));
    ForceMusicLevel(kFirstMusicLevel);
    PlayBodySet(0, GetAnimator(), kFirstSet);
    // PlayBodySet does not go through SelectAnimation, so the set is noted by hand.
    animSet = kFirstSet;
}

void WatersBoss::Abort() {
    // The barrels are only forgotten here, not deleted.
    for (BeatInstance*& barrel : introBarrels) barrel = nullptr;
    m_loop.StopIfPlaying();
    EndStates();
}

void WatersBoss::Reset() {
    ClearRequests();
    // The old state ends before the checkpoint is restored, so nothing it does on its way out can
    // overwrite the restored values.
    EndStates();
    if (HasCheckpoint()) {
        RestoreCheckpoint();
        // The phase is read after the restore. Phases other than 3 and 2 get no forced level here.
        if (phase == 3) ForceMusicLevel(3);
        if (phase == 2) ForceMusicLevel(4);
    } else {
        phase = kFullPhase;
        ForceMusicLevel(kFirstMusicLevel);
    }
    InstallState(new WatersReturnState(this));
}

void WatersBoss::Finish() {
    EndStates();
    m_loop.Clear();
    position = Vector4();
    velocity = Vector4();
    rotation = Quaternion();
    phase = kFullPhase;
    // No set counts as playing while the intro is installed, so any choice it makes is really
    // played.
    animSet = -1;
    // Without this a later Reset would go back to the finished fight's checkpoint instead of the
    // full phase.
    ClearCheckpoint();
    ClearRequests();
    InstallState(new WatersIntroState(this));
    animSet = kFirstSet;
    ForceMusicLevel(kFirstMusicLevel);
    PlayBodySet(0, GetAnimator(), kFirstSet);
}

void WatersBoss::StepEffect(int slot, const Vector4& offset, float dt) {
    BossEffect& effect = m_effects[slot];
    BossServices& services = GetBossServices();
    // The offset is added along the world axes and does not turn with the body.
    services.PlaceEffect(slot, effect.instance,
                         Vector4(position.x + offset.x, position.y + offset.y, position.z + offset.z, 0.0f));
    services.UpdateEffect(slot, effect.instance, dt);
}

void WatersBoss::Update(float dt) {
    StepMachine(dt);
    AdvanceBody(0, GetAnimator(), dt);
    PlaceBody(0, GetAnimator(), position, rotation);

    BossServices& services = GetBossServices();
    StepEffect(kWatersRailEffect, railOffset, dt);
    BossEffect& fan = m_effects[kWatersFanEffect];
    // Until the defeat the fan runs in a loop: once finished it restarts one unit below the body.
    // After the defeat it is stopped and no longer placed or updated.
    if (GetStateId() != kWatersDefeated) {
        if (services.IsEffectFinished(kWatersFanEffect, fan.instance)) {
            fanOffset = Vector4(0.0f, -1.0f, 0.0f, 0.0f);
            fan.Reset();
        }
        services.SetEffectTransform(kWatersFanEffect, fan.instance, position, rotation);
        StepEffect(kWatersFanEffect, fanOffset, dt);
    } else if (!services.IsEffectFinished(kWatersFanEffect, fan.instance)) {
        fan.Stop();
    }
    StepEffect(kWatersShootEffect, shootOffset, dt);
    StepEffect(kWatersKickEffect, kickOffset, dt);

    m_loop.Step(dt);
}

void WatersBoss::Render(SceneNode* node) {
    RenderBody(0, GetAnimator(), node);
    for (BossEffect& effect : m_effects) GetBossServices().RenderEffect(effect.slot, effect.instance);
}

void SetWatersBossTargetOffset(WatersBoss& boss, const Vector4& target) {
    const Vector4& p = boss.position;
    // Kept relative because StepEffect adds the position again. With the boss at x 10 and the
    // target at x 30 the offset is 20. If the boss moves on, the effect moves with it and does not
    // stay on the target.
    boss.shootOffset = Vector4(target.x - p.x, target.y - p.y, target.z - p.z, 0.0f);
    boss.GetEffect(kWatersShootEffect).Reset();
}
