// Type 77, the world-3 boss beat that the runner blocks back at the boss.
// Its boss signals go only to the world-3 boss: elsewhere (a level file may
// place it anywhere) it is deflected as a plain blockable beat.
#include <cmath>

#include "game/beats/BeatMotion.h"
#include "game/beats/BeatSpawnRequest.h"
#include "game/beats/BlockableBeats.h"
#include "game/bosses/BossBeatSignals.h"
#include "game/bosses/CurrentBoss.h"
#include "game/bosses/CyberBoss.h"
#include "game/levels/CurrentWorld.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerSlots.h"

namespace {

constexpr float kPlacementLift = 0.25f;
constexpr float kHalfStepWindow = 0.0888889f;
constexpr float kArrivalSlack = 0.5f;
constexpr float kHalfFrame = 0.5f / 60.0f;
// The returning beat aims this much above the rider target, as seen from the runner.
constexpr float kReturnLift = 1.0f;

CyberBoss* CurrentCyberBoss() { return GetCurrentBossOf<CyberBoss>(); }

}  // namespace

BeatInstance* BeatType77Template::CreateInstance(int, const BeatSpawnRequest& request) {
    BeatSpawnRequest placed = request;
    placed.y += kPlacementLift;
    auto* instance = new GenericBeatInstance(placed);
    if (CyberBoss* boss = CurrentCyberBoss()) boss->RegisterBeat(instance);
    StepBeatMotion(instance, 0.0f);
    return instance;
}

void BeatType77Template::UpdateInstance(BeatInstance* instance, float dt) {
    StepBeatMotion(instance, dt);
    float runnerX;
    if (!GetFirstRunnerX(&runnerX)) return;
    float d = instance->GetPosition().x - runnerX;
    CueCyberBossFire(instance, d);
    if (std::fabs(d - GetCyberBossFireDistance()) < kHalfStepWindow) {
        instance->SetPartGroup(2, false);
        instance->PlayEffect(GetEffectIndex(kBeatEffectActivate));
    }
}

void BeatType77Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    const CyberBoss* boss = CurrentCyberBoss();
    if (boss == nullptr) {
        BlockBeatTemplate::OnSuccess(instance, playerIndex);
        return;
    }
    AddBeatScore(playerIndex, Tuning::XScoreBonusBlock);
    Vector4 p = instance->GetPosition();
    PlayBeatNote(PickBeatNote(p.y, playerIndex), GetBeatLevelVolume(kBeatNoteVolumeKey), kBeatNoteOnBeat);

    // Back at the rider, whom it reaches two beats later.
    float travel = kCyberBossReturnBeats * GetBeatSecondsPerBeat();
    const PhysicsPlayer* player = GetPlayer(playerIndex);
    b2Vec2 q = player != nullptr ? player->GetPosition2D() : b2Vec2(p.x, p.y);
    Vector4 g = GetCyberBossRiderTarget(*boss);
    float k = 1.0f / travel;
    Vector4 v((g.x - q.x) * k + GetBeatRunSpeed(), (g.y - q.y + kReturnLift) * k, g.z * k, 0.0f);
    instance->SetVelocity3(v);
    instance->SetTarget(Vector4(p.x + travel * v.x, p.y + travel * v.y, 0.0f, 0.0f));
    instance->SetPosition(Vector4(p.x + v.x * kHalfFrame, p.y + v.y * kHalfFrame, 0.0f, 0.0f), false);

    instance->SetPartGroup(3, false);
    if (!IsBeatPlayerGuarded(playerIndex)) instance->SetDone(true);
    RumbleSlot(playerIndex, 1.0f, Tuning::RumbleFramesBlock);
    CountBeatStatistic(kBeatStatisticBlocked, playerIndex);
}

void BeatType77Template::OnReset(BeatInstance* instance, int) {
    Vector4 p = instance->GetPosition();
    instance->SetPosition3(Vector4(p.x, p.y, 0.0f, 0.0f), false);
}

bool BeatType77Template::IsOutOfRange(BeatInstance* instance) {
    const PhysicsPlayer* player = GetPlayer(instance->GetPlayerIndex());
    if ((player != nullptr && player->IsRespawnIssued()) || !instance->IsSpawned() || !instance->IsDone()) return false;
    Vector4 p = instance->GetPosition3();
    if (p.x <= instance->GetTarget().x + kArrivalSlack) return false;
    if (player != nullptr && player->IsHit()) return true;
    // The blocked beat has reached the boss, which loses a life.
    if (CyberBoss* boss = CurrentCyberBoss()) boss->struck = true;
    PlayBeatImpactNote(p.y, instance->GetPlayerIndex());
    return true;
}
