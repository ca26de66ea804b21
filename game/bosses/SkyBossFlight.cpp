// The Sky boss's scripted flights: the entrance, the swoop after a restart
// and the fall at the defeat.
#include <cmath>

#include "engine/math/Matrix4.h"
#include "engine/math/Vector3Ops.h"
#include "game/bosses/SkyBossStates.h"
#include "game/levels/GameRandom.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegree = kPi / 180.0f;
constexpr float kSin60 = 0.8660254f;

// Update moves through these points at one per bar. At 160 BPM the 360 flying steps of a 450-step
// entrance end on point 4. A slower level gets further: at 120 BPM five bars last 10 s, the still
// part keeps its 1.5 s, and the remaining 8.5 s cover 4.25 bars, so the last segment is needed.
const Vector4 kPathPoints[] = {
    {112.0f, 32.0f, 112.0f, 0.0f}, {48.0f, 32.0f, 112.0f, 0.0f}, {-16.0f, 24.0f, 112.0f, 0.0f},
    {-32.0f, 20.0f, 72.0f, 0.0f},  {-48.0f, 12.0f, 32.0f, 0.0f}, {-8.0f, 4.0f, -16.0f, 0.0f},
};
// One up direction for each path point, all of unit length. Blends between them are not, so Update
// normalizes what it reads.
const Vector4 kUpPoints[] = {
    {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, kSin60, -0.5f, 0.0f}, {0.5f, kSin60, 0.0f, 0.0f},
    {0.0f, 1.0f, 0.0f, 0.0f}, {0.5f, kSin60, 0.0f, 0.0f},  {-kSin60, 0.5f, 0.0f, 0.0f},
};

constexpr int kEntranceBars = 5;
// The body keeps still for the first 1.5 s.
constexpr int kEntranceStillSteps = 90;
struct EntranceEvent {
    int step;
    float fadeTo;  // negative: the entrance sound instead
    float seconds;
};
// Past 5 bars at 160 BPM (450 steps) the last two are never reached; a
// slower level plays them.
const EntranceEvent kEntranceEvents[] = {
    {0, 0.2f, 1.5f},
    {270, 1.0f, 3.0f},
    {450, 0.2f, 1.5f},
    {495, -1.0f, 0.0f},
};
// The same 21 units as kApproachStart of the approach state, which places the body again as it
// enters.
constexpr float kEntranceBehind = 21.0f;

constexpr float kAwayAhead = 64.0f;
constexpr float kAwayBehind = 164.0f;

constexpr float kGroundHeight = 4.0f;
// Every landing restarts at this speed, so the bounces do not die down: each rises about 12 x 12 /
// (2 x 85.33) = 0.84 units.
constexpr float kBounceSpeed = 12.0f;
constexpr float kFallAcceleration = 85.33f;
constexpr float kCrashDistance = 12.0f;
constexpr float kPlaneLeavesAfter = 3.0f;

void CopyBodyToPlane(SkyBoss* boss) {
    boss->planePosition = boss->position;
    boss->planeRotation = boss->rotation;
}

}  // namespace

// Entrance.

