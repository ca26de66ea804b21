// The obstacles of the spiral path, types 90 and 91, and the drawing every
// beat of that path shares. They are placed along the level's straight x
// axis; the spiral's queries carry them onto the spiral.
#include <cmath>

#include "engine/effects/EffectInstance.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Transform.h"
#include "engine/scene/SceneModelNode.h"
#include "game/beats/BeatMotion.h"
#include "game/beats/BeatRenderQueue.h"
#include "game/beats/BeatSpawnRequest.h"
#include "game/beats/ObstacleBeats.h"
#include "game/levels/AnimatedModel.h"
#include "game/levels/SpiralQueries.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsWorld.h"

namespace {

constexpr uint32_t kSpiralBodyFill = 0x4000FFFFu;
constexpr uint32_t kSpiralBodyBorder = 0x40000000u;
// A type-91 beat flies in from 6 below the spiral's centre at this speed (units a second).
constexpr float kFlightLift = 6.0f;
constexpr float kFlightSpeed = 10.66f;
// Widens the launch window: a beat may launch up to this many seconds earlier than its flight time
// alone would ask for.
constexpr float kLaunchSlack = 0.0941667f;
// The launched flag's value word in the instance's params.
constexpr int kLaunchedWord = 10;

}  // namespace

// Places the model in two steps: the beat's straight-path position gives a point and an angle in
// the spiral's own space, and the spiral's transform then carries the result into the world. The
// root's local matrix is overwritten whole, so a scale or offset kept there does not survive a
// draw.
void RenderBeatOnSpiralPath(BeatInstance* instance, BeatRenderQueue* queue) {
    Vector4 p = instance->GetPosition();
    Vector4 q = GetSpiralPoint(p);
    float angle = GetSpiralAngle(p.x);
    Matrix4 spiral = GetSpiralTransform();
    AnimatedModel* part = instance->GetCurrentPart();
    if (instance->IsVisible() && part != nullptr && part->GetRoot() != nullptr) {
        Matrix4 local;
        Matrix4::SetRotationXYZ(local, 0.0f, -angle, 0.0f);
        local.m[12] = q.x;
        local.m[13] = q.y;
        local.m[14] = q.z;
        Matrix4 world = Matrix4::Identity;
        Matrix4::MultiplyAffine(world, spiral, local);
        part->GetRoot()->SetLocalMatrix(world);
        if (queue != nullptr) queue->AddNode(part->GetRoot());
    }
    // The effects get the spiral's transform alone, without the beat's point or angle, and are
    // drawn even when the model is not.
    Transform transform;
    transform.SetFromMatrix(spiral);
    for (int i = 0; i < instance->GetEffectCount(); ++i) {
        EffectInstance* effect = instance->GetEffect(i);
        effect->SetTransform(transform);
        effect->Render();
    }
    if (Tuning::DebugCollisionDraw)
        PhysicsWorld::DebugDrawBody(instance->GetBody(), kSpiralBodyFill, kSpiralBodyBorder);
}

BeatType90Template::BeatType90Template(const BeatTemplateArgs& args)
    : ObstacleBeatTemplate(args, 0.0f, kBeatNoteOnHalfBeat) {}

BeatInstance* BeatType90Template::CreateInstance(int, const BeatSpawnRequest& request) {
    return new BeatTypes90To94Instance(request);
}

void BeatType90Template::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void BeatType90Template::RenderInstance(BeatInstance* instance, BeatRenderQueue* queue) {
    RenderBeatOnSpiralPath(instance, queue);
}

BeatType91Template::BeatType91Template(const BeatTemplateArgs& args)
    : ObstacleBeatTemplate(args, 0.0f, kBeatNoteOnHalfBeat) {}

BeatInstance* BeatType91Template::CreateInstance(int, const BeatSpawnRequest& request) {
    auto* instance = new BeatTypes90To94Instance(request);
    // The request's params may carry a value in this word, and any value but 0 would count as
    // launched and keep the beat from ever starting its flight.
    instance->GetParams().SetWord(kLaunchedWord, 0);
    return instance;
}

bool BeatType91Template::IsLaunched(const BeatInstance* instance) {
    return instance->GetParams().GetWord(kLaunchedWord) != 0;
}

void BeatType91Template::UpdateInstance(BeatInstance* instance, float dt) {
    // Comes before the launched test, because a launched beat must go on moving while the rest of
    // the update is skipped.
    StepBeatMotion(instance, dt);
    if (IsLaunched(instance)) return;
    Vector4 p = instance->GetPosition();
    Vector4 q = GetSpiralPoint(p);
    Vector4 o = GetSpiralCentre();
    float vx = q.x - o.x;
    float vy = q.y - o.y - kFlightLift;
    float vz = q.z - o.z;
    // A distance of 21.32 takes 21.32 / 10.66 = 2 seconds. At a run speed of 10 the launch then
    // comes once the runner is about 20.9 units short of the beat, the slack included.
    float flightTime = std::sqrt(vx * vx + vy * vy + vz * vz) / kFlightSpeed;
    float runnerX;
    // Without a runner to measure from nothing is launched, and the next update tries again.
    if (!GetFirstRunnerX(&runnerX)) return;
    // The time until the runner reaches the beat; none without a run speed.
    float t = (p.x - runnerX) / GetBeatRunSpeed();
    // A runner level with the beat or past it gives no launch. A run speed of 0 makes t infinite
    // or not a number, and neither passes both tests.
    if (t > 0.0f && t <= flightTime + kLaunchSlack) {
        // Set together with the part group and the effect, so that both start once per launch and
        // not on each update within the window.
        instance->GetParams().SetWord(kLaunchedWord, 1);
        instance->SetPartGroup(1, true);
        instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
    }
}

void BeatType91Template::RenderInstance(BeatInstance* instance, BeatRenderQueue* queue) {
    RenderBeatOnSpiralPath(instance, queue);
}

// Lets the beat launch again on the next approach; with the flag still set, UpdateInstance would
// return before its launch test.
void BeatType91Template::OnReset(BeatInstance* instance, int) { instance->GetParams().SetWord(kLaunchedWord, 0); }
