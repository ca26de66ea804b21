/*
 * Moves the boss's body through its fight, one state at a time. A state stores its start values
 * and starts its timers in Enter, works out position and rotation from their progress in Update,
 * and returns a new state from Next when it is done. The entrance leads through the rise to
 * swimming, which hands over to dips, surfacings and the rail; a strike there leads to the hit and
 * back to swimming, or to the defeat. States share only the boss's public fields, so a request
 * must be cleared by the state or call that uses it, or it would be acted on again.
 */
#include "game/bosses/WatersBossStates.h"

#include <algorithm>
#include <cmath>

#include "game/bosses/BossServices.h"
#include "game/bosses/WatersBoss.h"
#include "game/bosses/WatersBossMotion.h"
#include "game/levels/GameRandom.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"

namespace {

constexpr float kIntroBehind = 28.0f;
constexpr float kIntroAbove = 14.0f;
constexpr float kGlideAbove = 2.5f;
constexpr float kIntroBars = 7.0f;
constexpr float kGlideBars = 5.0f;
constexpr float kBarrelY = -12.0f;
// World x, not distances from the runner: the entrance compares the body's own x with fixed places
// along the same stretch.
const float kBarrelX[3] = {-28.0f, -20.0f, -16.0f};
// One step's travel of the body past a barrel.
constexpr float kStepWindow = 0.1777778f;
constexpr float kRiseAbove = 1.0f;
constexpr float kRiseNear = 5.0f;
constexpr float kClimbBars = 1.9f;
constexpr float kSettleBars = 1.1f;
constexpr int kRunnerRailMoveState = 6;
constexpr float kRiseSoundDelay = 0.06666667f;
constexpr int kRiseVolumeKey = 201;
constexpr float kDipSeconds = 0.36666667f;
constexpr float kTrailBelow = 0.25f;
constexpr float kTrailAhead = 6.0f;
constexpr float kKnockSeconds = 0.2f;
constexpr float kBackSeconds = 1.3f;
constexpr float kKnockDepth = 7.5f;
constexpr float kKnockDrop = 0.5f;
constexpr float kKnockTurn = 36.0f;
constexpr int kHitSound = 224;
constexpr int kDefeatSound = 223;
constexpr int kHitVolumeKey = 206;
constexpr float kDefeatVolumeScale = 1.15f;
constexpr float kArcMidY = -8.0f;
constexpr float kArcMidZ = 16.0f;
constexpr float kArcEndZ = 32.0f;
// Sinking starts this far above the drop height, at -14, and its strength is measured over
// kSinkDepth: 1/3 at -14, 2/3 at -15 and 1 at -16.
constexpr float kSinkBand = 2.0f;
constexpr float kSinkDepth = 3.0f;
constexpr float kDefeatSpin = -240.0f;
constexpr float kReturnSeconds = 0.375f;
constexpr float kReturnLeap = 16.0f;
constexpr float kRegroupHeight = 1.0f;
constexpr float kRegroupBars = 1.5f;

// A timer with no length counts as finished, so a blend over zero seconds lands on its target.
float Progress(const CountdownTimer& timer) { return timer.GetDuration() > 0.0f ? timer.GetProgress() : 1.0f; }

bool RanOut(const CountdownTimer& timer) { return timer.GetRemaining() <= 0.0f; }

Vector4 Run() { return Vector4(WatersBoss::RunSpeed(), 0.0f, 0.0f, 0.0f); }

// The tuning value is a length in beats: one beat at 120 beats a minute gives 0.5 s.
float RumbleSeconds() { return 60.0f * Tuning::RumbleSmallDuration / Tuning::TimingLevelBpm; }

// The same rotation with the other sign; the blends do not pick the shorter arc, so this is how a
// state chooses which way the body turns.
Quaternion Negated(const Quaternion& q) { return Quaternion(-q.x, -q.y, -q.z, -q.w); }

Quaternion Tilted(float turnY, float tiltZDegrees) {
    return WatersProduct(WatersRotationY(turnY), WatersRotationZ(WatersDegrees(tiltZDegrees)));
}

void MoveBy(Vector4& p, const Vector4& v, float dt) {
    p.x += v.x * dt;
    p.y += v.y * dt;
    p.z += v.z * dt;
    p.w = 0.0f;
}

void SpawnOneShot(WatersBoss* boss, int slot, const char* name, const Vector4& at) {
    GetBossServices().SpawnEffect(slot, boss->GetEffectsResource(), name, at);
}

// What follows a dip or a surfacing once it is done.
StateMachineState* NextOrSwim(WatersBoss* boss) {
    // Asking uses up a dip request, so this is called only once the timer has run out; an earlier
    // call would lose the dip.
    StateMachineState* next = boss->ChooseNextAction();
    return next != nullptr ? next : new WatersCruiseState(boss);
}

}  // namespace

