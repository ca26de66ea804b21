// The world-2 boss's way into the fight: the intro, the rise, and after a
// bonk the restart hop and the drop.

#include "game/bosses/BossServices.h"
#include "game/bosses/NatureBoss.h"
#include "game/bosses/NatureBossMotion.h"
#include "game/bosses/NatureBossStates.h"

namespace {

// The half turn that sets the boss's facing for the rise.
constexpr float kPi = 3.14159265358979f;

// The intro's crossing of the far background, in world coordinates.
const Vector4 kCrossingStart(-83.0f, -18.0f, 102.0f, 0.0f);
const Vector4 kCrossingEnd(64.0f, -18.0f, 102.0f, 0.0f);
constexpr float kIntroDepth = -64.0f;
// Counted from kCrossingFrame, not from Enter, because the crossing timer is only stepped once
// that frame is reached.
constexpr float kCrossingBars = 3.22f;
constexpr float kIntroBars = 7.0f;
constexpr float kIntroAnimationSpeed = 2.0f;
constexpr int32_t kSwellFrame = 200;
constexpr int32_t kCrossingFrame = 290;

// The rise waits this far ahead of and below the track.
constexpr float kRiseAhead = 48.0f;
constexpr float kRiseBelow = 64.0f;
constexpr float kRiseWaitY = -60.0f;
constexpr float kRiseBars = 5.0f;
constexpr int32_t kRiseMusicFrame = 270;
constexpr int32_t kRiseSlamFrame = 383;
constexpr int32_t kRiseStandFrame = 405;

constexpr float kDropAbove = 16.0f;
constexpr int32_t kDropSlamFrame = 68;

// The restart hop: up and back until it starts to fall.
constexpr float kHopBack = -32.0f;
constexpr float kHopUp = 85.33f;
constexpr float kHopFall = 85.333f;
constexpr float kQuickFade = 0.1875f;

bool RanOut(const CountdownTimer& timer) { return timer.GetRemaining() <= 0.0f; }

// A timer of zero length counts as complete, so the crossing lands on its end point.
float Progress(const CountdownTimer& timer) { return timer.GetDuration() > 0.0f ? timer.GetProgress() : 1.0f; }

}  // namespace

// Intro.

bool NatureBossIntroState::Enter() {
    // Update writes no position before the crossing frame, so the body waits at y -64 until then.
    // The velocity set next is not integrated in this state.
    m_boss->position = Vector4(0.0f, kIntroDepth, 0.0f, 0.0f);
    m_boss->velocity = NatureBossRunVelocity();
    m_boss->SetStateAnimated(kNatureIntro);
    m_boss->rotation = Quaternion();
    const float bar = NatureBoss::SecondsPerBar();
    m_crossing.Start(kCrossingBars * bar);
    m_intro.Start(kIntroBars * bar);
    m_boss->SetBodySpeed(kIntroAnimationSpeed);
    m_frame = 0;
    return true;
}

void NatureBossIntroState::Update(float dt) {
    m_intro.Update(dt);
    // Two one-shot cues on the ambient loop: a quiet swell to 0.4 first, then a long fade to
    // silence that begins together with the crossing.
    if (m_frame == kSwellFrame) m_boss->GetLoop().FadeTo(0.4f, 0.375f);
    if (m_frame == kCrossingFrame) m_boss->GetLoop().FadeTo(0.0f, 4.83f);
    if (m_frame >= kCrossingFrame) {
        m_crossing.Update(dt);
        const float p = Progress(m_crossing);
        // Linear blend between the end points. Both share y and z, so only x changes: at p = 0.5
        // it is -83 + 147 * 0.5 = -9.5.
        m_boss->position = Vector4(kCrossingStart.x + (kCrossingEnd.x - kCrossingStart.x) * p,
                                   kCrossingStart.y + (kCrossingEnd.y - kCrossingStart.y) * p,
                                   kCrossingStart.z + (kCrossingEnd.z - kCrossingStart.z) * p, 0.0f);
    }
    ++m_frame;
}

// The intro timer has run since Enter and alone decides the end, whether or not the crossing has
// finished.
StateMachineState* NatureBossIntroState::Next() { return RanOut(m_intro) ? new NatureBossRiseState(m_boss) : nullptr; }

void NatureBossIntroState::Exit() {
    NatureBossGoHome(*m_boss);
    m_boss->velocity = NatureBossRunVelocity();
    // The states that follow do not set the body speed, so the doubled rate would carry on into
    // the fight.
    m_boss->SetBodySpeed(1.0f);
}

// Rise.

