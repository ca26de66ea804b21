/*
 * Runs the rider through the fight: the intro leads by way of the drop-in to the seat, and from
 * there a path, a hit or the defeat branches off, with path and hit returning to the seat. The
 * boss steers this only through pathIndex, hit, defeated and its own state id, which the seated
 * state checks. Places are stored relative to the machine, so points fixed in the world have the
 * machine's position taken off at each update.
 */
#include "game/bosses/CyberBossRiderStates.h"

#include <cmath>

#include "engine/math/Spline.h"
#include "game/bosses/CyberBoss.h"
#include "game/bosses/CyberBossRider.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// Hidden far behind the machine.
const Vector4 kHidden(0.0f, 0.0f, -128.0f, 0.0f);
// Counted in bars from the start of the intro: the first fly-by runs from 2.5 to 4.5, the second
// from 5.5 to 6.5, and the state ends at 7.
constexpr float kWaitBars = 2.5f;
constexpr float kSecondFlightBars = 5.5f;
constexpr float kFlightBars = 2.0f;
constexpr float kSecondFlightLengthBars = 1.0f;
constexpr float kIntroBars = 7.0f;
const Vector4 kFlyByFrom(-96.0f, 72.0f, 32.0f, 0.0f);
const Vector4 kFlyByTo(-10.0f, 68.0f, 32.0f, 0.0f);
const Vector4 kCurve[4] = {Vector4(-32.0f, 62.0f, -4.0f, 0.0f), Vector4(-20.0f, 68.0f, -3.0f, 0.0f),
                           Vector4(-4.0f, 69.0f, -1.0f, 0.0f), Vector4(8.0f, 69.0f, 0.0f, 0.0f)};
const Vector4 kCurveYaw[4] = {Vector4(kPi / 2.0f, 0.0f, 0.0f, 0.0f), Vector4(1.3744469f, 0.0f, 0.0f, 0.0f),
                              Vector4(1.1780972f, 0.0f, 0.0f, 0.0f), Vector4(0.0f, 0.0f, 0.0f, 0.0f)};
// The drop-in starts above the track this far along the level.
const Vector4 kDropFrom(58.0f, 68.0f + 3.0f, 0.0f, 0.0f);
constexpr float kDropWaitBars = 2.0f;
constexpr float kDropBars = 1.0f;
constexpr float kSeatedYaw = 2.6179938f;  // 5 pi / 6
constexpr float kPathBars = 4.0f;
constexpr float kFlinchSeconds = 0.36666667f;

bool RanOut(const CountdownTimer& timer) { return timer.GetRemaining() <= 0.0f; }

// A timer started with no length counts as finished, so the motion goes straight to its end.
float Progress(const CountdownTimer& timer) { return timer.GetDuration() > 0.0f ? timer.GetProgress() : 1.0f; }

Vector4 Minus(const Vector4& a, const Vector4& b) { return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, 0.0f); }

Vector4 Mix(const Vector4& a, const Vector4& b, float t) {
    return Vector4(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, 0.0f);
}

// A spline sample clamped at its last point.
Vector4 EvaluateClamped(const Spline& spline, float t) {
    // One unit of t is one span, so a spline of 10 points runs from 0 to 9. An empty one would
    // give -1 here, which is why the paths must be built before a flight.
    const float last = static_cast<float>(spline.points.Num() - 1);
    return spline.Evaluate(t < last ? t : last);
}

}  // namespace

Quaternion CyberRiderYaw(float angle) {
    Quaternion q;
    Quaternion::FromAxisAngle(q, Vector4(0.0f, 1.0f, 0.0f, 0.0f), angle);
    return q;
}

Vector4 CyberRiderBezier(const Vector4& p0, const Vector4& p1, const Vector4& p2, const Vector4& p3, float t) {
    // Repeated mixing: three points from four, then two, then one. It starts on p0 and ends on p3
    // and is only drawn towards the middle two; for kCurveYaw at t 0.5 it gives about 66 degrees.
    const Vector4 a = Mix(p0, p1, t);
    const Vector4 b = Mix(p1, p2, t);
    const Vector4 c = Mix(p2, p3, t);
    return Mix(Mix(a, b, t), Mix(b, c, t), t);
}

void CyberBossRiderState::Become(int stateId) {
    m_rider->stateId = stateId;
    m_rider->SelectSet(CyberBossRider::SetFor(stateId));
}

// Intro.

