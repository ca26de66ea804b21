// The Sky boss's fight behind the runner: approach, trailing, shots, dive, hit.
#include "game/bosses/SkyBossStates.h"

#include <cmath>

#include "game/tuning/TuningValues.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

constexpr float kApproachSeconds = 0.75f;
constexpr float kApproachStart = 21.0f;  // behind the runner
// One beat at 160 BPM, but fixed: it does not follow the level's clock.
constexpr float kShotSeconds = 0.375f;
constexpr float kTiltSeconds = 0.75f;
// With kTiltSeconds this makes the 4.5 s written out in SkyHitState::Enter, so a change to either
// must be carried over there.
constexpr float kGlideSeconds = 3.75f;
constexpr float kTiltAngle = -0.2617994f;  // -15 degrees
// The tilt's 0.75 s at 60 steps per second, counted in updates rather than time.
constexpr int kHitRestoreStep = 45;
// A strike lands this far ahead of the body.
constexpr float kStrikeAhead = 2.0f;

constexpr float kQuiet = 0.2f;
constexpr float kTrailing = 0.75f;
constexpr float kDiving = 1.25f;

}  // namespace

// A clock that gives zero counts as no clock. The result is therefore always above zero, which
// matters to callers that divide by it.
float SkyBossSecondsPerBeat() {
    const BeatClock* clock = GetGameBeatClock();
    return clock != nullptr && clock->GetSecondsPerBeat() > 0.0f ? clock->GetSecondsPerBeat() : 0.375f;
}

float SkyBossSecondsPerBar() {
    const BeatClock* clock = GetGameBeatClock();
    return clock != nullptr && clock->GetSecondsPerBar() > 0.0f ? clock->GetSecondsPerBar() : 1.5f;
}

void SkyBossState::Fly(float dt, bool copyW) {
    Vector4& p = m_boss->position;
    const Vector4& v = m_boss->velocity;
    p.x += v.x * dt;
    p.y += v.y * dt;
    p.z += v.z * dt;
    Vector4& plane = m_boss->planePosition;
    // The old w is read before the assignment, so without copyW the plane keeps its own. Rotations
    // are left alone.
    plane = Vector4(p.x, p.y, p.z, copyW ? p.w : plane.w);
}

// Approach.

bool SkyApproachState::Enter() {
    Become(kSkyTrailing);
    BossRunner runner;
    // This height lasts only until the first update with a runner, which moves the body to the
    // cruising height.
    if (FindRunner(&runner)) {
        m_boss->position = Vector4(runner.x - kApproachStart, runner.y + 0.25f, 0.0f, 0.0f);
        m_boss->planePosition = m_boss->position;
    }
    m_boss->rotation = Quaternion();
    m_boss->planeRotation = Quaternion();
    m_countdown.Start(kApproachSeconds);
    m_boss->GetLoop().FadeTo(kTrailing, 1.5f);
    // The hold outlasts this state; SkyDefeatState::Enter releases it.
    m_boss->SetCameraHold(true);
    return true;
}

void SkyApproachState::Update(float dt) {
    m_countdown.Update(dt);
    BossRunner runner;
    if (!FindRunner(&runner)) return;
    // The factor falls from 1.5 to 1 as the time runs out: 21 units at the start, 17.5 halfway, 14
    // at the end. The place is taken from the runner and not from a velocity, so the body follows
    // any change in the runner's speed.
    float behind = SkyBoss::kTrailDistance * (1.0f + 0.5f * m_countdown.GetRemaining() / kApproachSeconds);
    m_boss->position = Vector4(runner.x - behind, SkyBoss::kCruiseHeight, 0.0f, 0.0f);
    m_boss->planePosition = Vector4(m_boss->position.x, m_boss->position.y, 0.0f, 0.0f);
}

StateMachineState* SkyApproachState::Next() {
    return m_countdown.GetRemaining() <= 0.0f ? new SkyCruiseState(m_boss) : nullptr;
}