// Entrance.

bool WatersIntroState::Enter() {
    m_boss->SetStateAnimated(kWatersEntrance);
    BossRunner runner;
    if (m_boss->GetRunner(&runner))
        m_boss->position = Vector4(runner.x - kIntroBehind, runner.y + kIntroAbove, 0.0f, 0.0f);
    m_boss->rotation = Tilted(0.0f, -7.5f);
    m_boss->velocity = Run();
    const float bar = WatersBoss::SecondsPerBar();
    m_glide.Start(kGlideBars * bar);
    // Longer than the glide by two bars, in which the body keeps its place 12 behind and 2.5 above
    // the runner.
    m_total.Start(kIntroBars * bar);
    m_boss->GetLoop().FadeTo(0.5f, kGlideBars * bar);
    int player = m_boss->GetRunnerIndex();
    // A filled first slot means the barrels were already made, so entering again does not add a
    // second set.
    if (m_boss->introBarrels[0] == nullptr && player >= 0) {
        for (float x : kBarrelX) GetBossServices().SpawnBeat(player, "Boss2IntroBarrel", x, kBarrelY, 1);
    }
    return true;
}

void WatersIntroState::Update(float dt) {
    m_total.Update(dt);
    m_glide.Update(dt);
    const float p = Progress(m_glide);
    BossRunner runner;
    if (m_boss->GetRunner(&runner)) {
        const float behind = kIntroBehind * (1.0f - p) + WatersBoss::kBehind * p;
        m_boss->position = Vector4(runner.x - behind, runner.y + kGlideAbove + kIntroAbove * (1.0f - p), 0.0f, 0.0f);
    }
    // The divisor is blended, not the angle: the tilt goes from -7.5 degrees through -6 halfway to
    // -5, where the rise takes over.
    m_boss->rotation =
        WatersProduct(WatersRotationY(0.0f), WatersRotationZ(-kWatersPi / (24.0f * (1.0f - p) + 36.0f * p)));

    // The body throws as it passes a barrel.
    const float x = m_boss->position.x;
    auto near = [x](float at) { return std::fabs(x - at) < kStepWindow; };
    // The animation changes at fixed world places, so it depends on where the body is and not on
    // the timers. Between these places the last set stays on.
    if (near(-28.0f)) {
        m_boss->SetStateAnimated(kWatersDip);
    } else if (near(-24.0f)) {
        m_boss->SetStateAnimated(kWatersSwimming);
    } else if (near(-20.0f)) {
        m_boss->SetStateAnimated(kWatersDip);
    } else if (near(-16.0f)) {
        // The dip set is already on since -20 and a set is played only when it changes, so a
        // switch to swimming comes first to start it again.
        m_boss->SetStateAnimated(kWatersSwimming);
        m_boss->SetStateAnimated(kWatersDip);
    } else if (x > -WatersBoss::kBehind) {
        m_boss->SetStateAnimated(kWatersSwimming);
        // Only the id goes back to the entrance; without a new selection the swimming set stays on
        // the body.
        m_boss->SetStateId(kWatersEntrance);
    }
}

StateMachineState* WatersIntroState::Next() { return RanOut(m_total) ? new WatersRiseState(m_boss) : nullptr; }

void WatersIntroState::Exit() {
    BossRunner runner;
    if (m_boss->GetRunner(&runner))
        m_boss->position = Vector4(runner.x - WatersBoss::kBehind, WatersBoss::kSurfaceHeight, 0.0f, 0.0f);
    m_boss->velocity = Run();
}

