/*
 * Stages the cannon shot that ends a level and measures where the runner meets the target. The two
 * beats do not call each other; they work through the runner's cannonStage and cannonInstance.
 * Activating the cannon writes stage 1 and the instance, firing it records a miss, and the
 * target's update waits for stage 3. Contact with the target then writes stage 5, clears the
 * instance and replaces the miss with a measured offset. So the shot has to come before the
 * contact, or the miss would overwrite the result.
 */
#include "game/beats/CannonBeats.h"

#include <cmath>

#include "game/beats/BeatFamilyRules.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BeatMotion.h"
#include "game/levels/AnimatedModel.h"
#include "game/levels/GameRandom.h"
#include "game/save/Achievements.h"
#include "game/save/RunRecord.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayUi.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerSlots.h"

namespace {

constexpr float kIdleTurnDegrees = 135.0f;
constexpr int8_t kStageEntering = 1;
constexpr int8_t kStageInFlight = 3;
constexpr int8_t kStageTargetReached = 5;
constexpr SoundId kFirstShotSound = 28;  // 28 to 30
constexpr int kShotSoundCount = 3;
constexpr int kShotVolumeKey = 20;
constexpr SoundId kFirstImpactSound = 39;  // 39 to 42
constexpr int kImpactSoundCount = 4;
constexpr int kImpactVolumeKey = 7;
constexpr float kImpactSoundDelay = 0.09166667f;
constexpr float kLandingLead = 0.5f;  // the runner lands this far before the target's origin
constexpr float kBullseyeOffset = 1.0f;
constexpr int kBullseyeAchievement = 17;
constexpr float kImpactRumbleStrength = 0.8f;
constexpr float kImpactRumbleSeconds = 0.75f;
constexpr int kShotPartGroup = 3;
constexpr int kShotPartIndex = 2;

void SetMissed(int playerIndex) {
    if (RunRecord* record = GetRunRecord(playerIndex)) record->SetTargetOffset(kNoTargetOffset);
}

}  // namespace

void BeatType58Template::CreatePart(int group, BeatInstance* instance) { AddEveryScenePart(this, group, instance); }

BeatInstance* BeatType58Template::CreateInstance(int playerIndex, const BeatSpawnRequest& request) {
    BeatInstance* instance = new GenericBeatInstance(request);
    if (BeatManager* manager = GetBeatManager(playerIndex)) manager->SetType58Instance(instance);
    return instance;
}

void BeatType58Template::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void BeatType58Template::OnContact(BeatInstance* instance, int) { StepBeatMotion(instance, 0.0f); }

void BeatType58Template::OnHit(BeatInstance*, int) {}

void BeatType58Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
    Vector4 p = instance->GetPosition();
    // A cannon at (10, 2) puts its flash at (10.5, 3), half a unit along x and one up.
    instance->SetEffectOffset(Vector4(p.x + 0.5f, p.y + 1.0f, 0.0f, 0.0f), true);
    // A cannon whose shot part has no clip keeps its present look; the rest of the shot goes on.
    if (instance->GetPartClipCount(0, kShotPartGroup, kShotPartIndex) > 0) {
        instance->SetPartIndex(kShotPartIndex);
        instance->SetPartGroup(kShotPartGroup, false);
    }
    // The remainder picks one of three ids: a draw of 7 gives 7 % 3 = 1, so sound 29.
    if (SoundManager* sound = GetSoundManager())
        sound->PlaySound(SoundIdToEvent(kFirstShotSound + GameRand() % kShotSoundCount),
                         sound->GetLevelVolume(kShotVolumeKey));
    instance->SetDone(true);
    SetMissed(playerIndex);
}

void BeatType58Template::OnIdle(BeatInstance* instance, int playerIndex) {
    BeatTemplate::OnIdle(instance, playerIndex);
    // Set after the common idle so that this turn stands whatever rotation that left.
    instance->SetRotation(Vector4(0.0f, 0.0f, kIdleTurnDegrees, 0.0f));
}

void BeatType58Template::OnActivate(BeatInstance* instance, int playerIndex) {
    BeatTemplate::OnActivate(instance, playerIndex);
    PhysicsPlayer* player = GetPlayer(playerIndex);
    if (player == nullptr) return;
    player->cannonStage = kStageEntering;
    player->cannonInstance = instance;
}

