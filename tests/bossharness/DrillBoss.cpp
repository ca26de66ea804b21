/*
 * Runs a small boss as a chain of state objects that share the boss's phase, struck flag, position
 * and velocity. Setup starts the intro, which leads to the chase; a hit there leads to hurt and
 * back, or to the defeat once phase reaches 0. Reset re-enters through the return state, and
 * Finish puts the starting values back. Update steps the states first, then moves the body,
 * effects and loop to match.
 */
#include "tests/bossharness/DrillBoss.h"

#include "game/bosses/BossServices.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

constexpr float kHurtSeconds = 0.5f;
constexpr float kIntroFade = 1.0f;
constexpr float kDefeatFade = 2.0f;
constexpr float kShotBeats = 2.0f;

// Falls back to 0.375 s, or 160 beats a minute, when there is no clock or its beat is not
// positive. A zero beat would add nothing to the chase's shot timer and so spawn a shot on every
// update.
float SecondsPerBeat() {
    const BeatClock* clock = GetGameBeatClock();
    return clock != nullptr && clock->GetSecondsPerBeat() > 0.0f ? clock->GetSecondsPerBeat() : 0.375f;
}

// The public operations write to the boss's log and then call the private hooks, so a subclass
// overrides only the On methods and its log entries stay uniform. The name is kept as a bare
// pointer and must outlive the state; the subclasses pass literals.
class DrillBossState : public StateMachineState {
public:
    DrillBossState(DrillBoss* boss, const char* name) : m_boss(boss), m_name(name) {}

    bool Enter() override {
        m_boss->Note("enter", m_name);
        // A refusal is still logged as an enter, but OnEnter is skipped, so the state id and
        // animation keep their previous values.
        if (m_boss->refuseEnter) return false;
        OnEnter();
        return true;
    }
    void Update(float dt) override {
        m_boss->Note("update", m_name);
        OnUpdate(dt);
    }
    StateMachineState* Next() override {
        m_boss->Note("next", m_name);
        return OnNext();
    }
    void Exit() override {
        m_boss->Note("exit", m_name);
        OnExit();
    }

protected:
    virtual void OnEnter() {}
    virtual void OnUpdate(float) {}
    virtual StateMachineState* OnNext() { return nullptr; }
    virtual void OnExit() {}
    // The id must be set first, because ChooseAnimation picks the set from the current state id.
    void Become(int stateId) {
        m_boss->SetStateId(stateId);
        m_boss->ChooseAnimation();
    }

    DrillBoss* m_boss;

private:
    const char* m_name;
};

class DrillChaseState;

class DrillIntroState : public DrillBossState {
public:
    explicit DrillIntroState(DrillBoss* boss_) : DrillBossState(boss_, "intro") {}

private:
    void OnEnter() override;
    void OnUpdate(float dt) override { m_left -= dt; }
    // Defined further down, since creating a DrillChaseState needs that class to be complete.
    StateMachineState* OnNext() override;
    void OnExit() override { m_boss->SetRunnerCameraScriptedFor(false); }

    float m_left = 0.0f;
};

class DrillChaseState : public DrillBossState {
public:
    explicit DrillChaseState(DrillBoss* boss_) : DrillBossState(boss_, "chase") {}

private:
    void OnEnter() override {
        Become(kDrillChase);
        // Every entry restarts the wait, so the first shot comes two beats in: 0.75 s at the
        // fallback tempo.
        m_shotIn = kShotBeats * SecondsPerBeat();
    }
    void OnUpdate(float dt) override;
    StateMachineState* OnNext() override;

    float m_shotIn = 0.0f;
    // Never cleared, as each return to the chase builds a new state object that starts with false.
    bool m_hit = false;
};

class DrillHurtState : public DrillBossState {
public:
    explicit DrillHurtState(DrillBoss* boss_) : DrillBossState(boss_, "hurt") {}

private:
    void OnEnter() override {
        Become(kDrillHurt);
        m_boss->GetEffect(0).Reset();
        m_left = kHurtSeconds;
    }
    void OnUpdate(float dt) override { m_left -= dt; }
    StateMachineState* OnNext() override { return m_left <= 0.0f ? new DrillChaseState(m_boss) : nullptr; }

    float m_left = 0.0f;
};

// Has no OnNext of its own, so the base's null keeps the boss here until the states are ended from
// outside.
class DrillDefeatedState : public DrillBossState {
public:
    explicit DrillDefeatedState(DrillBoss* boss_) : DrillBossState(boss_, "defeated") {}

private:
    void OnEnter() override {
        Become(kDrillDefeated);
        m_boss->velocity = Vector4();
        m_boss->GetEffect(1).Stop();
        m_boss->GetLoop().FadeTo(0.0f, kDefeatFade);
    }
};