// Puts the body exactly at the trailing distance. Cruising then moves by velocity alone without
// reading the runner, so an offset left here would stay.
void SkyApproachState::Exit() {
    BossRunner runner;
    if (FindRunner(&runner))
        m_boss->position = Vector4(runner.x - SkyBoss::kTrailDistance, SkyBoss::kCruiseHeight, 0.0f, 0.0f);
    m_boss->velocity = Vector4(SkyBoss::RunSpeed(), 0.0f, 0.0f, 0.0f);
    m_boss->planePosition = Vector4(m_boss->position.x, m_boss->position.y, 0.0f, 0.0f);
}

// Trailing and the shots.

bool SkyCruiseState::Enter() {
    m_boss->velocity = Vector4(SkyBoss::RunSpeed(), 0.0f, 0.0f, 0.0f);
    Become(kSkyTrailing);
    return true;
}

bool SkyShotReadyState::Enter() {
    m_boss->shotReadyRequested = false;
    Become(kSkyTrailing);
    // Only the id changes here. Become has already chosen the trailing animation, which goes on
    // playing while the id says waiting; calling Become with this id would select by it instead.
    m_boss->SetStateId(kSkyWaitingForShot);
    // -1 means no lane or variant has been given yet. SkyShotState reads both and puts them back
    // to -1.
    m_boss->shotLane = -1;
    m_boss->shotVariant = -1;
    return true;
}

bool SkyShotState::Enter() {
    m_boss->shotRequested = false;
    int32_t lane = m_boss->shotLane;
    // The three lanes of a variant have consecutive ids, so lane 2 of variant 1 is
    // kSkyOtherShotLane0 + 2. Any variant other than 1 uses the first group.
    int first = m_boss->shotVariant == 1 ? kSkyOtherShotLane0 : kSkyShotLane0;
    // Another lane keeps the animation that plays.
    Become(lane >= 0 && lane <= 2 ? first + lane : kSkyWaitingForShot);
    m_boss->shotLane = -1;
    m_boss->shotVariant = -1;
    m_countdown.Start(kShotSeconds);
    return true;
}

void SkyShotState::Update(float dt) {
    Fly(dt, false);
    m_countdown.Update(dt);
}

StateMachineState* SkyShotState::Next() {
    // A requested action goes before the timer, so it can cut the shot short.
    if (StateMachineState* next = m_boss->ChooseNextAction()) return next;
    return m_countdown.GetRemaining() <= 0.0f ? new SkyCruiseState(m_boss) : nullptr;
}

// Dive.

bool SkyDiveState::Enter() {
    // No velocity is set here: Fly uses the one the boss already carries.
    m_boss->diveRequested = false;
    Become(kSkyDive);
    m_boss->GetLoop().FadeTo(kDiving, 1.5f);
    return true;
}

void SkyDiveState::Update(float dt) {
    Fly(dt, true);
    // The tolerance grows with the speed, so a fast body does not step over the target. At speed
    // 16 and 1/60 s a step covers 0.27 units and the strike counts within 0.13 on either side.
    // With dt 0 or no forward speed it cannot count.
    const Vector4& p = m_boss->position;
    // Within half a step's travel of the target.
    if (m_boss->strikeTargetSet &&
        std::fabs(p.x + kStrikeAhead - m_boss->strikeTarget.x) < 0.5f * m_boss->velocity.x * dt)
        m_boss->struck = true;
}

// This is more than a query: a strike costs a phase here, and struck stays set until the next
// state's Enter clears it. A second call before that would take another phase. From phase 1 the
// count drops to 0 and the defeat follows.
StateMachineState* SkyDiveState::Next() {
    if (m_boss->struck) {
        m_boss->strikeTargetSet = false;
        --m_boss->phase;
        int32_t phase = m_boss->phase > 0 ? m_boss->phase : 0;
        m_boss->SetMusicLevel(SkyBoss::MusicLevelOf(phase));
        if (phase > 0) return new SkyHitState(m_boss);
        return new SkyDefeatState(m_boss);
    }
    StateMachineState* next = m_boss->ChooseNextAction();
    if (next != nullptr) Become(kSkyTrailing);
    return next;
}

// Hit.

