/*
 * These beats drive the Cyber and Gears bosses, and the current boss object is the state they
 * share. A type-82 leader, on spawning, moves the Cyber boss's phase on if needed and lays out the
 * members of its current pattern around itself. Lane beats then watch their distance to the boss's
 * home and to the runner, and raise the boss's lane cue. Type 89 reports a hit when it reaches the
 * Gears boss. Without the matching boss the beats still move, but send no signals.
 */
#include "game/beats/LateBossBeats.h"

#include <cmath>

#include "engine/platform/os/Log.h"
#include "game/beats/BeatFamilyRules.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatMotion.h"
#include "game/beats/BeatSpawnRequest.h"
#include "game/bosses/BossBeatSignals.h"
#include "game/bosses/CurrentBoss.h"
#include "game/bosses/CyberBoss.h"
#include "game/bosses/GearsBoss.h"
#include "game/levels/CurrentWorld.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerSlots.h"

namespace {

constexpr int kFirstLaneType = 78;
constexpr int kLastLaneType = 81;
// The lane beats act only above the track height less this.
constexpr float kLaneBeatDrop = 2.0f;
// A leader is a trigger from the track height less this up.
constexpr float kTriggerDrop = 1.0f;
constexpr int kFirstGroupNumber = 1;
constexpr int kLastGroupNumber = 6;
constexpr SoundId kLaneTickSound = 14;
constexpr int kLaneTickVolumeKey = 400;
// A type-89 beat is retired only this far behind the camera window's left edge.
constexpr float kGearsBeatBehind = 17.0f;
constexpr float kCameraRangeHalfWidth = 12.75f;

template <class Boss>
Boss* CurrentBoss() {
    return GetCurrentBossOf<Boss>();
}

// The leader's group number 1..6 into out; a number outside is logged and false.
bool GetLeaderGroup(const BeatInstance* instance, int* out) {
    int32_t number = instance->GetParams().GetInt(1);
    // On failure the output is left unset, so callers must check the result before using the
    // number.
    if (number < kFirstGroupNumber || number > kLastGroupNumber) {
        LogMessage("BeatType82Template: group %d of %s is not 1 to 6", static_cast<int>(number),
                   instance->GetTemplate()->GetName());
        return false;
    }
    *out = number;
    return true;
}

}  // namespace

BeatInstance* CyberBossBeatTemplate::CreateInstance(int, const BeatSpawnRequest& request) {
    auto* instance = new GenericBeatInstance(request);
    if (CyberBoss* boss = CurrentBoss<CyberBoss>()) boss->RegisterBeat(instance);
    return instance;
}

void CyberBossBeatTemplate::UpdateInstance(BeatInstance* instance, float dt) {
    StepBeatMotion(instance, dt);
    CyberBoss* boss = CurrentBoss<CyberBoss>();
    if (boss == nullptr) return;
    Vector4 at = instance->GetPosition();
    // With a track height of 10, a beat at y 8 only moves, while one at 8.1 goes on to the lane
    // logic.
    if (at.y <= GetCyberBossTrackHeight() - kLaneBeatDrop) return;
    float bossX = boss->position.x;
    // The distance closed in this very step, so the tick window below scales with dt.
    float closing = std::fabs((GetBeatRunSpeed() - instance->GetVelocity().x) * dt);
    float home = bossX - GetCyberBossHomeDistance();

    // The idle flag makes the look start once; OnIdle clears the flag, which lets it start again.
    if (at.x > home + GetCyberBossLaneStart() && !instance->IsIdle() && instance->IsSpawned()) {
        instance->SetPartGroup(1, true);
        instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
        instance->SetIdle(true);
    }
    float toStrike = at.x - home - GetCyberBossLaneEnd();
    // The window is one step's closing wide, so a steady approach ticks about once. With closing
    // 0.2 and 0.5 seconds per beat, it accepts toStrike between -0.15 and 0.05. A step of zero
    // time has an empty window and cannot tick.
    if (std::fabs(0.5f * GetBeatSecondsPerBeat() * closing + toStrike) < 0.5f * closing) {
        if (SoundManager* sound = GetSoundManager())
            sound->PlayOnBeat(SoundIdToEvent(kLaneTickSound), sound->GetLevelVolume(kLaneTickVolumeKey));
    }
    float runnerX;
    if (!GetFirstRunnerX(&runnerX)) return;
    // Measured from the runner, not from the boss's home as above. The success flag set inside
    // keeps the cue from being raised again on the next step.
    if (at.x > runnerX + GetCyberBossLaneEnd() && !instance->IsSuccess() && instance->IsSpawned()) {
        instance->SetPartGroup(2, false);
        instance->PlayEffect(GetEffectIndex(kBeatEffectActivate));
        instance->SetDone(true);
        instance->SetSuccess(true);
        instance->SetVisible(false);
        boss->laneCue = true;
    }
}

// Touching a lane beat does nothing; its outcome is decided by distance in UpdateInstance.
void CyberBossBeatTemplate::OnContact(BeatInstance*, int) {}

void CyberBossBeatTemplate::OnHit(BeatInstance*, int) {}

void CyberBossBeatTemplate::OnActivate(BeatInstance*, int) {}

// Shows nothing itself: clearing the flag leaves it to UpdateInstance to start the idle look once
// the beat is beyond the lane start.
void CyberBossBeatTemplate::OnIdle(BeatInstance* instance, int) { instance->SetIdle(false); }