bool CyberBossRiderIntroState::Enter() {
    Become(kRiderIntro);
    const float bar = CyberBoss::SecondsPerBar();
    m_wait.Start(kWaitBars * bar);
    m_secondFlight.Start(kSecondFlightBars * bar);
    // Started here but only advanced inside a fly-by, so it is still full when the first one
    // begins.
    m_flight.Start(kFlightBars * bar);
    m_state.Start(kIntroBars * bar);
    m_rider->rotation = CyberRiderYaw(kPi);
    m_rider->localPosition = kHidden;
    m_firstDone = false;
    m_secondDone = false;
    return true;
}

void CyberBossRiderIntroState::Update(float dt) {
    m_wait.Update(dt);
    m_secondFlight.Update(dt);
    m_state.Update(dt);
    const Vector4& machine = m_rider->owner->position;
    if (RanOut(m_wait) && !RanOut(m_secondFlight) && !m_firstDone) {
        m_flight.Update(dt);
        if (!RanOut(m_flight)) {
            // The rider's setup and resets play 407 over the intro's set; this brings 409 back
            // when the rider comes into view.
            Become(kRiderIntro);
            m_rider->localPosition = Minus(Mix(kFlyByFrom, kFlyByTo, Progress(m_flight)), machine);
        } else {
            m_firstDone = true;
            m_rider->localPosition = kHidden;
            // The same timer serves the second fly-by and stands still until that one begins.
            m_flight.Start(kSecondFlightLengthBars * CyberBoss::SecondsPerBar());
            // Only the id and the set become the seated ones; the intro remains the running state.
            Become(kRiderSeated);
        }
    } else if (RanOut(m_secondFlight) && !m_secondDone) {
        m_flight.Update(dt);
        if (!RanOut(m_flight)) {
            const float t = Progress(m_flight);
            m_rider->localPosition = Minus(CyberRiderBezier(kCurve[0], kCurve[1], kCurve[2], kCurve[3], t), machine);
            m_rider->rotation =
                CyberRiderYaw(CyberRiderBezier(kCurveYaw[0], kCurveYaw[1], kCurveYaw[2], kCurveYaw[3], t).x);
        } else {
            m_rider->localPosition = kHidden;
            m_rider->rotation = CyberRiderYaw(-kPi);
            m_secondDone = true;
        }
    }
}

StateMachineState* CyberBossRiderIntroState::Next() {
    return RanOut(m_state) ? new CyberBossRiderDropInState(m_rider) : nullptr;
}

// Drop-in.

bool CyberBossRiderDropInState::Enter() {
    Become(kRiderDropIn);
    const float bar = CyberBoss::SecondsPerBar();
    m_wait.Start(kDropWaitBars * bar);
    m_drop.Start(kDropBars * bar);
    // Taken once, so the start point moves along with the machine from here on.
    m_start = Minus(kDropFrom, m_rider->owner->position);
    return true;
}

void CyberBossRiderDropInState::Update(float dt) {
    if (!RanOut(m_wait)) {
        m_wait.Update(dt);
        return;
    }
    m_drop.Update(dt);
    // The sine makes the move quick at first and slow near the seat: at half the timer's run 0.71
    // of the way is covered.
    m_rider->localPosition = Mix(m_start, CyberBossRider::kSeat, std::sin(Progress(m_drop) * kPi / 2.0f));
}

StateMachineState* CyberBossRiderDropInState::Next() { return new CyberBossRiderSeatedState(m_rider); }

// Seated.

bool CyberBossRiderSeatedState::Enter() {
    Become(kRiderSeated);
    m_rider->localPosition = CyberBossRider::kSeat;
    m_rider->rotation = CyberRiderYaw(kSeatedYaw);
    return true;
}

StateMachineState* CyberBossRiderSeatedState::Next() {
    // A path in flight ends before a hit is shown.
    if (m_rider->pathIndex >= 0) return new CyberBossRiderPathState(m_rider);
    // The flag stays up during a flight, so a hit that lands then is shown after the rider is back
    // in the seat.
    if (m_rider->hit) return new CyberBossRiderHitState(m_rider);
    // Either signal is enough: the rider's own flag, or the boss already being in its defeated
    // state.
    if (m_rider->defeated || m_rider->owner->GetStateId() == kCyberDefeated)
        return new CyberBossRiderDefeatState(m_rider);
    return nullptr;
}

// A path.

