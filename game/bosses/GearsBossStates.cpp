/*
 * Plays the gears robot's fight on two counts of time: timers in bars or seconds decide when most
 * states end, while m_step, one per Update, picks the moments for sounds, shakes and animation
 * changes. Intro and arrival lead to the chase, which is the hub: shots and hits start there and
 * come back, and the last hit ends in the defeat. After a level restart, the restart and return
 * states lead back to it. Arrival, hit and return write the full chase position and velocity at
 * Exit, whatever step they had reached.
 */
#include "game/bosses/GearsBossStates.h"

#include "game/bosses/BossServices.h"
#include "game/bosses/GearsBoss.h"
#include "game/bosses/GearsBossMotion.h"
#include "game/levels/GameRandom.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"

namespace {

constexpr float kIntroBars = 7.0f;
constexpr float kHoldBars = 2.5f;
constexpr float kFlipBars = 3.0f;
constexpr float kArrivalBars = 4.0f;
constexpr float kArrivalApproachBars = 1.5f;
// 12 + 4 = 16 units ahead, so the runner still has ground to cover before passing the landed body.
constexpr float kLandingAhead = GearsBoss::kAheadDistance + 4.0f;
constexpr float kShotSeconds = 22.0f / 60.0f;
constexpr float kHitSeconds = 3.0f;
constexpr float kHitApproachSeconds = 1.0f;
constexpr float kRestartSeconds = 0.375f;
constexpr float kReturnBars = 1.5f;
constexpr float kReturnApproachBars = 1.0f;
constexpr float kDropSeconds = 8.0f / 60.0f;

constexpr int32_t kLandingSound = 245;
constexpr float kLandingDelay = 0.55f;
constexpr int kLandingVolumeKey = 501;
constexpr int32_t kFirstShotSound = 246;
constexpr int kShotVolumeKey = 500;
constexpr int32_t kHitSound = 224;
constexpr int32_t kDefeatSound = 223;
constexpr int kHitVolumeKey = 503;
constexpr float kDefeatVolumeScale = 0.85f;

// A timer without length counts as done, so its approach is at the end at once.
float Progress(const CountdownTimer& timer) { return timer.GetDuration() > 0.0f ? timer.GetProgress() : 1.0f; }

bool RanOut(const CountdownTimer& timer) { return timer.GetRemaining() <= 0.0f; }

Vector4 ChaseVelocity() { return Vector4(GearsBoss::LevelSpeed(), 0.0f, 0.0f, 0.0f); }

void MoveBy(Vector4& p, const Vector4& v, float dt) {
    p.x += v.x * dt;
    p.y += v.y * dt;
    p.z += v.z * dt;
    p.w = 0.0f;
}

float LevelVolume(int key) {
    const SoundManager* manager = GetSoundManager();
    return manager != nullptr ? manager->GetLevelVolume(key) : 0.0f;
}

void PlaySound(int32_t soundId, float volume) {
    if (SoundManager* manager = GetSoundManager()) manager->PlaySound(SoundIdToEvent(soundId), volume);
}

// The sound is asked for ahead of the impact it belongs to: at 60 steps a second 0.55 s is 33
// steps, so a call at the arrival's step 90 is heard at step 123, where the shake is.
void PlayLandingSound() {
    if (SoundManager* manager = GetSoundManager())
        manager->PlayDelayed(kLandingDelay, SoundIdToEvent(kLandingSound), LevelVolume(kLandingVolumeKey));
}

// Places the body at (runner x + dx, y); false, the body left alone, without a runner.
bool PlaceFromRunner(GearsBoss* boss, float dx, float y) {
    BossRunner runner;
    if (!boss->GetRunner(&runner)) return false;
    boss->position = Vector4(runner.x + dx, y, 0.0f, 0.0f);
    return true;
}

// The runner is bonked or the level restarts: the chase holds its decisions.
bool RunnerHeld(const GearsBoss* boss, bool* hasRunner) {
    // False can also mean that there is no runner, so callers must look at hasRunner as well.
    BossRunner runner;
    *hasRunner = boss->GetRunner(&runner);
    return *hasRunner && (runner.hit || runner.restarting);
}

}  // namespace

// Intro.