// Rise.

bool WatersRiseState::Enter() {
    m_boss->SetStateAnimated(kWatersSwimming);
    BossRunner runner;
    bool present = m_boss->GetRunner(&runner);
    // Without a runner this makes m_fromY the body's present height.
    const float runnerY = present ? runner.y : m_boss->position.y - kGlideAbove;
    if (present) m_boss->position = Vector4(runner.x - WatersBoss::kBehind, runnerY + kGlideAbove, 0.0f, 0.0f);
    m_boss->rotation = Tilted(0.0f, -5.0f);
    // Both heights are fixed here, so a jump of the runner during the rise moves the body's goal
    // in x but not in height.
    m_fromY = runnerY + kGlideAbove;
    m_toY = runnerY + kRiseAbove;
    const float bar = WatersBoss::SecondsPerBar();
    m_climb.Start(kClimbBars * bar);
    m_settle.Start(kSettleBars * bar);
    m_boss->GetLoop().FadeTo(1.0f, 2.0f * bar);
    return true;
}

void WatersRiseState::Update(float dt) {
    BossRunner runner;
    const bool present = m_boss->GetRunner(&runner);
    Vector4& body = m_boss->position;
    // The settling timer is stepped only after the climb has run out, so the two parts follow each
    // other and take 3 bars together, though both timers start in Enter.
    if (!RanOut(m_climb)) {
        m_climb.Update(dt);
        const float p = Progress(m_climb);
        if (present) {
            body.x = runner.x - WatersBoss::kBehind * (1.0f - p) - kRiseNear * p;
            body.y = m_fromY * (1.0f - p) + m_toY * p;
        }
        m_boss->rotation =
            WatersProduct(WatersRotationY(0.0f), WatersRotationZ(kWatersPi / (-36.0f * (1.0f - p) - 18.0f * p)));
    } else {
        m_settle.Update(dt);
        // The settling carries the body past the runner, from 5 behind to 14 ahead: halfway it is
        // 4.5 ahead and 3 deep.
        const float e = WatersEase(Progress(m_settle));
        if (present) {
            body.x = runner.x - kRiseNear * (1.0f - e) + WatersBoss::kAhead * e;
            body.y = m_toY * (1.0f - e) + WatersBoss::kSurfaceHeight * e;
            body.z = WatersBoss::kDepth * e;
        }
        // Starts at the -10 degrees the climb ends with. The sign of the swim pose makes the body
        // turn about 203 degrees here, not 157 the other way.
        m_boss->rotation = WatersBlend(Tilted(0.0f, -10.0f), WatersSwimPose(), e);
    }

    // The runner takes the rail beside it: once.
    if (!m_eventDone && present && runner.moveState == kRunnerRailMoveState) {
        m_eventDone = true;
        if (SoundManager* manager = GetSoundManager()) {
            const float volume = manager->GetLevelVolume(kRiseVolumeKey);
            manager->PlayDelayed(kRiseSoundDelay, SoundIdToEvent(45), volume);
            manager->PlayDelayed(kRiseSoundDelay, SoundIdToEvent(39 + GameRand() % 4), volume);
        }
        SpawnOneShot(m_boss, kWatersTrailEffect, "BossRail",
                     Vector4(body.x + kTrailAhead, body.y - kTrailBelow, 0.0f, 0.0f));
        m_boss->GetLoop().FadeTo(0.5f, WatersBoss::SecondsPerBar());
    }
}

StateMachineState* WatersRiseState::Next() {
    return RanOut(m_climb) && RanOut(m_settle) ? new WatersCruiseState(m_boss) : nullptr;
}

void WatersRiseState::Exit() {
    // After a strike the music level belongs to the number of strikes, so it is set only while
    // none has been taken.
    if (m_boss->phase == WatersBoss::kFullPhase) WatersBoss::ForceMusicLevel(2);
}

// Swimming.

bool WatersCruiseState::Enter() {
    m_boss->velocity = Run();
    m_boss->SetStateAnimated(kWatersSwimming);
    return true;
}

