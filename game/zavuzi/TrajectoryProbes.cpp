#include "game/zavuzi/TrajectoryProbes.h"

#include "game/levels/ProbeTrace.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PhysicsProbes.h"
#include "game/zavuzi/PhysicsTuning.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The straight segment as debug points every u / 30 in x, and its end as a
// point of the predicted path, while the plot exists.
void TraceSegment(const b2Vec2& start, const b2Vec2& end, float u) {
    ProbeTrace* plot = GetProbeTrace();
    if (plot == nullptr || !(start.x < end.x)) return;
    float spacing = u / 30.0f;
    if (!(spacing > 0.0f)) return;
    plot->AddTrajectoryPoint(end.x, end.y);
    float slope = (end.y - start.y) / (end.x - start.x);
    for (int i = 0; i < kMaxTracePoints; ++i) {
        float x = start.x + static_cast<float>(i) * spacing;
        if (!(x < end.x)) break;
        plot->AddProbePoint(x, start.y + (x - start.x) * slope);
    }
}

// One segment of a trajectory probe, flags cleared first; true when it was
// cast and flagged a hit.
bool CastSegment(LandingProbe* probe, const b2Vec2& start, const b2Vec2& end, float u) {
    TraceSegment(start, end, u);
    probe->hitFlag = false;
    probe->wallFlag = false;
    return CastProbe(probe, start, end) && (probe->hitFlag || probe->wallFlag);
}

}  // namespace

PredictedFall::PredictedFall(const PhysicsPlayer& player)
    : position(player.GetPosition2D()),
      vy(player.GetVelocity().y),
      g(player.GetAcceleration().y * player.GetGravityScale()),
      u(GetRunSpeed()) {}

void PredictedFall::Step() {
    position.y += vy * kStep;
    vy += g * kStep;
    position.x += u * kStep;
}

bool PredictedFall::FallTo(float targetY) {
    // A runner that rises or hovers would never get there.
    for (int steps = 0; targetY < position.y; ++steps) {
        if (steps == kMaxFallSteps) return false;
        Step();
    }
    return true;
}

void ProbeLanding(LandingProbe* probe, const PhysicsPlayer& player, float reach) {
    probe->Reset();
    PredictedFall fall(player);
    b2Vec2 start = fall.position;
    const float y0 = start.y;
    const float drops[2] = {-1.6f, -1.6f + 2.0f * reach / 3.0f};
    for (float drop : drops) {
        if (!fall.FallTo(y0 + drop)) return;
        b2Vec2 end = fall.position;
        if (CastSegment(probe, start, end, fall.u)) return;
        start = end;
    }
}

void ProbeGround(LandingProbe* probe, const PhysicsPlayer& player, float depth) {
    probe->Reset();
    PredictedFall fall(player);
    b2Vec2 start = fall.position;
    const float y0 = start.y;
    const float parts[4] = {1.0f, 2.0f, 3.0f, 6.0f};
    float drop = 0.0f;
    for (float part : parts) {
        drop += part * depth / 12.0f;
        if (!fall.FallTo(y0 + drop)) return;
        b2Vec2 end = fall.position;
        probe->from = start;
        probe->to = end;
        if (CastSegment(probe, start, end, fall.u)) return;
        start = end;
    }
}