bool SkyHitState::Enter() {
    m_boss->diveRequested = false;
    Become(kSkyHit);
    // This state never calls Fly: the body stands still and is then placed by the glide.
    m_boss->velocity = Vector4();
    m_boss->struck = false;
    m_keptRotation = m_boss->rotation;
    m_keptPlaneRotation = m_boss->planeRotation;
    m_boss->GetLoop().FadeTo(kQuiet, 0.375f);
    m_tilt.Start(kTiltSeconds);
    m_glide.Start(kGlideSeconds);
    m_boss->PlaySoundAt(SkyBoss::kHitSound, SkyBoss::kHitVolumeKey, 1.0f);
    m_boss->Rumble(Tuning::RumbleSmallMagnitude, 60.0f * Tuning::RumbleBigDuration / Tuning::TimingLevelBpm);
    m_steps = 0;
    m_gliding = false;
    // The glide ends where trailing would have the body 4.5 s from now.
    float z = m_boss->position.z;
    BossRunner runner;
    if (FindRunner(&runner)) {
        // The glide covers 4.5 s of running in 3.75 s, 1.2 times the run speed, which makes up for
        // the standstill of the tilt. It fits only if the runner keeps to that speed, so Exit
        // corrects x.
        m_glideStart = Vector4(runner.x - SkyBoss::kTrailDistance, SkyBoss::kCruiseHeight, z, 0.0f);
        m_glideEnd =
            Vector4(runner.x + 4.5f * SkyBoss::RunSpeed() - SkyBoss::kTrailDistance, SkyBoss::kCruiseHeight, z, 0.0f);
    } else {
        // With both ends equal the glide still takes its time but moves nothing.
        m_glideStart = m_glideEnd = Vector4(m_boss->position.x, m_boss->position.y, z, 0.0f);
    }
    return true;
}

void SkyHitState::Update(float dt) {
    if (m_tilt.GetRemaining() > 0.0f) {
        // The body holds still where the strike found it and rocks once.
        m_tilt.Update(dt);
        float p = m_tilt.GetProgress();
        if (p <= 0.5f) {
            // Down to -15 degrees in the first quarter and back in the second: p = 0.125 and p =
            // 0.375 both give -7.5. Each tilt is applied to the kept rotation, so the steps do not
            // add up.
            float angle = p <= 0.25f ? kTiltAngle * 4.0f * p : kTiltAngle * (1.0f - 4.0f * (p - 0.25f));
            Quaternion tilt = SkyBossRotationZ(angle);
            Quaternion::Multiply(m_boss->rotation, m_keptRotation, tilt);
            Quaternion::Multiply(m_boss->planeRotation, m_keptPlaneRotation, tilt);
        }
    } else {
        if (!m_gliding) {
            m_gliding = true;
            Become(kSkyTrailing);
        }
        m_glide.Update(dt);
        float p = m_glide.GetProgress();
        Vector4& b = m_boss->position;
        b = Vector4(m_glideStart.x + (m_glideEnd.x - m_glideStart.x) * p,
                    m_glideStart.y + (m_glideEnd.y - m_glideStart.y) * p,
                    m_glideStart.z + (m_glideEnd.z - m_glideStart.z) * p, 0.0f);
        m_boss->planePosition = Vector4(b.x, b.y, b.z, m_boss->planePosition.w);
    }
    if (m_steps == kHitRestoreStep) {
        // The last tilt step may stop just short of level, so the kept rotations are put back
        // exactly.
        m_boss->rotation = m_keptRotation;
        m_boss->planeRotation = m_keptPlaneRotation;
        m_boss->GetLoop().FadeTo(kTrailing, 1.5f);
    }
    ++m_steps;
}

StateMachineState* SkyHitState::Next() {
    return m_gliding && m_glide.GetRemaining() <= 0.0f ? new SkyCruiseState(m_boss) : nullptr;
}

void SkyHitState::Exit() {
    BossRunner runner;
    if (FindRunner(&runner)) m_boss->position.x = runner.x - SkyBoss::kTrailDistance;
    m_boss->velocity = Vector4(SkyBoss::RunSpeed(), 0.0f, 0.0f, 0.0f);
    // Drops a dive asked for during the hit, so that cruising does not start with it.
    m_boss->diveRequested = false;
}