// Swimming does not look at the runner; the body keeps its distance only because its velocity
// equals the run speed. States that end in swimming must therefore leave it at the right place and
// rotation.
void WatersCruiseState::Update(float dt) { MoveBy(m_boss->position, m_boss->velocity, dt); }

StateMachineState* WatersCruiseState::Next() { return m_boss->ChooseNextAction(); }

// Dip.

bool WatersDipState::Enter() {
    // A dip straight out of a surfacing keeps the surfacing id and animation for its whole length.
    m_boss->SetStateAnimated(m_boss->GetStateId() == kWatersSurfacing ? kWatersSurfacing : kWatersDip);
    // Set before the body gets there, because the thrown beats take their launch height from it: a
    // deep dip to -13.5 launches them from -10.
    m_boss->launchHeight = m_target;
    m_timer.Start(kDipSeconds);
    return true;
}

void WatersDipState::Update(float dt) {
    m_timer.Update(dt);
    const float e = WatersEase(Progress(m_timer));
    Vector4& body = m_boss->position;
    body.x += m_boss->velocity.x * dt;
    body.z += m_boss->velocity.z * dt;
    // The height comes from the timer alone, while x and z go on with the velocity. From -11 to
    // -13.5 the body is at -12.25 halfway.
    body.y = m_start * (1.0f - e) + m_target * e;
    body.w = 0.0f;
}

StateMachineState* WatersDipState::Next() { return RanOut(m_timer) ? NextOrSwim(m_boss) : nullptr; }

// Surfacing.

bool WatersSurfaceState::Enter() {
    // Choosing the next action uses up a dip request but not this one, so it is cleared here; left
    // set, it would call for another surfacing later.
    m_boss->surfaceRequested = false;
    // The step through swimming changes the set, so the surfacing animation starts afresh even if
    // a dip had kept it on.
    m_boss->SetStateAnimated(kWatersSwimming);
    m_boss->SetStateAnimated(kWatersSurfacing);
    m_timer.Start(WatersBoss::SecondsPerBeat());
    return true;
}

void WatersSurfaceState::Update(float dt) {
    m_timer.Update(dt);
    const float e = WatersEase(Progress(m_timer));
    Vector4& body = m_boss->position;
    body.x += m_boss->velocity.x * dt;
    body.z += m_boss->velocity.z * dt;
    body.y = m_start * (1.0f - e) + WatersBoss::kSurfaceHeight * e;
    body.w = 0.0f;
}

StateMachineState* WatersSurfaceState::Next() { return RanOut(m_timer) ? NextOrSwim(m_boss) : nullptr; }

// Rail.

bool WatersRailState::Enter() {
    m_boss->SetStateAnimated(kWatersRail);
    const float beat = WatersBoss::SecondsPerBeat();
    m_approach.Start(0.5f * beat);
    m_run.Start(2.0f * beat);
    m_boss->GetLoop().FadeTo(1.0f, WatersBoss::SecondsPerBar());
    m_fromY = m_boss->position.y;
    m_steps = 0;
    return true;
}

void WatersRailState::Update(float dt) {
    Vector4& body = m_boss->position;
    // Moves first with the velocity of the step before; the approach then overwrites the height
    // and the run overwrites the depth.
    MoveBy(body, m_boss->velocity, dt);
    const Quaternion turn = WatersRotationY(kWatersPi);
    const Quaternion level = WatersRotationZ(WatersDegrees(5.0f));
    const Quaternion dived = WatersRotationZ(WatersDegrees(-7.5f));
    if (!RanOut(m_approach)) {
        m_approach.Update(dt);
        const float e = WatersEase(Progress(m_approach));
        body.y = m_fromY * (1.0f - e) + WatersBoss::kRailHeight * e;
        m_boss->rotation = WatersProduct(turn, WatersBlend(level, dived, e));
    } else if (m_boss->railRequest == 2) {
        m_run.Update(dt);
        const float p = Progress(m_run);
        m_boss->velocity = m_boss->railVector;
        // Depth follows the run's progress, from 0 to 6 in two beats, whatever z the velocity has.
        body.z = WatersBoss::kDepth * p;
        m_boss->rotation = WatersProduct(turn, dived);
        // One trail effect every fourth step, so their spacing depends on the step rate. At 3 deep
        // it lies about 3.35 behind the body; past 4.5, the last quarter of the run, it is at the
        // body's own x.
        if (m_steps % 4 == 0) {
            SpawnOneShot(m_boss, kWatersTrailEffect, "BossRail",
                         Vector4(WatersRailTrailX(body.x, body.z), body.y - kTrailBelow, 0.0f, 0.0f));
        }
    }
    ++m_steps;
}

