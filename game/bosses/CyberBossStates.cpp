/*
 * Runs the world-3 machine through its fight as a chain of states: Enter places it and starts the
 * timers, Update advances them and moves it, and Next hands back the following state or null to
 * stay. The course is intro, entry, then keeping pace, with bursts and hits branching off through
 * the boss's CheckHitOrFire. A restart leads to the return or, without a checkpoint, to the entry
 * again. The states share the boss alone and write its position, velocity and signal flags
 * directly. Intro, entry and return stand still because their Update runs a timer and nothing
 * else.
 */
#include "game/bosses/CyberBossStates.h"

#include <cmath>

#include "game/bosses/BossServices.h"
#include "game/bosses/CyberBoss.h"
#include "game/levels/GameRandom.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kIntroBars = 7.0f;
constexpr float kEntryBars = 2.0f;
constexpr float kFireSeconds = 0.375f;
constexpr float kStaggerSeconds = 0.375f;
constexpr float kStaggerSpeed = 0.9f;
constexpr float kCatchUpSpeed = 1.1f;
// One step's travel at the level's speed: close enough to home.
constexpr float kHomeWindow = 0.1777778f;
constexpr float kSlowDownBeats = 2.0f;
constexpr float kDefeatFadeSeconds = 3.0f;
constexpr float kLeadInBeats = 2.0f;
constexpr float kRestartVolume = 0.2f;
// The restart glides this far past the checkpoint (or the level start), plus the home distance.
constexpr float kGlideAhead = 32.0f;
constexpr float kReturnBars = 2.0f;
constexpr int32_t kFireSound = 15;
constexpr int kFireVolumeKey = 401;
constexpr int32_t kHitSound = 39;  // 39 to 42
constexpr int32_t kDefeatSound = 223;
constexpr int kHitVolumeKey = 403;
constexpr float kDefeatVolumeScale = 0.75f * 0.5f;

bool RanOut(const CountdownTimer& timer) { return timer.GetRemaining() <= 0.0f; }

// A timer of zero length counts as finished, so a glide clamped to 0 s gives 1 and lands on its
// target at once.
float Progress(const CountdownTimer& timer) { return timer.GetDuration() > 0.0f ? timer.GetProgress() : 1.0f; }

Vector4 Pace() { return Vector4(CyberBoss::LevelSpeed(), 0.0f, 0.0f, 0.0f); }

Vector4 EntryPoint() { return Vector4(CyberBoss::kEntryX, CyberBoss::kTrackHeight, 0.0f, 0.0f); }

void Move(CyberBoss* boss, float dt) {
    Vector4& p = boss->position;
    const Vector4& v = boss->velocity;
    p.x += v.x * dt;
    p.y += v.y * dt;
    p.z += v.z * dt;
    p.w = 0.0f;
}

}  // namespace

// With a 2 s bar, the last bar line at 10 s and the clock at 10.5 s this gives 2 + 10 + 2 - 10.5 =
// 3.5 s. With the clock at 12.5 s and the last line still 10 s the sum is 1.5 s, under a bar, so
// one more bar makes it 3.5 s. Without a clock the answer is one bar.
float CyberBossTimeToSecondBar() {
    const BeatClock* clock = GetGameBeatClock();
    const float bar = CyberBoss::SecondsPerBar();
    float t = bar;
    // The sum is done in double and only its small result is narrowed, so large clock times do not
    // cost precision.
    if (clock != nullptr)
        t += static_cast<float>(clock->GetLastBarTime() + static_cast<double>(bar) - clock->GetElapsedTime());
    if (t < bar) t += bar;
    return t;
}

// Intro.

bool CyberBossIntroState::Enter() {
    m_boss->position = EntryPoint();
    m_boss->velocity = Vector4();
    m_boss->SetStateAnimated(kCyberIntro);
    m_boss->RestartEffect(kCyberTubeEffect, Vector4(-8.0f, 5.0f, 6.0f, 0.0f));
    m_boss->StopEffect(kCyberHit1Effect);
    m_boss->StopEffect(kCyberHit2Effect);
    m_timer.Start(kIntroBars * CyberBoss::SecondsPerBar());
    m_boss->GetLoop().GetEnvelope() = BossEnvelope();
    return true;
}

void CyberBossIntroState::Update(float dt) { m_timer.Update(dt); }

StateMachineState* CyberBossIntroState::Next() { return RanOut(m_timer) ? new CyberBossEntryState(m_boss) : nullptr; }

// Entry.

