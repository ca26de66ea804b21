// The world-2 boss's fight once it keeps pace: the follow, the one-beat
// moves, the shot, the recoil after a hit and the defeat.

#include "game/bosses/NatureBossStates.h"

#include <cmath>

#include "game/bosses/NatureBoss.h"
#include "game/bosses/NatureBossMotion.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

constexpr float kShotFade = 0.5f;
constexpr float kQuickFade = 0.1875f;
// The last phase aims longer, standing still from the start.
constexpr float kLongAim = 0.75f;
// Used while phase is 2 or 3.
constexpr float kShortAim = 0.1875f;
constexpr int32_t kShootEffectFrame = 5;
const Vector4 kShootOffset(-4.0f, 0.0f, 0.0f, 0.0f);
const Vector4 kKickOffset(-2.0f, 1.0f, 0.0f, 0.0f);
constexpr float kHitSwell = 1.5f;
constexpr float kHitSwellSeconds = 0.083333336f;

constexpr int32_t kHitSound = 224;
constexpr int32_t kDefeatSound = 223;
constexpr float kHitSoundDelay = 0.035f;
constexpr int kHitVolumeKey = 309;
constexpr float kDefeatVolumeScale = 0.6f;
constexpr float kRecoilSpeedLastPhase = 1.875f;
constexpr float kRecoilSpeed = 1.75f;
constexpr int32_t kRecoilFadeFrame = 4;
constexpr float kRecoilFadeSeconds = 0.31666666f;
constexpr int32_t kRecoilStandFrame = 23;
// Compared with the eased closeness, not with a distance: 0.01 is reached about one unit from
// home.
constexpr float kHomeReached = 0.01f;

constexpr float kLaunchUp = 32.0f;
constexpr float kLaunchOut = 12.0f;
constexpr float kSettleDown = -18.0f;
// 2 pi / 3 radians a second.
constexpr float kSpinRate = 2.0943952f;  // a turn in 3 s

bool RanOut(const CountdownTimer& timer) { return timer.GetRemaining() <= 0.0f; }

float Progress(const CountdownTimer& timer) { return timer.GetDuration() > 0.0f ? timer.GetProgress() : 1.0f; }

// The cues in their order: the shot over the attack over the throw.
StateMachineState* CuedState(NatureBoss* boss) {
    // Nothing is cleared here. The Enter of the chosen state clears its own cue, and a cue passed
    // over stays set for a later call.
    if (boss->shotCue != 0) return new NatureBossShootState(boss);
    if (boss->attackCue) return new NatureBossAttackState(boss);
    if (boss->throwCue) return new NatureBossThrowState(boss);
    return nullptr;
}

}  // namespace

// Follow.

bool NatureBossFollowState::Enter() {
    m_boss->velocity = NatureBossRunVelocity();
    m_boss->SetStateAnimated(kNaturePace);
    return true;
}

// The body follows its own velocity and does not read the runner's x, so it stays at home only as
// long as the runner keeps the level speed.
void NatureBossFollowState::Update(float dt) { NatureBossMove(m_boss->position, m_boss->velocity, dt); }

StateMachineState* NatureBossFollowState::Next() { return CuedState(m_boss); }

// Attack and throw moves.

NatureBossAttackState::NatureBossAttackState(NatureBoss* boss) : NatureBossMoveState(boss, kNatureAttack) {}

NatureBossThrowState::NatureBossThrowState(NatureBoss* boss) : NatureBossMoveState(boss, kNatureThrow) {}

bool NatureBossMoveState::Enter() {
    m_boss->SetStateAnimated(m_stateId);
    // The cue has to go before Next runs, or CuedState would start the same move again on every
    // call.
    if (m_stateId == kNatureAttack) m_boss->attackCue = false;
    if (m_stateId == kNatureThrow) m_boss->throwCue = false;
    m_timer.Start(NatureBoss::SecondsPerBeat());
    return true;
}

void NatureBossMoveState::Update(float dt) {
    m_timer.Update(dt);
    // Enter sets no velocity, so the move carries on at the pace of the state before it.
    NatureBossMove(m_boss->position, m_boss->velocity, dt);
}

StateMachineState* NatureBossMoveState::Next() {
    // Cues are asked for before the timer, so a shot or another move can cut this one short within
    // its beat.
    if (StateMachineState* cued = CuedState(m_boss)) return cued;
    return RanOut(m_timer) ? new NatureBossFollowState(m_boss) : nullptr;
}

// Shoot.

bool NatureBossShootState::Enter() {
    // Left set, this cue would start another shot as soon as the boss was following again. A
    // waiting throw is dropped too.
    m_boss->shotCue = 0;
    m_boss->throwCue = false;
    m_boss->velocity = NatureBossRunVelocity();
    m_boss->GetLoop().FadeTo(kShotFade, kQuickFade);
    m_aim.Start(m_boss->phase < 2 ? kLongAim : kShortAim);
    m_frame = 0;
    return true;
}

void NatureBossShootState::Update(float dt) {
    m_aim.Update(dt);
    const bool aiming = !RanOut(m_aim);
    // In the last phase the body stands through the whole aim; in the earlier ones it keeps pace
    // until the aim ends. After the aim it no longer moves in either case, so the runner closes in
    // on it.
    if (m_boss->phase < 2) {
        if (aiming) return;
        if (m_frame == 0) m_boss->SetStateAnimated(kNatureFiring);
    } else {
        if (aiming) {
            NatureBossMove(m_boss->position, m_boss->velocity, dt);
            return;
        }
        if (m_frame == 0) m_boss->SetStateAnimated(kNatureFiring);
        // Both early returns skip the increment, so m_frame counts from the end of the aim and
        // this comes five frames after the firing animation starts.
        if (m_frame == kShootEffectFrame) m_boss->RestartEffect(kNatureBossShootEffect, kShootOffset);
    }
    ++m_frame;
}