StateMachineState* WatersRailState::Next() {
    if (!m_boss->struck) return nullptr;
    // Each call takes a strike off while struck is set, and the hit state clears it only on
    // entering. The state returned here must be entered before Next is called again.
    --m_boss->phase;
    // Going from 4 to 3 sets music level 3 and from 3 to 2 sets level 4; from 2 to 1 the music
    // stays as it is, and 0 ends the fight.
    switch (m_boss->phase) {
        case 3:
            WatersBoss::ForceMusicLevel(3);
            break;
        case 2:
            WatersBoss::ForceMusicLevel(4);
            break;
        case 0:
            WatersBoss::ForceMusicLevel(5);
            return new WatersDefeatState(m_boss);
        default:
            break;
    }
    return new WatersHitState(m_boss);
}

void WatersRailState::Exit() {
    // Cleared so that the next rail waits for its own beat; a request left at 2 would start the
    // run right after the approach, along a zero vector.
    m_boss->railRequest = 0;
    m_boss->railVector = Vector4();
    m_boss->GetEffect(kWatersRailEffect).Stop();
}

// Hit.

bool WatersHitState::Enter() {
    // Without this the next rail would count the same strike again at once.
    m_boss->struck = false;
    m_boss->SetStateAnimated(kWatersHit);
    m_knock.Start(kKnockSeconds);
    m_back.Start(kBackSeconds);
    m_boss->kickOffset = Vector4(-1.0f, 1.0f, 0.0f, 0.0f);
    m_boss->GetEffect(kWatersKickEffect).Reset();
    if (SoundManager* manager = GetSoundManager())
        manager->PlayOnHalfBeat(SoundIdToEvent(kHitSound), manager->GetLevelVolume(kHitVolumeKey));
    m_boss->RumbleFor(Tuning::RumbleSmallMagnitude, RumbleSeconds());
    m_boss->GetLoop().FadeTo(0.5f, WatersBoss::SecondsPerBar());
    m_fromY = m_boss->position.y;
    m_lowY = m_fromY - kKnockDrop;
    m_fromZ = m_boss->position.z;
    m_boss->rotation = Tilted(kWatersPi, 5.0f);
    return true;
}

void WatersHitState::Update(float dt) {
    Vector4& body = m_boss->position;
    const Quaternion tilt = WatersRotationZ(WatersDegrees(5.0f));
    const Quaternion knocked = WatersRotationY(WatersDegrees(kKnockTurn));
    if (!RanOut(m_knock)) {
        m_knock.Update(dt);
        // A quarter sine: fastest at the blow and at rest at the end, with about 71 percent of the
        // way done at half time.
        const float s = std::sin(Progress(m_knock) * kWatersPi / 2.0f);
        body.y = m_fromY * (1.0f - s) + m_lowY * s;
        body.z = m_fromZ * (1.0f - s) + kKnockDepth * s;
        m_boss->rotation = WatersProduct(WatersBlend(WatersRotationY(kWatersPi), knocked, s), tilt);
    } else {
        m_back.Update(dt);
        const float e = WatersEase(Progress(m_back));
        body.y = m_lowY * (1.0f - e) + WatersBoss::kSurfaceHeight * e;
        body.z = kKnockDepth * (1.0f - e) + WatersBoss::kDepth * e;
        const Quaternion home =
            WatersProduct(WatersRotationY(WatersSwimAngle() + kWatersPi), WatersRotationY(kWatersPi));
        // Blends from the negated knocked pose. The home pose has the opposite sign too, so the
        // body turns about 121 degrees back from 36 to 157; with a plus it would go some 239 the
        // other way.
        Quaternion q(e * home.x - (1.0f - e) * knocked.x, e * home.y - (1.0f - e) * knocked.y,
                     e * home.z - (1.0f - e) * knocked.z, e * home.w - (1.0f - e) * knocked.w);
        q.Normalize();
        m_boss->rotation = WatersProduct(q, tilt);
    }
    BossRunner runner;
    if (m_boss->GetRunner(&runner)) {
        // One ease over both timers, 1.5 s in all, takes x from the runner to 14 ahead, so the
        // change from knock to return does not show in x. The limit of 1 matters because the ease
        // falls again past its end.
        const float elapsed = (kKnockSeconds - m_knock.GetRemaining()) + (kBackSeconds - m_back.GetRemaining());
        body.x = runner.x + WatersBoss::kAhead * WatersEase(std::min(elapsed / (kKnockSeconds + kBackSeconds), 1.0f));
    }
    body.w = 0.0f;
}

