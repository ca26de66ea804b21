#include "game/beats/BeatBodyReach.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "game/beats/BeatInstance.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BeatTemplate.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PhysicsTuning.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/TrajectoryProbes.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
// More than a runner moves in one step (a cannon shot, the carry back to a
// checkpoint) plus the reach of its boxes and short probes either side.
constexpr float kRunnerReach = 16.0f;

// How far ahead of a runner anything of one step reaches: a trajectory
// probe follows the predicted fall at the run speed for its most steps; the
// triggers fire at four times their distances.
float ReachAhead() {
    const float fall = static_cast<float>(kMaxFallSteps) * kStep * std::fabs(GetRunSpeed());
    const float trigger =
        4.0f * std::max({Tuning::BeatsDistanceSpawn, Tuning::BeatsDistanceIdle, Tuning::BeatsDistanceActivate});
    const float ahead = std::max(fall, trigger);
    return (std::isfinite(ahead) ? ahead : 0.0f) + kRunnerReach;
}

// The body's box is centred on the beat whatever the bounds' x, so the
// farther of the two reaches counts.
float BoxExtent(const BeatInstance& instance) {
    float bounds[4];
    instance.GetTemplate()->GetBounds(bounds);
    return std::max({std::fabs(bounds[0]), std::fabs(bounds[2]), (bounds[2] - bounds[0]) / 2.0f});
}

void ApplyToList(BeatInstance* head) {
    for (BeatInstance* instance = head; instance != nullptr; instance = instance->GetNext())
        ApplyBeatBodyReach(instance);
}

}  // namespace

void UpdateBeatBodyReach() {
    PhysicsWorld* physics = GetPhysicsWorld();
    if (physics == nullptr) return;
    PhysicsReach& reach = physics->reach;
    const float ahead = ReachAhead();
    reach.count = 0;
    for (int i = 0; i < kPlayerCount; ++i) {
        const PhysicsPlayer* player = GetPlayer(i);
        if (player == nullptr) continue;
        const float x = player->GetPosition2D().x;
        if (!std::isfinite(x)) continue;
        reach.x0[reach.count] = x - kRunnerReach;
        reach.x1[reach.count] = x + ahead;
        ++reach.count;
    }
    // Without a runner nothing limits the reach.
    reach.known = reach.count > 0;
    // The active beats follow it as their managers update them; the parked ones wait here.
    for (int i = 0; i < kPlayerCount; ++i) {
        const BeatManager* manager = GetBeatManager(i);
        if (manager != nullptr) ApplyToList(manager->GetParkedList());
    }
}

bool IsWithinBeatBodyReach(const BeatInstance& instance) {
    const PhysicsWorld* physics = GetPhysicsWorld();
    if (physics == nullptr) return true;
    const float extent = BoxExtent(instance);
    const float x = instance.GetPosition().x;
    return physics->reach.Covers(x - extent, x + extent);
}

float GetBeatReachEdge(const BeatInstance& instance) { return instance.GetPosition().x - BoxExtent(instance); }

bool GetBeatBodyReachEnd(float* end) {
    const PhysicsWorld* physics = GetPhysicsWorld();
    if (physics == nullptr || !physics->reach.known) return false;
    const PhysicsReach& reach = physics->reach;
    float farthest = reach.x1[0];
    for (int i = 1; i < reach.count; ++i) farthest = std::max(farthest, reach.x1[i]);
    *end = farthest;
    return true;
}

bool IsAheadOfBeatBodyReach(const BeatInstance& instance) {
    float end = 0.0f;
    return GetBeatBodyReachEnd(&end) && GetBeatReachEdge(instance) > end;
}

void ApplyBeatBodyReach(BeatInstance* instance) {
    PhysicsWorld* physics = GetPhysicsWorld();
    if (!instance->HasBodySlot() || physics == nullptr || physics->world->IsLocked()) return;
    b2Body* body = instance->GetBody();
    if (!instance->IsBodyInPlay()) {
        if (body != nullptr) physics->world->DestroyBody(body);
        instance->SetBody(nullptr);
        return;
    }
    const bool within = IsWithinBeatBodyReach(*instance);
    if (body == nullptr) {
        if (!within) return;
        float r[4];
        instance->GetTemplate()->GetBounds(r);
        instance->SetBody(physics->CreateKinematicBox(instance->GetPlayerIndex(),
                                                      b2Vec2(instance->GetBodyX(), instance->GetBodyY()),
                                                      PhysicsRect{r[0], r[1], r[2], r[3]}, instance->GetContactTag()));
    } else if (body->IsEnabled() != within) {
        body->SetEnabled(within);
    }
}
