/*
 * Turns the level speed and the runner's current x into velocities and positions for the boss's
 * states, and bundles the cues of a landing. NatureBossGoHome asks NatureBossRunnerX first, so a
 * missing runner leaves the body where it is. Nothing is remembered between calls.
 */
#include "game/bosses/NatureBossMotion.h"

#include "game/bosses/BossServices.h"
#include "game/bosses/NatureBoss.h"
#include "game/tuning/TuningValues.h"

namespace {

constexpr int32_t kSlamSound = 236;
constexpr float kSlamSoundDelay = 0.18333334f;
constexpr int kSlamVolumeKey = 307;
constexpr float kSlamFadeSeconds = 0.1875f;

}  // namespace

Vector4 NatureBossRunVelocity() { return Vector4(NatureBoss::LevelSpeed(), 0.0f, 0.0f, 0.0f); }

bool NatureBossRunnerX(const NatureBoss& boss, float* x) {
    BossRunner runner;
    if (!boss.GetRunner(&runner)) return false;
    *x = runner.x;
    return true;
}

void NatureBossGoHome(NatureBoss& boss) {
    float x = 0.0f;
    if (NatureBossRunnerX(boss, &x))
        boss.position = Vector4(x + NatureBoss::kHomeDistance, NatureBoss::kTrackHeight, 0.0f, 0.0f);
}

Quaternion NatureBossTurnY(float angle) {
    Quaternion q;
    Quaternion::FromAxisAngle(q, Vector4(0.0f, 1.0f, 0.0f, 0.0f), angle);
    return q;
}

Quaternion NatureBossTurnZ(float angle) {
    Quaternion q;
    Quaternion::FromAxisAngle(q, Vector4(0.0f, 0.0f, 1.0f, 0.0f), angle);
    return q;
}

void NatureBossSlam(NatureBoss& boss, float shakeStrength, float shakeSeconds) {
    boss.SetStateAnimated(kNatureSlam);
    NatureBoss::PlaySoundDelayed(kSlamSound, kSlamSoundDelay, kSlamVolumeKey);
    boss.ShakeCamera(shakeStrength, shakeSeconds);
    // The tuned duration is in beats; 60 over beats per minute makes it seconds, so half a beat at
    // 120 is 0.25 s.
    boss.RumbleFor(Tuning::RumbleBigMagnitude, Tuning::RumbleBigDuration * 60.0f / Tuning::TimingLevelBpm);
    // Brings back the loop that the intro or the restart hop faded to silence.
    boss.GetLoop().FadeTo(1.0f, kSlamFadeSeconds);
}