StateMachineState* WatersHitState::Next() {
    return RanOut(m_knock) && RanOut(m_back) ? new WatersCruiseState(m_boss) : nullptr;
}

void WatersHitState::Exit() {
    BossRunner runner;
    // Puts the body exactly on its place, since swimming corrects nothing afterwards.
    if (m_boss->GetRunner(&runner))
        m_boss->position = Vector4(runner.x + WatersBoss::kAhead, WatersBoss::kSurfaceHeight, WatersBoss::kDepth, 0.0f);
    m_boss->rotation = WatersSwimPose();
    m_boss->velocity = Run();
}

// Defeat.

bool WatersDefeatState::Enter() {
    m_boss->SetStateAnimated(kWatersDefeated);
    const float bar = WatersBoss::SecondsPerBar();
    m_timer.Start(bar);
    m_boss->GetLoop().FadeTo(0.0f, 3.0f * bar);
    if (SoundManager* manager = GetSoundManager())
        manager->PlayOnHalfBeat(SoundIdToEvent(kDefeatSound),
                                kDefeatVolumeScale * manager->GetLevelVolume(kHitVolumeKey));
    m_boss->RumbleFor(Tuning::RumbleBigMagnitude, RumbleSeconds());
    const Vector4& p0 = m_boss->position;
    const float run = bar * WatersBoss::RunSpeed();
    m_arc[0] = Vector4(p0.x, p0.y, p0.z, 0.0f);
    // The middle point only pulls the arc up and outwards; the body does not pass through it. Over
    // the bar the arc covers as much x as the runner does at run speed.
    m_arc[1] = Vector4(p0.x + 0.5f * run, kArcMidY, kArcMidZ, 0.0f);
    m_arc[2] = Vector4(p0.x + run, WatersBoss::kDropHeight, kArcEndZ, 0.0f);
    m_stored = m_arc[0];
    m_from = m_boss->rotation;
    // The flipped sign makes the blend turn 120 degrees forwards instead of 240 backwards; both
    // end in the same pose.
    m_to = WatersProduct(Negated(m_from), WatersRotationZ(WatersDegrees(kDefeatSpin)));
    m_drift = 0.0f;
    m_steps = 0;
    return true;
}

void WatersDefeatState::Update(float dt) {
    m_timer.Update(dt);
    const float p = Progress(m_timer);
    Vector4& body = m_boss->position;
    const Vector4 arc = WatersArcPoint(m_arc[0], m_arc[1], m_arc[2], p);
    float sink = 0.0f;
    // Reads the height left by the step before, so the sinking follows the arc by one step. The
    // first half of the arc is left out, so a low start does not count as sinking.
    if (p > 0.5f && body.y < WatersBoss::kDropHeight + kSinkBand)
        sink = std::min(1.0f - (body.y - WatersBoss::kDropHeight) / kSinkDepth, 1.0f);
    if (sink < 1.0f) {
        body = arc;
        // Kept without the drift, as the place the body stays at once it is fully sunk.
        m_stored = arc;
        m_steps = 0;
    } else {
        body = m_stored;
    }
    // A running total. The body was just set from the arc or the stored point, so adding the whole
    // drift each step does not pile up. Fully sunk it grows at 4 times the run speed, at the start
    // of the sinking at 4/9 of it.
    m_drift += 4.0f * sink * sink * WatersBoss::RunSpeed() * dt;
    body.x += m_drift;
    // The count is held at 0 during the arc, so splashes begin on the first fully sunk step and
    // then come every fourth.
    if (m_steps % 4 == 1)
        SpawnOneShot(m_boss, kWatersSplashEffect, "waterSplash",
                     Vector4(body.x, WatersBoss::kDropHeight, body.z, 0.0f));
    m_boss->rotation = WatersBlend(m_from, m_to, p);
    ++m_steps;
}

