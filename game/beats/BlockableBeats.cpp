// The blockable family's reactions and its plain members, types 2, 4, 87
// and 92.
#include "game/beats/BlockableBeats.h"

#include <cmath>

#include "game/beats/BeatMotion.h"
#include "game/beats/BeatSpawnRequest.h"
#include "game/beats/ObstacleBeats.h"
#include "game/levels/AnimatedModel.h"
#include "game/levels/GameRandom.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PhysicsProbes.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerSlots.h"

namespace {

// A deflection's direction: forward, up to about 8 degrees up or 6 down,
// and up to 15 degrees either way in depth.
constexpr float kRiseUp = 0.14383696f;
// Both rise limits and the depth spread are sines, used directly as components of a unit vector.
constexpr float kRiseDown = 0.107554734f;
constexpr float kDepthSpread = 0.25881904f;
constexpr int32_t kDirectionSteps = 1024;
// A deflected beat is sent at a wall ahead and into this depth instead.
constexpr float kWallDepth = -4.0f;
// Only the left edge of the camera range is tested with this; a deflected beat may leave the view
// on the right and fly on to its target.
constexpr float kCameraHalfWidth = 12.75f;
constexpr float kArrivalSlack = 0.5f;
constexpr float kHalfFrame = 0.5f / 60.0f;
constexpr float kVariantRaiseBelow = 4.1f;
constexpr float kSpiralVariantHeight = 4.0f;
constexpr float kRaisedHeight = 4.25f;
constexpr float kVariantActivateDistance = 18.0f;
constexpr int32_t kSpiralVariantCount = 4;

// Shared by every beat of types 87 and 92, so a step made by one type also shifts the variant the
// other takes next.
int32_t g_blockVariantCounter = 0;

// A random fraction in steps of 1/1024 that stays below 1.
float Direction() { return static_cast<float>(GameRand() % kDirectionSteps) / static_cast<float>(kDirectionSteps); }

// Adds a model for each scene of the group, in scene order, where the default CreatePart draws a
// single one. Type 92 uses this and later selects with SetPartIndex.
void MakeEveryPart(const BeatTemplate& beatTemplate, int group, BeatInstance* instance) {
    for (int i = 0; i < beatTemplate.GetPartSceneCount(group); ++i) {
        AnimatedModel* model = new AnimatedModel();
        model->LoadFromScene(beatTemplate.GetPartScene(group, i), 0);
        instance->AddPart(group, model);
    }
}

// A deflection gives the beat a velocity in depth, so a reset has to bring it back to depth 0; x
// and y stay as they are.
void ToDepthZero(BeatInstance* instance) {
    Vector4 p = instance->GetPosition();
    instance->SetPosition3(Vector4(p.x, p.y, 0.0f, 0.0f), false);
}

}  // namespace

int32_t GetBlockVariantCounter() { return g_blockVariantCounter; }
void SetBlockVariantCounter(int32_t value) { g_blockVariantCounter = value; }

// In this family a plain touch is a failure, whereas the base counts it as a success. In perfect
// mode a touch does nothing here, and the success comes through OnHit.
void BlockBeatTemplate::OnContact(BeatInstance* instance, int playerIndex) {
    if (Tuning::DebugPerfectMode || IsBeatPlayerGuarded(playerIndex)) return;
    OnFailure(instance, playerIndex);
}

// Outside perfect mode the beat is only marked done: no bonk, and its velocity is kept.
void BlockBeatTemplate::OnHit(BeatInstance* instance, int playerIndex) {
    if (IsPerfectModeBeat(instance)) {
        OnSuccess(instance, playerIndex);
    } else if (!IsBeatPlayerGuarded(playerIndex)) {
        instance->SetDone(true);
    }
}

// The bonk sets the player's hit flag, so further failures stop at the guard until the flag is
// cleared, and one mistake gives one bonk.
void BlockBeatTemplate::OnFailure(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    BonkBeatPlayer(playerIndex);
    instance->SetDone(true);
    instance->SetVelocity3(Vector4());
}