bool CyberBossEntryState::Enter() {
    const float bar = CyberBoss::SecondsPerBar();
    m_boss->FadeTo(1.0f, 2.0f * bar);
    m_timer.Start(kEntryBars * bar);
    m_boss->position = EntryPoint();
    m_boss->velocity = Vector4();
    m_boss->SetStateAnimated(kCyberFollow);
    m_boss->StartPhase(0);
    return true;
}

void CyberBossEntryState::Update(float dt) { m_timer.Update(dt); }

StateMachineState* CyberBossEntryState::Next() { return RanOut(m_timer) ? new CyberBossFollowState(m_boss) : nullptr; }

// The entry stands still, so the machine is put home in one jump here and given the level's speed
// to hold that place.
void CyberBossEntryState::Exit() {
    CyberBoss::ForceMusicLevel(2);
    m_boss->position = m_boss->Home();
    m_boss->velocity = Pace();
}

// Keeping pace.

bool CyberBossFollowState::Enter() {
    m_boss->velocity = Pace();
    m_boss->SetStateAnimated(kCyberFollow);
    return true;
}

void CyberBossFollowState::Update(float dt) { Move(m_boss, dt); }

StateMachineState* CyberBossFollowState::Next() { return m_boss->CheckHitOrFire(); }

// Firing.

bool CyberBossFireState::Enter() {
    m_boss->SetStateAnimated(kCyberFiring);
    // The cue is used up at the start, so finding it set later means a new request.
    m_boss->fireCue = false;
    m_timer.Start(kFireSeconds);
    m_boss->RestartEffect(kCyberShootEffect, Vector4(-0.5f, 1.0f, 0.0f, 0.0f));
    CyberBoss::PlaySoundOnBeat(kFireSound, kFireVolumeKey);
    return true;
}

void CyberBossFireState::Update(float dt) {
    m_timer.Update(dt);
    Move(m_boss, dt);
}

StateMachineState* CyberBossFireState::Next() {
    // A hit cuts the burst short.
    if (StateMachineState* next = m_boss->CheckHitOrFire()) return next;
    return RanOut(m_timer) ? new CyberBossFollowState(m_boss) : nullptr;
}

// Hit.

bool CyberBossHitState::Enter() {
    m_boss->SetStateAnimated(kCyberHit);
    // At a level speed of 10 the machine does 9 for 0.375 s and falls 0.375 behind a runner at
    // level speed. It then does 11, gaining 1 a second, and needs about as long again to get home.
    m_boss->velocity.x = kStaggerSpeed * CyberBoss::LevelSpeed();
    if (m_boss->phase == 2) {
        m_boss->RestartEffect(kCyberHit1Effect, Vector4(2.5f, 6.0f, 0.5f, 0.0f));
    } else {
        m_boss->RestartEffect(kCyberHit2Effect, Vector4(3.0f, 6.0f, 0.5f, 0.0f));
    }
    // Next does not ask CheckHitOrFire in this state, so a signal raised during the stagger is not
    // acted on before the follow state.
    m_boss->struck = false;
    m_timer.Start(kStaggerSeconds);
    CyberBoss::PlaySound(kHitSound + GameRand() % 4, kHitVolumeKey, 1.0f);
    m_boss->RumbleBeats(Tuning::RumbleSmallMagnitude, Tuning::RumbleSmallDuration);
    return true;
}

void CyberBossHitState::Update(float dt) {
    m_timer.Update(dt);
    // The timer is advanced first, so the step on which it runs out already moves at the
    // catching-up speed.
    if (RanOut(m_timer)) m_boss->velocity.x = kCatchUpSpeed * CyberBoss::LevelSpeed();
    Move(m_boss, dt);
}

// The distance from home is negative while the machine is behind. Catching up closes a tenth of
// the level speed's travel each step, far less than the window, so steps of normal length cannot
// carry it across unnoticed. Without a runner there is no home to measure and the state stays.
StateMachineState* CyberBossHitState::Next() {
    BossRunner runner;
    if (!RanOut(m_timer) || !m_boss->GetRunner(&runner)) return nullptr;
    const float fromHome = m_boss->position.x - runner.x - CyberBoss::kHomeDistance;
    return std::fabs(fromHome) < kHomeWindow ? new CyberBossFollowState(m_boss) : nullptr;
}

// Removes the rest the window let through, up to about 0.178, so it does not add up over several
// hits.
void CyberBossHitState::Exit() { m_boss->position = m_boss->Home(); }

// Defeat.