class DrillReturnState : public DrillBossState {
public:
    explicit DrillReturnState(DrillBoss* boss_) : DrillBossState(boss_, "return") {}

private:
    void OnEnter() override { Become(kDrillReturn); }
    StateMachineState* OnNext() override {
        BossRunner runner;
        // The runner's hit flag is read only after GetRunner has succeeded; with no runner the
        // boss goes on waiting.
        return m_boss->GetRunner(&runner) && !runner.hit ? new DrillChaseState(m_boss) : nullptr;
    }
};

void DrillIntroState::OnEnter() {
    Become(kDrillIntro);
    m_boss->GetLoop().FadeTo(1.0f, kIntroFade);
    m_boss->SetRunnerCameraScriptedFor(true);
    const BeatClock* clock = GetGameBeatClock();
    // Without a usable bar length the intro takes 1.5 s, four beats of the fallback tempo.
    m_left = clock != nullptr && clock->GetSecondsPerBar() > 0.0f ? clock->GetSecondsPerBar() : 1.5f;
}

StateMachineState* DrillIntroState::OnNext() { return m_left <= 0.0f ? new DrillChaseState(m_boss) : nullptr; }

void DrillChaseState::OnUpdate(float dt) {
    // Clearing the flag makes one strike cost one phase. This comes before the runner check, so a
    // hit counts even with no runner. The hurt state does not read struck, so a strike set there
    // waits for the next chase.
    if (m_boss->struck) {
        m_boss->struck = false;
        m_boss->TakeHit();
        m_hit = true;
    }
    BossRunner runner;
    if (!m_boss->GetRunner(&runner)) {
        // No one to chase: the boss holds still where it is.
        m_boss->velocity = Vector4();
        // Leaving here also holds the shot timer, which goes on from the same value once a runner
        // is found.
        return;
    }
    m_boss->position.x = runner.x + DrillBoss::kLead;
    m_boss->velocity = Vector4(runner.velocityX, 0.0f, 0.0f, 0.0f);
    m_shotIn -= dt;
    if (m_shotIn <= 0.0f) {
        // Adding the interval instead of assigning it keeps the overshoot: at -0.01 with a 0.75 s
        // interval the next wait is 0.74 s, so shots don't drift from the tempo.
        m_shotIn += kShotBeats * SecondsPerBeat();
        // The shot starts one unit on the runner's side of the boss, at runner.x + 7.
        GetBossServices().SpawnBeat(runner.index, "DrillShot", m_boss->position.x - 1.0f, 1.0f, 1);
    }
}

StateMachineState* DrillChaseState::OnNext() {
    if (!m_hit) return nullptr;
    // TakeHit has already lowered phase when m_hit is set, so from 3 the first two hits lead to
    // hurt and the third to the defeat.
    if (m_boss->phase > 0) return new DrillHurtState(m_boss);
    return new DrillDefeatedState(m_boss);
}

}  // namespace

DrillBoss::~DrillBoss() {
    for (BossEffect& effect : m_effects) effect.Release();
}

void DrillBoss::Note(const char* what, const char* state) {
    if (stateLog != nullptr) stateLog->push_back(std::string(what) + " " + state);
}

void DrillBoss::SetRunnerCameraScriptedFor(bool scripted) { SetRunnerCameraScripted(scripted); }

void DrillBoss::ChooseAnimation() {
    int32_t set = 0;
    switch (GetStateId()) {
        case kDrillChase:
            set = 10 + phase;
            break;
        case kDrillHurt:
            set = 20;
            break;
        case kDrillDefeated:
            set = -1;
            break;
        case kDrillReturn:
            set = 50;
            break;
        default:
            set = 0;
            break;
    }
    // Skipping an unchanged set keeps a repeated choice from restarting the animation. Chases at
    // phases 3, 2 and 1 use sets 13, 12 and 11, so each hit changes the set.
    if (set == lastSet) return;
    PlayBodySet(0, GetAnimator(), set);
    lastSet = set;
}

void DrillBoss::TakeHit() {
    // Phase drops before the music level is worked out: going from 3 to 2 gives level 2, and the
    // last hit gives level 4. Without a sound manager the rumble and shake still happen.
    --phase;
    if (SoundManager* manager = GetSoundManager()) {
        manager->SetMusicLevel(MusicLevelOf(phase));
        manager->PlaySound(SoundIdToEvent(kHitSound), manager->GetLevelVolume(kHitVolumeKey));
    }
    RumbleRunner(0.5f, 0.25f);
    ShakeRunnerCamera(0.4f, 0.5f);
}