bool GearsBossIntroState::Enter() {
    PlaceFromRunner(m_boss, -GearsBoss::kFarDistance, GearsBoss::kIntroHeight);
    m_boss->velocity = Vector4();
    m_boss->SetStateAnimated(kGearsIntro);
    m_boss->GetLoop().GetEnvelope() = BossEnvelope();
    m_boss->rotation = GearsUpsideDown();
    const float bar = GearsBoss::SecondsPerBar();
    m_total.Start(kIntroBars * bar);
    m_hold.Start(kHoldBars * bar);
    m_flip.Start(kFlipBars * bar);
    return true;
}

void GearsBossIntroState::Update(float dt) {
    m_total.Update(dt);
    m_hold.Update(dt);
    // During the hold the body is placed again each step and so travels with the runner;
    // afterwards it stays where it was left.
    if (!RanOut(m_hold)) {
        PlaceFromRunner(m_boss, -GearsBoss::kFarDistance, GearsBoss::kIntroHeight);
        return;
    }
    // The flip timer is started at Enter but runs only after the hold, so the body turns upright
    // 2.5 + 3 = 5.5 bars in, leaving 1.5 bars of the intro.
    m_flip.Update(dt);
    if (RanOut(m_flip)) m_boss->rotation = Quaternion();
}

StateMachineState* GearsBossIntroState::Next() { return RanOut(m_total) ? new GearsBossArrivalState(m_boss) : nullptr; }

void GearsBossIntroState::Exit() {
    PlaceFromRunner(m_boss, GearsBoss::kAheadDistance, GearsBoss::kRaisedHeight);
    m_boss->rotation = GearsHalfTurnY();
}

// Arrival.

bool GearsBossArrivalState::Enter() {
    const float bar = GearsBoss::SecondsPerBar();
    m_total.Start(kArrivalBars * bar);
    m_approach.Start(kArrivalApproachBars * bar);
    PlaceFromRunner(m_boss, GearsBoss::kAheadDistance, GearsBoss::kRaisedHeight);
    m_boss->velocity = Vector4();
    m_boss->rotation = Quaternion();
    m_boss->SetStateAnimated(kGearsRunning);
    m_boss->SetCameraHold(false);
    m_boss->SetCameraFraming(false);
    m_step = 0;
    return true;
}

void GearsBossArrivalState::Update(float dt) {
    m_total.Update(dt);
    // Cases match exact step numbers, which works because m_step grows by one per Update and no
    // number is skipped.
    switch (m_step) {
        case 90:
            GearsBoss::ForceMusicLevel(2);
            PlayLandingSound();
            break;
        case 112:
            // Placed once and with no velocity, so the body stands in the world while the runner
            // goes past.
            PlaceFromRunner(m_boss, kLandingAhead, GearsBoss::kGroundHeight);
            m_boss->SetStateAnimated(kGearsLanding);
            break;
        case 123:
            m_boss->Shake();
            m_boss->Rumble(true);
            break;
        case 135:
            m_boss->SetStateAnimated(kGearsIntro);
            break;
        case 191:
            m_boss->Shake();
            m_boss->Rumble(false);
            break;
        case 202:
            // The camera is locked one step before the body jumps from ahead of the runner to
            // behind it.
            m_boss->LockCamera();
            break;
        case 203:
            PlaceFromRunner(m_boss, -GearsBoss::kFarDistance, GearsBoss::kGroundHeight);
            m_boss->rotation = GearsHalfTurnY();
            break;
        case 225:
            m_boss->GetLoop().FadeTo(1.0f, 0.75f);
            m_boss->SetStateAnimated(kGearsRunning);
            break;
        default:
            break;
    }
    // From here x is taken from the runner each step, with the gap easing from 12 to 8 over 1.5
    // bars. Height and turn stay as step 203 left them.
    if (m_step >= 225) {
        m_approach.Update(dt);
        BossRunner runner;
        if (m_boss->GetRunner(&runner)) m_boss->position.x = runner.x - GearsBehind(GearsEase(Progress(m_approach)));
    }
    ++m_step;
}

StateMachineState* GearsBossArrivalState::Next() { return RanOut(m_total) ? new GearsBossChaseState(m_boss) : nullptr; }

// The timer counts bars and the script counts steps, so at a fast tempo the approach may not be
// over yet; setting the final pose here makes the chase start the same way regardless.
void GearsBossArrivalState::Exit() {
    m_boss->rotation = GearsHalfTurnY();
    PlaceFromRunner(m_boss, -GearsBoss::kChaseDistance, GearsBoss::kGroundHeight);
    m_boss->velocity = ChaseVelocity();
}

// Chase.