StateMachineState* NatureBossShootState::Next() {
    // A strike counts at once, even during the aim. The flag stays set until the recoil's Enter
    // clears it.
    if (!m_boss->struck) return nullptr;
    m_boss->RestartEffect(kNatureBossKickEffect, kKickOffset);
    // Lowered before the tests below, which therefore see the hits still to take: 3 to 2 asks for
    // music level 3, 2 to 1 for level 4, and 1 to 0 for level 5 and the defeat.
    --m_boss->phase;
    if (m_boss->phase == 0) {
        NatureBoss::ForceMusicLevel(5);
        return new NatureBossDefeatState(m_boss);
    }
    // A brief swell above full volume; the recoil brings the loop back to 1 from its fourth frame.
    m_boss->GetLoop().FadeTo(kHitSwell, kHitSwellSeconds);
    if (m_boss->phase == 2) NatureBoss::ForceMusicLevel(3);
    if (m_boss->phase == 1) NatureBoss::ForceMusicLevel(4);
    return new NatureBossRecoilState(m_boss);
}

void NatureBossShootState::Exit() { m_boss->shotOrigin = Vector4(); }

// Recoil.

bool NatureBossRecoilState::Enter() {
    m_boss->shotCue = 0;
    m_boss->SetStateAnimated(kNatureRecoil);
    // The phase is already lowered, so 1 means the second hit. At 1.75 times the level speed the
    // boss gains 0.75 of that speed on a runner moving at it.
    m_boss->velocity.x = NatureBoss::LevelSpeed() * (m_boss->phase == 1 ? kRecoilSpeedLastPhase : kRecoilSpeed);
    NatureBoss::PlaySoundDelayed(kHitSound, kHitSoundDelay, kHitVolumeKey);
    // Otherwise the next shot would count as struck on its first Next.
    m_boss->struck = false;
    m_closeness = 1.0f;
    m_frame = 0;
    return true;
}

void NatureBossRecoilState::Update(float dt) {
    float x = 0.0f;
    if (NatureBossRunnerX(*m_boss, &x)) {
        // d is the distance from home, eased by a half cosine: 16 off gives 1, 8 off gives 0.5,
        // and about 1 off drops below kHomeReached. Without a runner the value from Enter stays at
        // 1 and the recoil goes on.
        const float d = std::fabs(m_boss->position.x - x - NatureBoss::kHomeDistance);
        m_closeness = 0.5f + 0.5f * std::sin(d / NatureBoss::kHomeDistance * kPi - kPi / 2.0f);
    }
    if (m_frame == kRecoilFadeFrame) m_boss->GetLoop().FadeTo(1.0f, kRecoilFadeSeconds);
    if (m_frame == kRecoilStandFrame) m_boss->SetStateAnimated(kNaturePace);
    ++m_frame;
    NatureBossMove(m_boss->position, m_boss->velocity, dt);
}

StateMachineState* NatureBossRecoilState::Next() {
    return m_closeness < kHomeReached ? new NatureBossFollowState(m_boss) : nullptr;
}

void NatureBossRecoilState::Exit() {
    // Removes the last unit or so that the threshold leaves.
    NatureBossGoHome(*m_boss);
    m_boss->velocity = NatureBossRunVelocity();
}

// Defeat.

bool NatureBossDefeatState::Enter() {
    // The last state of the fight: it has no Next of its own, so the base's null keeps it running.
    // The loop's envelope goes back to its default and the camera hold from the rise ends.
    m_boss->GetLoop().GetEnvelope() = BossEnvelope();
    m_boss->HoldCamera(false);
    const float speed = NatureBoss::LevelSpeed();
    m_launch = Vector4(2.0f * speed, kLaunchUp, kLaunchOut, 0.0f);
    m_settle = Vector4(0.5f * speed, kSettleDown, 0.0f, 0.0f);
    m_fall.Start(NatureBoss::SecondsPerBar());
    m_boss->velocity = m_launch;
    m_spin = 0.0f;
    NatureBoss::PlaySoundDelayed(kDefeatSound, kHitSoundDelay, kHitVolumeKey, kDefeatVolumeScale);
    return true;
}

void NatureBossDefeatState::Update(float dt) {
    m_fall.Update(dt);
    // A quarter sine, quick at first and gentle at the end. The vertical speed 32 - 50s passes
    // zero at s = 0.64, so the body starts to fall about 44 percent into the bar.
    const float s = std::sin(Progress(m_fall) * kPi / 2.0f);
    m_spin += kSpinRate * dt;
    // Keeps the angle within one turn. A single subtraction is enough for any step shorter than
    // the 3 s a turn takes.
    if (m_spin > kTwoPi) m_spin -= kTwoPi;
    // Moves before the blend, so the first step uses the full launch velocity.
    NatureBossMove(m_boss->position, m_boss->velocity, dt);
    const Vector4& a = m_launch;
    const Vector4& b = m_settle;
    m_boss->velocity =
        Vector4(a.x * (1.0f - s) + b.x * s, a.y * (1.0f - s) + b.y * s, a.z * (1.0f - s) + b.z * s, 0.0f);
    m_boss->rotation = NatureBossTurnZ(m_spin);
}
