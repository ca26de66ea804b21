/*
 * Runs two arcs side by side, one from where the runner is and one lined up with the launch pad,
 * and fades from the first to the second. Init shifts the ideal arc to the runner's x and times
 * the fade by its apex; Step then advances both. Init must come first, and the runner must outlive
 * the steps, which read its acceleration.
 */
#include "game/zavuzi/TrajectoryBlend.h"

#include <cmath>

#include "game/zavuzi/PhysicsPlayer.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kHalfPi = 1.5707964f;
// Below this horizontal speed the runner's x says nothing about time on the arc.
constexpr float kMinAlignSpeed = 1.0e-4f;

}  // namespace

void TrajectoryBlend::Init(const PhysicsPlayer* runner, b2Vec2 target, b2Vec2 launchVelocity, float scale) {
    player = runner;
    const b2Vec2 at = runner->GetPosition2D();
    const b2Vec2 accel = runner->GetAcceleration();
    actualPosition = at;
    actualVelocity = launchVelocity;
    gravityScale = scale;
    idealPosition = at;
    idealVelocity = launchVelocity;

    // Nearer than this both arcs stay identical and the fade changes nothing.
    if (std::fabs(target.x - at.x) >= kTrajectoryAlignWidth) {
        idealPosition.Set(target.x, at.y);
        float x = target.x;
        // Walk the ideal arc from the pad to the runner's x, back in time when
        // the runner has not reached the pad yet, forward when it is past it.
        if (at.x <= target.x) {
            // The step cap ends the walk when the horizontal speed is too small, or points the
            // wrong way, to close the gap.
            for (int i = 0; i < kTrajectoryMaxWalkSteps && x > at.x + kTrajectoryAlignWidth; ++i) {
                x -= idealVelocity.x * kStep;
                idealVelocity -= (scale * kStep) * accel;
                idealPosition -= kStep * idealVelocity;
            }
        } else {
            for (int i = 0; i < kTrajectoryMaxWalkSteps && x < at.x - kTrajectoryAlignWidth; ++i) {
                x += idealVelocity.x * kStep;
                idealVelocity += (scale * kStep) * accel;
                idealPosition += kStep * idealVelocity;
            }
        }
        const float vx = runner->GetVelocity().x;
        if (std::fabs(vx) > kMinAlignSpeed) {
            // Covers the gap the whole steps left, with a signed time: 0.1 units too far ahead at
            // 6 units per second gives about -0.017 s.
            const float t = (at.x - idealPosition.x) / vx;
            idealPosition.x = at.x;
            idealVelocity += (scale * t) * accel;
            idealPosition.y += t * idealVelocity.y;
        }
    }

    const float gravity = accel.y * scale;
    float time = 0.0f;
    // The rise ends when the vertical speed reaches 0: 12 up against -30 takes 0.4 s, less one
    // step about 0.383 s.
    if (gravity != 0.0f) time = -idealVelocity.y / gravity - kStep;
    if (!std::isfinite(time) || time < 0.0f) time = 0.0f;
    timer.Start(time);
}

b2Vec2 TrajectoryBlend::Step(float dt) {
    timer.Update(dt);
    const float duration = timer.GetDuration();
    const float r = duration > 0.0f ? timer.GetRemaining() / duration : 0.0f;
    // The ideal arc's share starts slowly and grows faster: 0 at launch, about 0.29 at half time,
    // 1 at the end.
    const float f = std::sin(-r * kHalfPi) + 1.0f;
    const b2Vec2 accel = player->GetAcceleration();
    idealPosition += dt * idealVelocity;
    idealVelocity += (gravityScale * dt) * accel;
    actualPosition += dt * actualVelocity;
    actualVelocity += (gravityScale * dt) * accel;
    return (1.0f - f) * actualPosition + f * idealPosition;
}