bool GearsBossChaseState::Enter() {
    // Back to exactly 8 behind on each entry, so drift from moving by velocity during a shot is
    // not carried on.
    PlaceFromRunner(m_boss, -GearsBoss::kChaseDistance, GearsBoss::kGroundHeight);
    m_boss->velocity = ChaseVelocity();
    m_boss->SetStateAnimated(kGearsRunning);
    m_ease.Start(kShotSeconds);
    return true;
}

void GearsBossChaseState::Update(float dt) {
    bool hasRunner = false;
    const bool held = RunnerHeld(m_boss, &hasRunner);
    if (!hasRunner) return;
    if (!held) {
        MoveBy(m_boss->position, m_boss->velocity, dt);
        return;
    }
    // Runs only on steps with a held runner and is not started again until the next Enter.
    m_ease.Update(dt);
    MoveBy(m_boss->position, m_boss->velocity, dt * Progress(m_ease));
}

// A hit goes before a shot request. The phase drops here and nowhere else in the states, from 4 to
// 3 on the first hit; the hit that takes it from 1 to 0 chooses the defeat. While the runner is
// held or absent both signals simply wait.
StateMachineState* GearsBossChaseState::Next() {
    bool hasRunner = false;
    if (RunnerHeld(m_boss, &hasRunner) || !hasRunner) return nullptr;
    if (m_boss->hit) {
        m_boss->phase -= 1;
        if (m_boss->phase > 0) return new GearsBossHitState(m_boss);
        return new GearsBossDefeatedState(m_boss);
    }
    if (m_boss->shootRequest) return new GearsBossShootState(m_boss);
    return nullptr;
}

// Shot.

bool GearsBossShootState::Enter() {
    m_boss->SetStateAnimated(kGearsRunning);
    // 22/60 s is 22 steps at 60 a second, and the beam model advances one frame per step, so a
    // shot shows about 22 of its frames.
    m_timer.Start(kShotSeconds);
    m_boss->shootRequest = false;
    m_boss->beamVisible = true;
    const int32_t sound = kFirstShotSound + GameRand() % 4;
    PlaySound(sound, LevelVolume(kShotVolumeKey));
    // Must be chosen before RestartBeam, which rewinds the active beam and would otherwise rewind
    // the previous one.
    m_boss->activeBeam = GameRand() % 2;
    m_boss->RestartBeam();
    return true;
}

void GearsBossShootState::Update(float dt) {
    m_timer.Update(dt);
    MoveBy(m_boss->position, m_boss->velocity, dt);
}

// The hit flag is not looked at here, so a hit during a shot takes effect once the chase is back.
StateMachineState* GearsBossShootState::Next() { return RanOut(m_timer) ? new GearsBossChaseState(m_boss) : nullptr; }

void GearsBossShootState::Exit() { m_boss->beamVisible = false; }

// Hit.

bool GearsBossHitState::Enter() {
    m_boss->SetStateAnimated(kGearsHit);
    // Cleared on entry so that the hit already counted is not counted again.
    m_boss->hit = false;
    m_boss->velocity = Vector4();
    m_total.Start(kHitSeconds);
    m_approach.Start(kHitApproachSeconds);
    m_boss->GetLoop().FadeTo(0.3f, 0.375f);
    PlaySound(kHitSound, LevelVolume(kHitVolumeKey));
    m_step = 0;
    return true;
}

// For the first 90 steps the body stays where it was struck while the runner moves on. It then
// lands 12 behind, is held at that distance through step 111, and from 112 closes evenly to 8
// within a second.
void GearsBossHitState::Update(float dt) {
    m_total.Update(dt);
    if (m_step == 67) PlayLandingSound();
    if (m_step == 90) {
        // The chase has already lowered the phase, so the first hit, leaving 3, moves the music to
        // level 3, the next to 4 and the third to 5.
        GearsBoss::ForceMusicLevel(GearsBoss::MusicLevelOfPhase(m_boss->phase));
        m_boss->GetLoop().FadeTo(1.0f, 0.375f);
        m_boss->SetStateAnimated(kGearsLanding);
    }
    if (m_step >= 90 && m_step <= 111) PlaceFromRunner(m_boss, -GearsBoss::kFarDistance, GearsBoss::kGroundHeight);
    if (m_step == 101) {
        m_boss->Shake();
        m_boss->Rumble(false);
    }
    // The id set here picks the animation; this hit state stays installed until its 3 s are over.
    if (m_step == 112) m_boss->SetStateAnimated(kGearsRunning);
    if (m_step >= 112) {
        m_approach.Update(dt);
        PlaceFromRunner(m_boss, -GearsBehind(Progress(m_approach)), GearsBoss::kGroundHeight);
    }
    ++m_step;
}