bool CyberBossRiderPathState::Enter() {
    Become(kRiderPath);
    m_rider->localPosition = CyberBossRider::kSeat;
    m_rider->rotation = CyberRiderYaw(kPi / 2.0f);
    m_t1 = 0.0f;
    m_t2 = 0.0f;
    // Kept for the whole flight so that the timer and both curves go by one bar length even if the
    // tempo changes.
    m_bar = CyberBoss::SecondsPerBar();
    m_timer.Start(kPathBars * m_bar);
    return true;
}

void CyberBossRiderPathState::Update(float dt) {
    m_timer.Update(dt);
    const int path = m_rider->pathIndex;
    if (path < 0 || path >= kCyberRiderPathCount) return;
    const PathSpline& points = CyberBossRider::PositionPath(path);
    const PathSpline& yaw = CyberBossRider::YawCurve(path);
    // Both curves take the four bars, whatever their lengths.
    m_t1 += static_cast<float>(points.points.Num() - 1) * 0.25f * dt / m_bar;
    // For 15 keys that is 14 x 0.25 = 3.5 spans a bar, which reaches the last key at 14 after four
    // bars.
    m_t2 += static_cast<float>(yaw.points.Num() - 1) * 0.25f * dt / m_bar;
    m_rider->localPosition = EvaluateClamped(points, m_t1);
    // The half turn is added to every key, so -180 in a table means a yaw of 0.
    m_rider->rotation = CyberRiderYaw(kPi + EvaluateClamped(yaw, m_t2).x);
}

StateMachineState* CyberBossRiderPathState::Next() {
    return m_rider->pathIndex >= 0 && !RanOut(m_timer) ? nullptr : new CyberBossRiderSeatedState(m_rider);
}

// Uses up the request; left set, it would make the seated state start the same flight again at
// once.
void CyberBossRiderPathState::Exit() { m_rider->pathIndex = -1; }

// Hit.

bool CyberBossRiderHitState::Enter() {
    m_rider->localPosition = CyberBossRider::kHitSeat;
    // Cleared on the way in, not on the way out, so another hit during the flinch raises it again
    // and gets a flinch of its own.
    m_rider->hit = false;
    Become(kRiderHit);
    m_rider->rotation = CyberRiderYaw(-CyberBossRider::kSeatYaw);
    m_timer.Start(kFlinchSeconds);
    return true;
}

void CyberBossRiderHitState::Update(float dt) { m_timer.Update(dt); }

StateMachineState* CyberBossRiderHitState::Next() {
    return RanOut(m_timer) ? new CyberBossRiderSeatedState(m_rider) : nullptr;
}

// Defeat.

bool CyberBossRiderDefeatState::Enter() {
    Become(kRiderDefeated);
    m_start = m_rider->localPosition;
    m_anchor = m_rider->owner->position;
    m_from = m_rider->rotation;
    Quaternion tilt;
    Quaternion::FromAxisAngle(tilt, Vector4(0.0f, 0.0f, 1.0f, 0.0f), kPi / 6.0f);
    // The pose to end in: a quarter turn about y combined with a 30 degree tilt about z.
    Quaternion::Multiply(m_to, CyberRiderYaw(-kPi / 2.0f), tilt);
    m_timer.Start(CyberBoss::SecondsPerBeat());
    return true;
}

void CyberBossRiderDefeatState::Update(float dt) {
    m_timer.Update(dt);
    const float t = Progress(m_timer);
    // From the seat at (0.5, 0.5, 1) the rider ends at (8.5, -0.5, -20) from where the machine
    // stood at the defeat: x and y add the drift to the start, while the start's z fades out. If
    // the machine has since moved 5 along x, the local x is 5 less and the world place is
    // unchanged.
    const Vector4& drift = CyberBossRider::kDefeatDrift;
    const Vector4& machine = m_rider->owner->position;
    // Where the machine was, not where it is: the rider drifts in world space.
    m_rider->localPosition =
        Vector4(m_start.x + drift.x * t + m_anchor.x - machine.x, m_start.y + drift.y * t + m_anchor.y - machine.y,
                drift.z * t + (1.0f - t) * m_start.z + m_anchor.z - machine.z, 0.0f);
    Quaternion q(m_from.x + (m_to.x - m_from.x) * t, m_from.y + (m_to.y - m_from.y) * t,
                 m_from.z + (m_to.z - m_from.z) * t, m_from.w + (m_to.w - m_from.w) * t);
    // A straight mix of two unit quaternions is shorter than 1, about 0.92 halfway between turns
    // 90 degrees apart, and would not be a pure rotation.
    q.Normalize();
    m_rider->rotation = q;
}