bool CyberBossDefeatState::Enter() {
    m_boss->SetStateAnimated(kCyberDefeated);
    m_boss->StopEffect(kCyberHit1Effect);
    m_boss->StopEffect(kCyberHit2Effect);
    m_boss->RestartEffect(kCyberHit3Effect, Vector4(3.0f, 5.5f, 0.0f, 0.0f));
    m_timer.Start(kSlowDownBeats * CyberBoss::SecondsPerBeat());
    CyberBoss::PlaySound(kDefeatSound, kHitVolumeKey, kDefeatVolumeScale);
    m_boss->FadeTo(0.0f, kDefeatFadeSeconds);
    m_boss->RumbleBeats(Tuning::RumbleBigMagnitude, Tuning::RumbleBigDuration);
    return true;
}

void CyberBossDefeatState::Update(float dt) {
    m_timer.Update(dt);
    // From 1 down to 0 over the slow-down.
    const float f = 1.0f + std::sin(kPi + Progress(m_timer) * kPi / 2.0f);
    // The factor equals 1 - sin(p pi/2): 1 at the start, about 0.29 halfway, 0 at the end. It
    // scales the step and not the velocity, so it is not compounded from one step to the next.
    Move(m_boss, f * dt);
}

// Restart.

bool CyberBossRestartState::Enter() {
    m_boss->velocity = Pace();
    m_boss->SetStateAnimated(kCyberRestart);
    m_boss->FadeTo(kRestartVolume, 0.25f * CyberBoss::SecondsPerBar());
    const float leadIn = kLeadInBeats * CyberBoss::SecondsPerBeat();
    m_leadIn.Start(leadIn);
    // The lead-in is taken off so that both timers together end on the bar line. With 3.5 s to go
    // and 0.5 s beats, the lead-in takes 1 s and the glide 2.5 s.
    const float glide = CyberBossTimeToSecondBar() - leadIn;
    m_glide.Start(glide > 0.0f ? glide : 0.0f);
    m_start = m_boss->position;
    BossRunner runner;
    // A checkpoint at x 100 gives a target of 100 + 32 + 6.5 = 138.5; without a runner or a
    // checkpoint it counts from 0.
    const float checkpoint = m_boss->GetRunner(&runner) && runner.hasCheckpoint ? runner.checkpointX : 0.0f;
    m_target =
        Vector4(checkpoint + kGlideAhead + CyberBoss::kHomeDistance, CyberBoss::kTrackHeight, m_boss->position.z, 0.0f);
    return true;
}

void CyberBossRestartState::Update(float dt) {
    // The step that ends the lead-in still returns, so the glide begins on the next one.
    if (!RanOut(m_leadIn)) {
        m_leadIn.Update(dt);
        return;
    }
    m_glide.Update(dt);
    // Eased at both ends: 0.15 at a quarter of the time, 0.5 at half. The position is worked out
    // from the start point each step, so the velocity set at Enter plays no part.
    const float e = 0.5f + 0.5f * std::sin(Progress(m_glide) * kPi - kPi / 2.0f);
    Vector4& p = m_boss->position;
    p.x = m_start.x + (m_target.x - m_start.x) * e;
    p.y = m_start.y + (m_target.y - m_start.y) * e;
    p.z = m_start.z + (m_target.z - m_start.z) * e;
    p.w = 0.0f;
}

// The glide is not waited for: the state ends as soon as the runner is no longer hit, wherever the
// machine is by then.
StateMachineState* CyberBossRestartState::Next() {
    BossRunner runner;
    if (m_boss->GetRunner(&runner) && runner.hit) return nullptr;
    if (m_boss->HasCheckpoint()) return new CyberBossReturnState(m_boss);
    return new CyberBossEntryState(m_boss);
}

// Return.

bool CyberBossReturnState::Enter() {
    const float bar = CyberBoss::SecondsPerBar();
    m_boss->SetStateAnimated(kCyberRestart);
    m_boss->FadeTo(1.0f, 2.0f * bar);
    BossRunner runner;
    // Without a runner kEntryX is taken off here and added back below, so x stays as it was.
    const float runnerX = m_boss->GetRunner(&runner) ? runner.x : m_boss->position.x - CyberBoss::kEntryX;
    m_boss->position = Vector4(runnerX + CyberBoss::kEntryX, CyberBoss::kTrackHeight, 0.0f, 0.0f);
    m_boss->velocity = Vector4();
    m_timer.Start(kReturnBars * bar);
    return true;
}

void CyberBossReturnState::Update(float dt) { m_timer.Update(dt); }

StateMachineState* CyberBossReturnState::Next() { return RanOut(m_timer) ? new CyberBossFollowState(m_boss) : nullptr; }

void CyberBossReturnState::Exit() {
    m_boss->position = m_boss->Home();
    m_boss->velocity = Pace();
}