StateMachineState* GearsBossHitState::Next() { return RanOut(m_total) ? new GearsBossChaseState(m_boss) : nullptr; }

void GearsBossHitState::Exit() {
    PlaceFromRunner(m_boss, -GearsBoss::kChaseDistance, GearsBoss::kGroundHeight);
    m_boss->velocity = ChaseVelocity();
    // Hits that landed during the stagger are dropped, so one stagger costs one phase.
    m_boss->hit = false;
}

// Defeated.

bool GearsBossDefeatedState::Enter() {
    m_boss->SetStateAnimated(kGearsDefeated);
    // Lets go of the hold alone; the fixed framing is left to Finish or the destructor.
    m_boss->SetCameraHold(false);
    m_boss->GetLoop().FadeTo(0.0f, 1.5f);
    PlaySound(kDefeatSound, kDefeatVolumeScale * LevelVolume(kHitVolumeKey));
    return true;
}

// Restart.

bool GearsBossRestartState::Enter() {
    m_boss->GetLoop().FadeTo(0.1f, 0.375f);
    m_boss->SetStateAnimated(kGearsRestart);
    m_boss->velocity = Vector4();
    m_timer.Start(kRestartSeconds);
    m_step = 0;
    return true;
}

void GearsBossRestartState::Update(float dt) {
    m_timer.Update(dt);
    MoveBy(m_boss->position, m_boss->velocity, dt);
    if (RanOut(m_timer)) m_boss->position.y = GearsBoss::kRaisedHeight;
    // Set after this step's move, so the body starts backwards on the following step, at twice the
    // level's speed.
    if (m_step == 8) m_boss->velocity = Vector4(-2.0f * GearsBoss::LevelSpeed(), 0.0f, 0.0f, 0.0f);
    ++m_step;
}

// The timer is not asked: the state ends once a runner is there and not hit, even before the body
// has been raised. Without a runner it stays.
StateMachineState* GearsBossRestartState::Next() {
    BossRunner runner;
    if (!m_boss->GetRunner(&runner) || runner.hit) return nullptr;
    return new GearsBossReturnState(m_boss);
}

void GearsBossRestartState::Exit() { m_boss->velocity = Vector4(); }

// Return.

bool GearsBossReturnState::Enter() {
    PlaceFromRunner(m_boss, -GearsBoss::kFarDistance, GearsBoss::kRaisedHeight);
    m_boss->velocity = Vector4();
    const float bar = GearsBoss::SecondsPerBar();
    m_total.Start(kReturnBars * bar);
    m_approach.Start(kReturnApproachBars * bar);
    m_drop.Start(kDropSeconds);
    m_step = 0;
    m_boss->GetLoop().FadeTo(1.0f, 0.75f);
    // Asked for at Enter because of its delay: 33 steps at 60 a second, just before the shake at
    // step 34.
    PlayLandingSound();
    return true;
}

void GearsBossReturnState::Update(float dt) {
    m_total.Update(dt);
    if (m_step == 22) m_boss->SetStateAnimated(kGearsLanding);
    if (m_step >= 22 && m_step <= 44) {
        m_drop.Update(dt);
        // The gap grows with the drop timer: at 60 steps a second it is 12 x 1/8 = 1.5 units at
        // step 22 and the full 12 at step 29, then holds through step 44.
        PlaceFromRunner(m_boss, -GearsBoss::kFarDistance * Progress(m_drop), GearsBoss::kGroundHeight);
    }
    if (m_step == 34) {
        m_boss->Shake();
        m_boss->Rumble(true);
    }
    if (m_step == 45) m_boss->SetStateAnimated(kGearsRunning);
    if (m_step >= 45) {
        m_approach.Update(dt);
        // Closes evenly from 12 to 8 over one bar, without the easing the arrival uses.
        PlaceFromRunner(m_boss, -GearsBehind(Progress(m_approach)), GearsBoss::kGroundHeight);
    }
    ++m_step;
}

StateMachineState* GearsBossReturnState::Next() { return RanOut(m_total) ? new GearsBossChaseState(m_boss) : nullptr; }

// With short bars the total can run out before the approach does, so the chase distance is set
// outright.
void GearsBossReturnState::Exit() {
    PlaceFromRunner(m_boss, -GearsBoss::kChaseDistance, GearsBoss::kGroundHeight);
    m_boss->velocity = ChaseVelocity();
}
