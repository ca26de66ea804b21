// The obstacles of the world-3 and world-4 boss fights, types 74, 75, 84
// and 85. Their boss signals go only to their own world's boss: a level file
// may place them anywhere, and elsewhere they are plain obstacles.
#include <cmath>

#include "game/beats/BeatMotion.h"
#include "game/beats/BeatSpawnRequest.h"
#include "game/beats/ObstacleBeats.h"
#include "game/bosses/BossBeatSignals.h"
#include "game/bosses/CurrentBoss.h"
#include "game/bosses/CyberBoss.h"
#include "game/bosses/GearsBoss.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/GameRandom.h"

namespace {

// Half the runner's advance in one step: a distance test's window.
constexpr float kHalfStepWindow = 0.0888889f;
constexpr float kGearsBossActivateDistance = 11.75f;
// A world-4 beat this far behind the runner is knocked away, and falls once deeper than kFallDepth.
constexpr float kKnockDistance = -4.0f;
constexpr float kFallDepth = 3.0f;
constexpr float kFallAcceleration = 85.333f;
constexpr float kActivatedAnimationSpeed = 8.0f;
// Motion value 0 marks a knocked beat (Reset clears it).
constexpr int kKnockedMotion = 0;

template <class Boss>
Boss* CurrentBoss() {
    return GetCurrentBossOf<Boss>();
}

// The closing distance of one 60 Hz frame between runner and beat.
float FrameClosing(const BeatInstance* instance) { return (GetBeatRunSpeed() - instance->GetVelocity().x) / 60.0f; }

}  // namespace

BeatTypes74To75Template::BeatTypes74To75Template(const BeatTemplateArgs& args, int32_t type)
    : ObstacleBeatTemplate(args, 0.0f, kBeatNoteOnHalfBeat), m_type(type) {}

BeatInstance* BeatTypes74To75Template::CreateInstance(int, const BeatSpawnRequest& request) {
    auto* instance = new GenericBeatInstance(request);
    if (CyberBoss* boss = CurrentBoss<CyberBoss>()) boss->RegisterBeat(instance);
    StepBeatMotion(instance, 0.0f);
    return instance;
}

void BeatTypes74To75Template::UpdateInstance(BeatInstance* instance, float dt) {
    StepBeatMotion(instance, dt);
    float runnerX;
    if (!GetFirstRunnerX(&runnerX)) return;
    float d = instance->GetPosition().x - runnerX;
    CueCyberBossFire(instance, d);
    if (std::fabs(d - GetCyberBossFireDistance()) < kHalfStepWindow) {
        instance->SetPartGroup(2, false);
        instance->PlayEffect(GetEffectIndex(kBeatEffectActivate));
        instance->SetAnimationSpeed(kActivatedAnimationSpeed);
    }
}

BeatTypes84To85Template::BeatTypes84To85Template(const BeatTemplateArgs& args, int32_t type)
    : ObstacleBeatTemplate(args, 0.0f, kBeatNoteOnHalfBeat), m_type(type) {}

BeatInstance* BeatTypes84To85Template::CreateInstance(int, const BeatSpawnRequest& request) {
    return new BeatTypes84To89Instance(request);
}

void BeatTypes84To85Template::UpdateInstance(BeatInstance* instance, float dt) {
    Vector4 p = instance->GetPosition3();
    Vector4 v = instance->GetVelocity3();
    instance->SetPosition3(Vector4(p.x + v.x * dt, p.y + v.y * dt, p.z + v.z * dt, 0.0f), false);
    float runnerX;
    if (!GetFirstRunnerX(&runnerX)) return;
    p = instance->GetPosition3();
    float d = p.x - runnerX;
    float c = FrameClosing(instance);
    if (std::fabs(d - kGearsBossShootDistance - kGearsBossShootLeadBeats * GetBeatSecondsPerBeat() * c) < c / 2.0f) {
        if (GearsBoss* boss = CurrentBoss<GearsBoss>()) boss->shootRequest = true;
    }
    if (std::fabs(d - kGearsBossActivateDistance) < kHalfStepWindow) {
        instance->SetPartGroup(2, true);
        instance->PlayEffect(GetEffectIndex(kBeatEffectActivate));
    }
    // Knocked once: at its new speed the beat can stay inside the window a
    // second frame, which would draw a second direction mid-flight.
    if (std::fabs(d - kKnockDistance) < kHalfStepWindow && instance->GetMotionValue(kKnockedMotion) == 0.0f) {
        instance->SetMotionValue(kKnockedMotion, 1.0f);
        instance->SetDone(true);
        int32_t r1 = GameRand();
        int32_t r2 = GameRand();
        int32_t r3 = GameRand();
        int32_t r4 = GameRand();
        float vz = static_cast<float>(r2 % 9 + 8);
        if (r1 % 2 != 0) vz = -vz;
        instance->SetVelocity3(Vector4(static_cast<float>(r3 % 5 + 2), static_cast<float>(r4 % 5 + 2), vz, 0.0f));
    }
    if (runnerX - 4.0f > p.x && std::fabs(p.z) > kFallDepth) {
        v = instance->GetVelocity3();
        instance->SetVelocity3(Vector4(v.x, v.y - kFallAcceleration * dt, v.z, 0.0f));
    }
}

void BeatTypes84To85Template::OnReset(BeatInstance* instance, int playerIndex) {
    ObstacleBeatTemplate::OnReset(instance, playerIndex);
    Vector4 p = instance->GetPosition();
    instance->SetPosition3(Vector4(p.x, p.y, 0.0f, 0.0f), false);
}