SkyIntroState::SkyIntroState(SkyBoss* boss) : SkyBossState(boss) {
    // The 6 must match the length of both tables. Each point gets its own tangent entry, and
    // ComputeTangents runs only once all the points are in.
    for (int i = 0; i < 6; ++i) {
        m_path.points.Append(kPathPoints[i]);
        m_path.tangents.Append(Vector4(1.0f, 0.0f, 0.0f, 0.0f));
        m_up.points.Append(kUpPoints[i]);
        m_up.tangents.Append(Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    }
    m_path.ComputeTangents();
    m_up.ComputeTangents();
}

bool SkyIntroState::Enter() {
    Become(kSkyEntrance);
    // The length is fixed by the tempo at entry, while Update reads the bar length again on every
    // flying step.
    m_countdown.Start(kEntranceBars * SkyBossSecondsPerBar());
    m_steps = 0;
    m_boss->GetEffect(kSkyTrailEffect).Stop();
    m_boss->SetRunnerModeLevel(1);
    return true;
}

void SkyIntroState::Update(float dt) {
    // The five bars count from the first step, so the flight itself takes
    // four of them: the path from point 0 to point 4.
    m_countdown.Update(dt);
    if (m_steps >= kEntranceStillSteps) {
        float bar = SkyBossSecondsPerBar();
        // At 160 BPM a step of 1/60 s adds 1/90, so 90 steps lead from one point to the next.
        m_t += dt / bar;
        Vector4& body = m_boss->position;
        body = m_path.Evaluate(m_t);
        // The body faces where the next step will take it, which is why the position is written
        // before the difference is taken. With dt 0 both samples would coincide and give no
        // direction, so this fixed heading stands in; it also serves once the countdown has run
        // out.
        Vector4 forward(-1.0f, 0.0f, 0.0f, 0.0f);
        if (dt > 0.0f && m_countdown.GetRemaining() > 0.0f)
            forward = NormalizeOrZero3(Sub3(m_path.Evaluate(m_t + dt / bar), body));
        Vector4 up = NormalizeOrZero3(m_up.Evaluate(m_t));
        m_boss->rotation = SkyBossRotationFromFrame(forward, up);
        CopyBodyToPlane(m_boss);
    }
    for (const EntranceEvent& e : kEntranceEvents) {
        // Steps are matched exactly, so each event fires once. The counter goes up after this
        // loop, which lets the event at step 0 fire on the first update.
        if (e.step != m_steps) continue;
        if (e.fadeTo >= 0.0f)
            m_boss->GetLoop().FadeTo(e.fadeTo, e.seconds);
        else
            m_boss->PlaySoundAt(SkyBoss::kEntranceSound, SkyBoss::kEntranceVolumeKey, 1.0f);
    }
    ++m_steps;
}

StateMachineState* SkyIntroState::Next() {
    return m_countdown.GetRemaining() <= 0.0f ? new SkyApproachState(m_boss) : nullptr;
}

void SkyIntroState::Exit() {
    BossRunner runner;
    // Without a runner the body stays where the path left it, but the speed, rotations and music
    // level below are still set.
    if (FindRunner(&runner)) m_boss->position = Vector4(runner.x - kEntranceBehind, runner.y + 0.1f, 0.0f, 0.0f);
    m_boss->velocity = Vector4(SkyBoss::RunSpeed(), 0.0f, 0.0f, 0.0f);
    m_boss->rotation = Quaternion();
    m_boss->planePosition = m_boss->position;
    m_boss->planeRotation = Quaternion();
    m_boss->SetMusicLevel(SkyBoss::MusicLevelOf(SkyBoss::kFullPhase));
}

// Return after a restart.

bool SkyReturnState::Enter() {
    Become(kSkyTrailing);
    m_boss->GetLoop().FadeTo(0.2f, 0.375f);
    float beat = SkyBossSecondsPerBeat();
    float bar = SkyBossSecondsPerBar();
    // To the next bar line, then a bar, less the beat of the first swoop,
    // and never shorter than a bar.
    float toBar = bar;
    // The last bar time plus one bar is the next bar line; taking off the elapsed time leaves the
    // wait until then. Without a clock a whole bar is assumed.
    if (const BeatClock* clock = GetGameBeatClock())
        toBar = static_cast<float>(bar + clock->GetLastBarTime() - clock->GetElapsedTime());
    float away = toBar + bar - beat;
    if (away < bar) away += bar;
    // Both timers start here, but Update leaves m_away alone until m_beat has run out.
    m_beat.Start(beat);
    m_away.Start(away);
    BossRunner runner;
    m_distance = FindRunner(&runner) ? runner.x - m_boss->position.x : 0.0f;
    return true;
}

void SkyReturnState::Update(float dt) {
    BossRunner runner;
    bool found = FindRunner(&runner);
    if (m_beat.GetRemaining() > 0.0f) {
        m_beat.Update(dt);
        float p = m_beat.GetProgress();
        // Progress 0 gives the x the body had on entry and progress 1 gives 18 units ahead of the
        // runner. From 14 units behind, it draws level at p = 14 / 32, about 0.44.
        if (found) m_boss->position = Vector4(runner.x - (1.0f - p) * m_distance + 18.0f * p, runner.y, 8.0f * p, 0.0f);
        // A roll of up to 30 degrees as it passes.
        m_boss->rotation = SkyBossRotationFromFrame(Vector4(1.0f, 0.0f, 0.0f, 0.0f),
                                                    Vector4(0.0f, (1.0f - p) + kSin60 * p, 0.5f * p, 0.0f));
    } else {
        // The second leg has its own line, 16 up and 96 to the side: from 64 units ahead of the
        // runner through 50 behind at the halfway point to 164 behind.
        m_away.Update(dt);
        float p = m_away.GetProgress();
        if (found)
            m_boss->position =
                Vector4(runner.x + kAwayAhead * (1.0f - p) - kAwayBehind * p, runner.y + 16.0f, 96.0f, 0.0f);
        // The nose points along -x, banked by 60 degrees. The third column is the cross product of
        // the first two, so changing one column means recomputing the others to keep this a
        // rotation.
        Matrix4 m;
        m.SetColumn(0, Vector4(-1.0f, 0.0f, 0.0f, 0.0f));
        m.SetColumn(1, Vector4(0.0f, 0.5f, -kSin60, 0.0f));
        m.SetColumn(2, Vector4(0.0f, -kSin60, -0.5f, 0.0f));
        Quaternion q;
        Quaternion::FromMatrix(q, m);
        q.Normalize();
        m_boss->rotation = q;
    }
    CopyBodyToPlane(m_boss);
}

StateMachineState* SkyReturnState::Next() {
    BossRunner runner;
    // The timers have no say here: a runner who already runs ends the swoop early, and without a
    // runner the state goes on.
    return FindRunner(&runner) && runner.moveState == kSkyRunnerRunning ? new SkyApproachState(m_boss) : nullptr;
}

void SkyReturnState::Exit() {
    m_boss->rotation = Quaternion();
    m_boss->planeRotation = Quaternion();
}

// Defeat.

bool SkyDefeatState::Enter() {
    m_boss->diveRequested = false;
    // The dive leaves this flag set when it hands over, so it is cleared here.
    m_boss->struck = false;
    Become(kSkyDefeated);
    float speed = SkyBoss::RunSpeed();
    m_velocity = Vector4(2.0f * speed, 24.0f, 0.0f, 0.0f);
    m_spin = 0.0f;
    m_landed = false;
    // The turn is worked out now but given to the plane only when it leaves. Its heading is +x
    // under the same turn, so the plane flies the way it points.
    Quaternion::Multiply(m_planeTurn, SkyBossRotationY(-30.0f * kDegree), SkyBossRotationZ(-15.0f * kDegree));
    Vector4 heading;
    m_planeTurn.Rotate(heading, Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    m_planeVelocity = Scale3(heading, 2.0f * speed);
    m_boss->trailOffset = Vector4(-2.0f, 1.5f, 0.0f, 0.0f);
    m_boss->GetEffect(kSkyTrailEffect).Reset();
    m_countdown.Start(kPlaneLeavesAfter);
    m_boss->SetCameraHold(false);
    // The duration is in beats; 60 / BPM turns it into seconds.
    m_boss->Rumble(Tuning::RumbleSmallMagnitude, 60.0f * Tuning::RumbleBigDuration / Tuning::TimingLevelBpm);
    m_boss->PlaySoundAt(SkyBoss::kDefeatSound, SkyBoss::kHitVolumeKey, 0.7f);
    m_boss->GetLoop().FadeTo(0.0f, 3.0f);
    return true;
}

void SkyDefeatState::Update(float dt) {
    Vector4& body = m_boss->position;
    body.x += m_velocity.x * dt;
    body.y += m_velocity.y * dt;
    body.z += m_velocity.z * dt;
    if (body.y < kGroundHeight) {
        body.y = kGroundHeight;
        m_velocity.y = kBounceSpeed;
        BossRunner runner;
        // Only landings at most 12 units ahead of the runner are heard. m_landed is set by these
        // alone, so the rumble comes with the first heard landing, even if an earlier one was too
        // far off.
        if (FindRunner(&runner) && body.x - runner.x <= kCrashDistance) {
            if (!m_landed)
                m_boss->Rumble(Tuning::RumbleSmallMagnitude,
                               60.0f * Tuning::RumbleSmallDuration / Tuning::TimingLevelBpm);
            int32_t crash = SkyBoss::kCrashSound + GameRand() % 4;
            m_boss->PlaySoundAtVolume(crash, SkyBossCrashVolume(body.x - runner.x));
            m_landed = true;
        }
    } else {
        // Gravity is left out on the landing step, so the bounce starts with its full speed.
        m_velocity.y -= kFallAcceleration * dt;
    }
    // The rotation is rebuilt from the angle each step instead of being added to, so no error
    // builds up. The angle grows by a quarter turn per second.
    Quaternion::Multiply(m_boss->rotation, SkyBossRotationY(-15.0f * kDegree), SkyBossRotationZ(-m_spin));
    m_spin += dt * kPi / 2.0f;
    m_countdown.Update(dt);
    // For the first 3 s the plane is not touched and stays where the fight left it, while position
    // moves the falling body alone.
    if (m_countdown.GetRemaining() <= 0.0f) {
        m_boss->planeRotation = m_planeTurn;
        Vector4& plane = m_boss->planePosition;
        plane.x += m_planeVelocity.x * dt;
        plane.y += m_planeVelocity.y * dt;
        plane.z += m_planeVelocity.z * dt;
    }
}