// Deflects the beat: a random forward direction, bent towards level geometry if there is some
// within a bar's flight. The resulting velocity also fixes the target that IsOutOfRange waits for.
void BlockBeatTemplate::OnSuccess(BeatInstance* instance, int playerIndex) {
    AddBeatScore(playerIndex, Tuning::XScoreBonusBlock);
    Vector4 p = instance->GetPosition3();
    PlayBeatImpactNote(p.y, playerIndex);

    // Subtracting the beat's own velocity sends an oncoming beat off faster: a run speed of 8 and
    // a beat at -2 give 12 + 2 = 14.
    float s = 1.5f * GetBeatRunSpeed() - instance->GetVelocity().x;
    float a = Direction();
    float b = Direction();
    float rise = kRiseUp * a - kRiseDown * (1.0f - a);
    float depth = kDepthSpread * b - kDepthSpread * (1.0f - b);
    float forward = std::sqrt(1.0f - rise * rise - depth * depth);
    // The direction has length 1, so the speed is s. Rise and depth are small enough that the root
    // above stays real and forward stays above 0.95.
    Vector4 v(forward * s, rise * s, depth * s, 0.0f);

    // The probe covers the path of one bar: 14 units per second and a bar of 2 seconds reach 28
    // units ahead.
    float bar = GetBeatSecondsPerBar();
    SolidProbe probe;
    bool cast =
        GetPhysicsWorld() != nullptr && CastProbe(&probe, b2Vec2(p.x, p.y), b2Vec2(p.x + v.x * bar, p.y + v.y * bar));
    // Hits at or behind the beat are ignored, which also keeps dx above zero and the division
    // below valid.
    if (cast && probe.HasHit() && probe.point.x > p.x) {
        float dx = probe.point.x - p.x;
        float dy = probe.point.y - p.y;
        float dz = kWallDepth - p.z;
        // Scales the way to the wall point to speed s. From depth 0 with a hit 8 ahead at equal
        // height, the length is about 8.94, so s = 14 gives a depth velocity near -6.3. That
        // exceeds the random one, at most about 3.6, and the wall direction wins.
        float k = s / std::sqrt(dx * dx + dy * dy + dz * dz);
        // Level geometry ahead: the beat flies at the hit point and into the depth instead.
        if (std::fabs(k * dz) > std::fabs(v.z)) v = Vector4(k * dx, k * dy, k * dz, 0.0f);
    }
    // Faster the nearer it flies; not clamped.
    float f = (10.0f + v.z) / 16.0f * 0.45f + 0.7f;
    // A depth velocity of 0 gives a factor of about 0.98, and -6 gives about 0.81. The scaling
    // must come before the target is set, since the target is where this final velocity leads in
    // one bar.
    v = Vector4(v.x * f, v.y * f, v.z * f, 0.0f);
    instance->SetVelocity3(v);
    instance->SetTarget(Vector4(p.x + v.x * bar, p.y + v.y * bar, 0.0f, 0.0f));
    // Moves the beat half a frame along its new path at once, about 0.12 units at a speed of 14.
    instance->SetPosition3(Vector4(p.x + v.x * kHalfFrame, p.y + v.y * kHalfFrame, p.z + v.z * kHalfFrame, 0.0f),
                           false);

    instance->SetPartGroup(3, false);
    // The done flag opens the arrival test in IsOutOfRange. While the guard withholds it, a beat
    // not yet done can be retired only by the camera's left edge.
    if (!IsBeatPlayerGuarded(playerIndex)) instance->SetDone(true);
    RumbleSlot(playerIndex, 1.0f, Tuning::RumbleFramesBlock);
    CountBeatStatistic(kBeatStatisticBlocked, playerIndex);
}

// Replaces the base test, which would retire a done beat as soon as it passed the camera's right
// edge and so cut the deflected flight short.
bool BlockBeatTemplate::IsOutOfRange(BeatInstance* instance) {
    const PhysicsPlayer* player = GetPlayer(instance->GetPlayerIndex());
    if ((player != nullptr && player->IsRespawnIssued()) || !instance->IsSpawned()) return false;
    float bounds[4];
    GetBounds(bounds);
    Vector4 p = instance->GetPosition3();
    const GameCamera* camera = GetPlayerCamera(instance->GetPlayerIndex());
    // GetBounds gives the box's right edge here, not its width. With the camera at 100 and a box 3
    // wide, the beat is retired once its x falls below 100 - 12.75 - 1.5 = 85.75.
    if (camera != nullptr && camera->GetViewPosition().x - kCameraHalfWidth > p.x + bounds[2]) return true;
    if (!instance->IsDone()) return false;
    // A beat deflected at x = 30 with 14 units per second and a bar of 2 seconds has its target at
    // 58 and counts as arrived beyond 58.5.
    if (p.x <= instance->GetTarget().x + kArrivalSlack) return false;
    // A deflected beat has flown its bar: its arrival, then back to its placement for a restart.
    if (player == nullptr || !player->IsHit()) PlayBeatImpactNote(p.y, instance->GetPlayerIndex());
    if (const BeatSpawnRequest* saved = instance->FindSavedRequest())
        instance->SetPosition(Vector4(saved->x, saved->y, 0.0f, 0.0f), false);
    return true;
}

BeatInstance* BeatType02Template::CreateInstance(int, const BeatSpawnRequest& request) {
    return new GenericBeatInstance(request);
}

void BeatType02Template::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void BeatType02Template::OnReset(BeatInstance* instance, int) { ToDepthZero(instance); }

// The placement becomes the centre of the bob, and the phase starts at 0, so the first step adds
// no swing. The caller owns the instance.
BeatType04Instance* CreateSineBobInstance(const BeatSpawnRequest& request) {
    auto* instance = new BeatType04Instance(request);
    instance->phaseTime = 0.0f;
    instance->centreX = request.x;
    instance->centreY = request.y;
    return instance;
}