void DrillBoss::Setup() {
    GetBossServices().LoadBody(0, GetAnimator(), nullptr);
    m_effects[0].Create(0, nullptr, "Spark");
    m_effects[0].offset = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    m_effects[1].Create(1, nullptr, "Trail");
    m_effects[1].offset = Vector4(-1.0f, 0.0f, 0.0f, 0.0f);
    struck = false;
    // Phase must be full before the music level is derived from it and before a state is
    // installed.
    phase = kFullPhase;
    if (SoundManager* manager = GetSoundManager()) manager->SetMusicLevel(MusicLevelOf(phase));
    InstallState(new DrillIntroState(this));
}

// Leaves phase and the checkpoint alone, and installs no new state.
void DrillBoss::Abort() {
    m_loop.StopIfPlaying();
    EndStates();
}

void DrillBoss::Reset() {
    struck = false;
    EndStates();
    // A checkpoint holds only the phase. With one saved at phase 2 and a later hit down to 1, a
    // restart returns to 2 and music level 2; with none, it returns to 3. Position is not restored
    // here, as the chase sets x again from the runner.
    if (HasCheckpoint()) {
        RestoreCheckpoint();
    } else {
        phase = kFullPhase;
    }
    if (SoundManager* manager = GetSoundManager()) manager->SetMusicLevel(MusicLevelOf(phase));
    InstallState(new DrillReturnState(this));
}

void DrillBoss::Finish() {
    EndStates();
    m_loop.Clear();
    position = Vector4();
    velocity = Vector4();
    rotation = Quaternion();
    struck = false;
    phase = kFullPhase;
    // The checkpoint is shared by all DrillBoss objects, so leaving it would carry this run's
    // phase into the next one's restart.
    ClearCheckpoint();
    InstallState(new DrillIntroState(this));
}

void DrillBoss::Update(float dt) {
    // Stepping the states first lets the body and effects use this update's position, not the
    // previous one.
    StepMachine(dt);
    AdvanceBody(0, GetAnimator(), dt);
    PlaceBody(0, GetAnimator(), position, rotation);
    for (BossEffect& effect : m_effects) effect.Step(position, dt);
    m_loop.Step(dt);
}

void DrillBoss::Render(SceneNode* node) {
    RenderBody(0, GetAnimator(), node);
    for (BossEffect& effect : m_effects) GetBossServices().RenderEffect(effect.slot, effect.instance);
}

namespace {

DrillBoss& Drill(LevelBoss& boss) { return static_cast<DrillBoss&>(boss); }
const DrillBoss& Drill(const LevelBoss& boss) { return static_cast<const DrillBoss&>(boss); }

// Exposing refuseEnter lets a script set the refusal in the middle of a run, like any other field.
const BossHarnessField kDrillFields[] = {
    {"struck", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Drill(b).struck; }},
    {"phase", BossFieldType::kInt, [](LevelBoss& b) -> void* { return &Drill(b).phase; }},
    {"position", BossFieldType::kVector, [](LevelBoss& b) -> void* { return &Drill(b).position; }},
    {"velocity", BossFieldType::kVector, [](LevelBoss& b) -> void* { return &Drill(b).velocity; }},
    {"refuseEnter", BossFieldType::kBool, [](LevelBoss& b) -> void* { return &Drill(b).refuseEnter; }},
};

// Three hits with a checkpoint between the first and the second, a bonk and
// restart that goes back to it, a pause, the defeat.
const char kDrillDefeat[] =
    "120 set struck 1\n"
    "200 checkpoint\n"
    "260 set struck 1\n"
    "300 hit\n"
    "330 restart\n"
    "360 set struck 1\n"
    "400 pause\n"
    "410 resume\n"
    "420 set struck 1\n";

}  // namespace

const BossHarnessKind kDrillBossKind = {
    "drill",
    []() -> LevelBoss* { return new DrillBoss(); },
    kDrillFields,
    static_cast<int>(sizeof(kDrillFields) / sizeof(kDrillFields[0])),
    [](const LevelBoss& b) -> int32_t { return Drill(b).phase; },
    [](const LevelBoss& b, Vector4* out) -> int {
        // One body means one position; the returned count tells the caller how many slots of out
        // were filled.
        out[0] = Drill(b).position;
        return 1;
    },
    kDrillDefeat,
    540,
};