bool NatureBossRiseState::Enter() {
    m_timer.Start(kRiseBars * NatureBoss::SecondsPerBar());
    float x = 0.0f;
    // With a runner this height lasts only until the first Update, which puts the body at
    // kRiseWaitY instead.
    if (NatureBossRunnerX(*m_boss, &x))
        m_boss->position = Vector4(x + kRiseAhead, NatureBoss::kTrackHeight - kRiseBelow, 0.0f, 0.0f);
    m_boss->velocity = NatureBossRunVelocity();
    m_boss->SetStateAnimated(kNaturePace);
    // The states from here up to the defeat leave the rotation alone, so this half turn holds
    // through the fight.
    m_boss->rotation = NatureBossTurnY(kPi);
    m_frame = 0;
    return true;
}

// Cues count Update calls while the end is timed in bars. The last cue, frame 405, comes 405 / 60
// = 6.75 s in, so five bars have to last longer than that for it to play.
void NatureBossRiseState::Update(float dt) {
    m_timer.Update(dt);
    if (m_frame == kRiseMusicFrame) NatureBoss::ForceMusicLevel(2);
    if (m_frame == kRiseSlamFrame) NatureBossSlam(*m_boss, 0.5f, 0.75f);
    // NatureBossSlam left the body in its slam animation; 22 frames later it goes back to pacing.
    if (m_frame == kRiseStandFrame) m_boss->SetStateAnimated(kNaturePace);
    // The body is set home in the same Update as the slam, so shake and landing coincide. From
    // then on it is pinned to the runner every frame and the velocity plays no part.
    if (m_frame >= kRiseSlamFrame) {
        NatureBossGoHome(*m_boss);
    } else {
        float x = 0.0f;
        if (NatureBossRunnerX(*m_boss, &x)) m_boss->position = Vector4(x + kRiseAhead, kRiseWaitY, 0.0f, 0.0f);
    }
    ++m_frame;
}

StateMachineState* NatureBossRiseState::Next() { return RanOut(m_timer) ? new NatureBossFollowState(m_boss) : nullptr; }

void NatureBossRiseState::Exit() {
    // The hold lasts through the fight until the defeat's Enter releases it.
    m_boss->HoldCamera(true);
    m_boss->velocity = NatureBossRunVelocity();
}

// Drop.

bool NatureBossDropState::Enter() {
    m_boss->SetStateAnimated(kNaturePace);
    m_timer.Start(NatureBoss::SecondsPerBar());
    float x = 0.0f;
    // Update writes no position before the slam frame, so the body keeps this starting point until
    // it is set home.
    if (NatureBossRunnerX(*m_boss, &x))
        m_boss->position = Vector4(x + NatureBoss::kHomeDistance, NatureBoss::kTrackHeight + kDropAbove, 0.0f, 0.0f);
    m_frame = 0;
    return true;
}

void NatureBossDropState::Update(float dt) {
    m_timer.Update(dt);
    if (m_frame == kDropSlamFrame) NatureBossSlam(*m_boss, 0.8f, 1.0f);
    if (m_frame >= kDropSlamFrame) NatureBossGoHome(*m_boss);
    ++m_frame;
}

StateMachineState* NatureBossDropState::Next() { return RanOut(m_timer) ? new NatureBossFollowState(m_boss) : nullptr; }

// The drop never sets a velocity itself, so the one left by the restart hop is still in place
// here.
void NatureBossDropState::Exit() { m_boss->velocity = NatureBossRunVelocity(); }

// Restart.

bool NatureBossRestartState::Enter() {
    m_boss->SetStateAnimated(kNaturePace);
    // Rising at 85.33 and losing 85.333 a second, the hop peaks after about one second, some 43
    // units up and 32 back.
    m_boss->velocity = Vector4(kHopBack, kHopUp, 0.0f, 0.0f);
    m_boss->GetLoop().FadeTo(0.0f, kQuickFade);
    return true;
}

void NatureBossRestartState::Update(float dt) {
    // Once the upward speed turns negative the body freezes near the peak and stays there until
    // Next finds a runner that is no longer hit.
    if (m_boss->velocity.y < 0.0f) return;
    NatureBossMove(m_boss->position, m_boss->velocity, dt);
    m_boss->velocity.y -= kHopFall * dt;
}

StateMachineState* NatureBossRestartState::Next() {
    BossRunner runner;
    if (!m_boss->GetRunner(&runner) || runner.hit) return nullptr;
    // With no hit landed yet the whole rise plays again; after one or two hits the shorter drop
    // brings the boss back.
    if (m_boss->phase == NatureBoss::kFullPhase) return new NatureBossRiseState(m_boss);
    return new NatureBossDropState(m_boss);
}