// The bobbing axis is recomputed from the stored centre on each step, so the swing does not add
// up; the other axis simply moves with the velocity.
void StepBeatSineBob(BeatType04Instance* instance, float amplitude, float angularFrequency, bool horizontal, float dt) {
    float t = instance->phaseTime;
    instance->phaseTime += dt;
    Vector4 p = instance->GetPosition();
    Vector4 v = instance->GetVelocity();
    float swing = amplitude * std::sin(angularFrequency * t);
    // The centre moves by twice the velocity step, so a deflected beat climbs
    // or sinks at twice its velocity while it keeps bobbing.
    if (!horizontal) {
        p.x += v.x * dt;
        p.y = instance->centreY + v.y * dt + swing;
        // With no swing, a centre of 5, a velocity of 3 and steps of 0.1 s, y goes 5.3, 5.9, 6.5,
        // which is 6 units per second after the first step.
        instance->centreY += 2.0f * v.y * dt;
    } else {
        p.y += v.y * dt;
        p.x = instance->centreX + v.x * dt + swing;
        instance->centreX += 2.0f * v.x * dt;
    }
    instance->SetPosition(p, false);
}

BeatType04Template::BeatType04Template(const BeatTemplateArgs& args, float amplitude, float period)
    : BlockBeatTemplate(args), m_amplitude(amplitude), m_period(period), m_angularFrequency(GetBobFrequency(period)) {}

BeatInstance* BeatType04Template::CreateInstance(int, const BeatSpawnRequest& request) {
    return CreateSineBobInstance(request);
}

// The cast holds because CreateInstance of this type makes only BeatType04Instance objects.
void BeatType04Template::UpdateInstance(BeatInstance* instance, float dt) {
    StepBeatSineBob(static_cast<BeatType04Instance*>(instance), m_amplitude, m_angularFrequency, m_axis != 0, dt);
}

void BeatType87Template::CreatePart(int group, BeatInstance* instance) {
    int count = GetPartSceneCount(group);
    if (count == 0) return;
    // The counter can be set from outside to any value, so the index is folded twice to stay in
    // range: -1 with 4 scenes gives 3, and 5 gives 1. Groups with equal scene counts get the same
    // index within one instance.
    int index = ((g_blockVariantCounter % count) + count) % count;
    AnimatedModel* model = new AnimatedModel();
    model->LoadFromScene(GetPartScene(group, index), 0);
    instance->AddPart(group, model);
}

BeatInstance* BeatType87Template::CreateInstance(int, const BeatSpawnRequest& request) {
    // Raised first: the new instance's parts take the new variant.
    ++g_blockVariantCounter;
    BeatSpawnRequest placed = request;
    // A request at height 2 is placed at 4.25, while one at 5 stays where it is. The change is
    // made on a copy, as the request is const.
    if (placed.y < kVariantRaiseBelow) placed.y = kRaisedHeight;
    return new BeatTypes84To89Instance(placed);
}

void BeatType87Template::UpdateInstance(BeatInstance* instance, float dt) {
    StepBeatMotion(instance, dt);
    float runnerX;
    if (!GetFirstRunnerX(&runnerX)) return;
    // The distance still missing to 18 units ahead of the runner; it is negative once the beat is
    // nearer.
    float d = instance->GetPosition().x - runnerX - kVariantActivateDistance;
    // The distance closed in one frame at 60 per second. As a window around the 18 units it lets
    // the activation fire on about one frame: a run speed of 8 and a beat at -4 give 0.2, so it
    // fires between 17.9 and 18.1. A beat as fast as the runner or faster gives no window.
    float c = (GetBeatRunSpeed() - instance->GetVelocity().x) / 60.0f;
    if (std::fabs(d) < c / 2.0f) {
        instance->SetPartGroup(2, true);
        instance->PlayEffect(GetEffectIndex(kBeatEffectActivate));
    }
}

void BeatType87Template::OnReset(BeatInstance* instance, int) { ToDepthZero(instance); }

void BeatType92Template::CreatePart(int group, BeatInstance* instance) { MakeEveryPart(*this, group, instance); }

BeatInstance* BeatType92Template::CreateInstance(int, const BeatSpawnRequest& request) {
    BeatSpawnRequest placed = request;
    // Only a height of exactly 4 is raised; unlike type 87, lower placements stay.
    if (placed.y == kSpiralVariantHeight) placed.y = kRaisedHeight;
    return new BeatTypes90To94Instance(placed);
}

void BeatType92Template::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void BeatType92Template::RenderInstance(BeatInstance* instance, BeatRenderQueue* queue) {
    RenderBeatOnSpiralPath(instance, queue);
}

void BeatType92Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    // The index is chosen before the base reaction switches to part group 3. The counter is not
    // wrapped here; the next OnIdle brings it back into 0 to 3.
    instance->SetPartIndex(g_blockVariantCounter);
    ++g_blockVariantCounter;
    BlockBeatTemplate::OnSuccess(instance, playerIndex);
}

// Replaces the base reaction and has no guard test. The counter steps before it is used, so 3 is
// followed by variant 0.
void BeatType92Template::OnIdle(BeatInstance* instance, int) {
    g_blockVariantCounter = (g_blockVariantCounter + 1) % kSpiralVariantCount;
    instance->SetPartIndex(g_blockVariantCounter);
    instance->SetPartGroup(1, true);
    instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
}

void BeatType92Template::OnReset(BeatInstance* instance, int) { ToDepthZero(instance); }