BeatInstance* BeatType59Template::CreateInstance(int playerIndex, const BeatSpawnRequest& request) {
    BeatInstance* instance = new GenericBeatInstance(request);
    if (BeatManager* manager = GetBeatManager(playerIndex)) manager->SetType59Instance(instance);
    return instance;
}

// The idle and activated flags act as latches, so a look is not started again on every update. The
// early return leaves the clip check to the next update, after group 1 has been set.
void BeatType59Template::UpdateInstance(BeatInstance* instance, float dt) {
    StepBeatMotion(instance, dt);
    if (!instance->IsIdle()) {
        const PhysicsPlayer* player = GetPlayer(instance->GetPlayerIndex());
        if (player != nullptr && player->cannonStage == kStageInFlight) {
            instance->SetPartGroup(1, false);
            instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
            instance->SetIdle(true);
        }
        return;
    }
    AnimatedModel* part = instance->GetCurrentPart();
    if (instance->IsActivated() || part == nullptr) return;
    int t = static_cast<int>(part->GetChannelTime(0));
    int length = static_cast<int>(part->GetClipLength(0, 0));
    // Times are cut to whole frames, so a clip of length 30 matches from 29.0 up to just under
    // 30.0.
    if (t + 1 == length) {
        instance->SetPartGroup(2, true);
        instance->PlayEffect(GetEffectIndex(kBeatEffectActivate));
        instance->SetActivated(true);
    }
}

void BeatType59Template::OnContact(BeatInstance* instance, int playerIndex) {
    PhysicsPlayer* player = GetPlayer(playerIndex);
    if (player == nullptr) return;
    player->cannonStage = kStageTargetReached;
    player->cannonInstance = nullptr;
    b2Vec2 p = player->GetPosition2D();
    Vector4 target = instance->GetPosition();
    // Only x is snapped: a target at x 100 puts the runner at 99.5, and the height they arrived at
    // is kept for the offset below.
    player->SetPosition2D(target.x - kLandingLead, p.y);

    float bounds[4];
    GetBounds(bounds);
    float anim[4];
    player->GetAnimBounds(anim);
    float halfRunner = (anim[3] - anim[1]) / 2.0f;
    // Half of each height is added to find the centres, and a positive offset means the target's
    // centre is higher. Target y 2 with bounds 0 to 4 gives 4; runner y 3 with bounds 0 to 1.6
    // gives 3.8; the offset 0.2 is within 1.0 and unlocks the achievement.
    float offset = (target.y + (bounds[3] - bounds[1]) / 2.0f) - (p.y + halfRunner);
    if (std::fabs(offset) <= kBullseyeOffset) UnlockAchievement(kBullseyeAchievement);
    if (RunRecord* record = GetRunRecord(playerIndex)) {
        record->SetTargetOffset(offset);
        GetPlayUi().ShowTargetBonus(record->GetTargetRing());
    }

    instance->SetPartGroup(3, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
    instance->SetEffectOffset(Vector4(target.x - kLandingLead, p.y, 0.0f, 0.0f), true);
    if (SoundManager* sound = GetSoundManager())
        sound->PlayDelayed(kImpactSoundDelay, SoundIdToEvent(kFirstImpactSound + GameRand() % kImpactSoundCount),
                           sound->GetLevelVolume(kImpactVolumeKey));
    // An index at or past kPlayerCount gets no rumble.
    if (playerIndex < kPlayerCount) RumbleSlot(playerIndex, kImpactRumbleStrength, kImpactRumbleSeconds);
    instance->SetDone(true);
}

void BeatType59Template::OnHit(BeatInstance*, int playerIndex) { SetMissed(playerIndex); }

// Clearing the flag keeps UpdateInstance in its waiting branch until the shot is in flight.
void BeatType59Template::OnIdle(BeatInstance* instance, int) { instance->SetIdle(false); }

// UpdateInstance activates the target at the end of its clip, so nothing is left to do here.
void BeatType59Template::OnActivate(BeatInstance*, int) {}