BeatInstance* BeatType82Template::CreateInstance(int, const BeatSpawnRequest& request) {
    auto* instance = new GenericBeatInstance(request);
    // An instance whose own params have type -1 takes the group word from the template, and this
    // must happen before GetLeaderGroup reads it below.
    if (GetParams().type == 82 && instance->GetParams().type == -1)
        instance->GetParams().SetWord(1, GetParams().GetWord(1));
    CyberBoss* boss = CurrentBoss<CyberBoss>();
    int group;
    // Registration needs a leader below the track height, while OnSpawn acts from the height less
    // 1 up. At a height of 10, a leader at y 8 only registers, one at 10 only triggers and one at
    // 9.5 does both. The group is read last, so a bad number is logged only when the other
    // conditions hold.
    if (boss != nullptr && instance->GetPosition().y < GetCyberBossTrackHeight() && GetLeaderGroup(instance, &group))
        boss->RegisterBeat(instance);
    return instance;
}

void BeatType82Template::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void BeatType82Template::OnSpawn(BeatInstance* instance, int) {
    CyberBoss* boss = CurrentBoss<CyberBoss>();
    if (boss == nullptr) return;
    Vector4 leader = instance->GetPosition();
    if (leader.y < GetCyberBossTrackHeight() - kTriggerDrop) return;
    int number;
    if (!GetLeaderGroup(instance, &number)) return;
    // Group numbers start at 1 and the boss's phases at 0, so number 3 becomes group 2.
    int group = number - 1;
    // A phase already reached is not started again; at most a new rider path is picked. Otherwise
    // groups 2 and 4 are started by number and the rest advance from the present phase: in phase
    // 1, number 3 calls StartPhase(2), and in phase 2, number 4 calls AdvancePhase.
    if (boss->patternPhase >= group) {
        if (boss->patternIndex == 1) boss->PickNextRiderPath();
    } else if (group == 2 || group == 4) {
        boss->StartPhase(group);
    } else {
        boss->AdvancePhase();
    }
    // Fetched after the phase change above, so the members placed belong to the phase just chosen.
    if (const PatternRecord* pattern = boss->GetCurrentPattern()) {
        for (BeatInstance* member : pattern->members) {
            // Reset comes before placing, so that nothing it restores can override the new
            // position.
            member->Reset();
            const BeatSpawnRequest* placed = member->FindSavedRequest();
            // A member without a saved request has been reset but is neither moved nor updated
            // here.
            if (placed == nullptr) continue;
            // Keeps each member's offset from the pattern's anchor. A member saved at x 105 with
            // the anchor at 100 lands at 255 when the leader is at 250.
            Vector4 at(placed->x - pattern->anchorX + leader.x, placed->y - pattern->anchorY + leader.y, 0.0f, 0.0f);
            int32_t type = member->GetTemplate()->GetType();
            if (type >= kFirstLaneType && type <= kLastLaneType) {
                at.z = GetCyberBossLaneDepth();
                member->SetPosition3(at, false);
            } else {
                member->SetPosition(at, false);
            }
            // An update of zero time lets the member react to its new place without moving on in
            // time.
            member->Update(0.0f);
        }
    }
    // Runs even when there was no current pattern, so the next leader continues from the following
    // one.
    boss->NextPattern();
}

BeatType83Template::BeatType83Template(const BeatTemplateArgs& args) : BeatType09Template(args) {
    // The params the base keeps of type 83 leave out the words: the fixed sound is kept here.
    if (args.params != nullptr && args.params->type == 83) {
        m_hasRecord = true;
        m_event = args.params->GetInt(1);
        m_volume = args.params->GetFloat(2);
    }
}

BeatInstance* BeatType83Template::CreateInstance(int, const BeatSpawnRequest& request) {
    auto* instance = new GenericBeatInstance(request);
    // The sound is filled in before the boss is given the beat, so the boss receives a complete
    // instance.
    FillEvent(instance, m_hasRecord, m_event, m_volume);
    if (CyberBoss* boss = CurrentBoss<CyberBoss>()) boss->RegisterBeat(instance);
    return instance;
}

void BeatType89Template::UpdateInstance(BeatInstance* instance, float dt) {
    StepBeatMotion(instance, dt);
    GearsBoss* boss = CurrentBoss<GearsBoss>();
    // The success flag limits each beat to one hit, though it may stay inside the window for
    // several steps.
    if (boss == nullptr || instance->IsSuccess()) return;
    if (std::fabs(instance->GetPosition().x - boss->position.x - kGearsBossHitOffset) < kGearsBossHitWindow) {
        boss->hit = true;
        instance->SetPartGroup(3, false);
        instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
        instance->SetSuccess(true);
    }
}

void BeatType89Template::OnContact(BeatInstance*, int) {}

void BeatType89Template::OnHit(BeatInstance*, int) {}

bool BeatType89Template::IsOutOfRange(BeatInstance* instance) {
    const PhysicsPlayer* player = GetPlayer(instance->GetPlayerIndex());
    // A beat is kept while a respawn is under way or before it has spawned, wherever the camera
    // stands.
    if ((player != nullptr && player->IsRespawnIssued()) || !instance->IsSpawned()) return false;
    const GameCamera* camera = GetPlayerCamera(instance->GetPlayerIndex());
    if (camera == nullptr) return false;
    // Together the two distances put the limit 29.75 behind the camera: with the camera at x 100,
    // the beat is retired below 70.25.
    return instance->GetPosition().x + kGearsBeatBehind < camera->GetViewPosition().x - kCameraRangeHalfWidth;
}