// Return.

bool WatersReturnState::Enter() {
    m_boss->SetStateAnimated(kWatersSwimming);
    m_timer.Start(kReturnSeconds);
    m_fromY = m_boss->position.y;
    BossRunner runner;
    // The distance at the start, shrunk to 0 over the leap, so the body ends above the runner even
    // as the runner moves.
    m_ahead = m_boss->GetRunner(&runner) ? m_boss->position.x - runner.x : 0.0f;
    m_from = m_boss->rotation;
    return true;
}

void WatersReturnState::Update(float dt) {
    m_timer.Update(dt);
    const float p = Progress(m_timer);
    BossRunner runner;
    if (m_boss->GetRunner(&runner))
        m_boss->position =
            Vector4(runner.x + (1.0f - p) * m_ahead, m_fromY + kReturnLeap * p, WatersBoss::kDepth * (1.0f - p), 0.0f);
    // The turn takes the first quarter of the leap, hence the 4: at p = 0.125 it is half done.
    if (p < 0.25f) m_boss->rotation = WatersBlend(m_from, Tilted(kWatersPi, -7.5f), 4.0f * p);
}

StateMachineState* WatersReturnState::Next() {
    BossRunner runner;
    // The runner decides, not the timer: the state ends once there is a runner that is not hit,
    // even in mid-leap, and otherwise waits. The next state sets its own start place.
    if (!m_boss->GetRunner(&runner) || runner.hit) return nullptr;
    if (m_boss->HasCheckpoint()) return new WatersRegroupState(m_boss);
    return new WatersRiseState(m_boss);
}

// Regroup.

bool WatersRegroupState::Enter() {
    BossRunner runner;
    if (m_boss->GetRunner(&runner)) m_boss->position = Vector4(runner.x, kRegroupHeight, 0.0f, 0.0f);
    m_boss->rotation = Tilted(kWatersPi, 5.0f);
    m_boss->velocity = Run();
    const float bar = WatersBoss::SecondsPerBar();
    m_timer.Start(kRegroupBars * bar);
    m_boss->GetLoop().FadeTo(0.5f, 2.0f * bar);
    return true;
}

void WatersRegroupState::Update(float dt) {
    m_timer.Update(dt);
    const float e = WatersEase(Progress(m_timer));
    BossRunner runner;
    if (m_boss->GetRunner(&runner)) {
        // The drop is 12 units: the height goes from 1 through -5 halfway to -11.
        const float above = kRegroupHeight - WatersBoss::kSurfaceHeight;
        m_boss->position = Vector4(runner.x + WatersBoss::kAhead * e, above * (1.0f - e) + WatersBoss::kSurfaceHeight,
                                   WatersBoss::kDepth * e, 0.0f);
    }
    const Quaternion turn = WatersRotationY(kWatersPi);
    // Negated so that the body turns only about 23 degrees, from 180 to 157; with the sign left as
    // it was, the blend would take it nearly all the way round.
    const Quaternion home = Negated(WatersProduct(turn, WatersRotationY(WatersSwimAngle() + kWatersPi)));
    m_boss->rotation = WatersProduct(WatersBlend(turn, home, e), WatersRotationZ(WatersDegrees(5.0f)));
}

StateMachineState* WatersRegroupState::Next() { return RanOut(m_timer) ? new WatersCruiseState(m_boss) : nullptr; }

void WatersRegroupState::Exit() { m_boss->velocity = Run(); }
