/*
 * Lets the runner either save a restart point at a gate or pass it by for a score bonus, while a
 * companion at the same position shows the outcome too. Creating a gate also spawns its companion,
 * and from then on both handle their own contact, hit, idle and reset calls. The gate alone writes
 * the player's and the boss's checkpoint, the score and the sounds; the companion's reactions
 * change just its looks, effect and flags. Both ask IsSavedCheckpoint which look to show, and the
 * success flag keeps a settled beat from counting as skipped.
 */
#include "game/beats/CheckPointBeats.h"

#include <cmath>

#include "engine/core/Str.h"
#include "engine/scene/SceneModelNode.h"
#include "game/beats/BeatFamilyRules.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BeatMotion.h"
#include "game/beats/BeatReactionRules.h"
#include "game/beats/LevelEndBeats.h"
#include "game/bosses/CurrentBoss.h"
#include "game/bosses/LevelBoss.h"
#include "game/levels/AnimatedModel.h"
#include "game/levels/CurrentWorld.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayUi.h"
#include "game/zavuzi/PlayerCharacters.h"
#include "game/zavuzi/PlayerSlots.h"

namespace {

constexpr float kSavedCheckpointReach = 0.1f;
constexpr int kWatersWorld = 1;
constexpr SoundId kSaveSound = 13;
constexpr int kSaveVolumeKey = 13;
constexpr SoundId kSkipSound = 9;
constexpr int kSkipVolumeKey = 14;
constexpr char kCompanionSuffix[] = "_Companion";

struct CompanionScale {
    const char* name;
    float scale;
};
constexpr CompanionScale kCompanionScales[] = {
    {"CheckPoint_Companion", 0.8333333f},  {"CheckPoint2_Companion", 0.75f}, {"CheckPoint3_Companion", 0.85f},
    {"CheckPoint4_Companion", 0.8333333f}, {"CheckPoint5_Companion", 0.75f},
};

struct CharacterWorld {
    uint32_t character;
    int world;
};
// A pair has to match in full: character 2 loses the companion in world 0 but keeps it in world 1.
constexpr CharacterWorld kNoCompanion[] = {{2, 0}, {3, 1}, {4, 2}, {6, 3}, {7, 4}};

void PlayOnBeat(SoundId id, int volumeKey) {
    if (SoundManager* sound = GetSoundManager())
        sound->PlayOnBeat(SoundIdToEvent(id), sound->GetLevelVolume(volumeKey));
}

}  // namespace

// Matches by position and not by pointer, so a newly created beat at the saved spot is recognised
// too. Without a player or a checkpoint nothing counts as saved.
bool IsSavedCheckpoint(const BeatInstance* instance, int playerIndex) {
    const PhysicsPlayer* player = GetPlayer(playerIndex);
    if (player == nullptr || !player->HasCheckpoint()) return false;
    b2Vec2 saved = player->GetCheckpointPosition();
    Vector4 p = instance->GetPosition();
    // A checkpoint at (50, 2) and a beat at (50.05, 2.05) are about 0.07 apart, so they match; a
    // distance above 0.1 does not.
    return std::hypot(saved.x - p.x, saved.y - p.y) < kSavedCheckpointReach;
}

float GetCheckPointCompanionScale(const char* name) {
    for (const CompanionScale& entry : kCompanionScales)
        if (StrEqualNoCase(name, entry.name)) return entry.scale;
    return 1.0f;
}

bool IsCheckPointCompanionSuppressed(uint32_t character, int world) {
    for (const CharacterWorld& pair : kNoCompanion)
        if (pair.character == character && pair.world == world) return true;
    return false;
}

void CheckPointTemplate::CreatePart(int group, BeatInstance* instance) { AddEveryScenePart(this, group, instance); }

BeatInstance* CheckPointTemplate::CreateInstance(int playerIndex, const BeatSpawnRequest& request) {
    BeatInstance* instance = new GenericBeatInstance(request);
    if (IsSavedCheckpoint(instance, playerIndex)) {
        instance->SetPartIndex(1);
        instance->SetPartGroup(1, false);
    }
    if (IsCheckPointCompanionSuppressed(GetPlayerCharacter(playerIndex), GetCurrentWorldIndex())) return instance;
    BeatManager* manager = GetBeatManager(playerIndex);
    char companionName[kBeatNameSize];
    // A name with no room for its suffix can name no template: no companion.
    if (manager == nullptr || !StrFormat(companionName, kBeatNameSize, "%s%s", GetName(), kCompanionSuffix))
        return instance;
    // A gate named "CheckPoint2" looks for "CheckPoint2_Companion", which the scale table then
    // shows at 0.75.
    if (BeatTemplate* companion = manager->FindTemplateOrNull(companionName)) {
        Vector4 p = instance->GetPosition();
        // Spawned at the gate's own position, so IsSavedCheckpoint gives both the same answer.
        manager->SpawnBeat(0.0f, companion, p.x, p.y, 1, nullptr);
    }
    return instance;
}

void CheckPointTemplate::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void CheckPointTemplate::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    OnSuccess(instance, playerIndex);
}

void CheckPointTemplate::OnHit(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    // The boss level of that world saves on any meeting with the gate.
    if (GetCurrentWorldIndex() == kWatersWorld && GetCurrentLevelIndex() == kBossLevelIndex)
        OnSuccess(instance, playerIndex);
    // After a fresh save above, the success flag makes OnFailure return at once, so that save is
    // not followed by the skip bonus.
    if (IsBeatPassedBy(instance, playerIndex, kBeatPassMargin)) OnFailure(instance, playerIndex);
}

void CheckPointTemplate::OnSuccess(BeatInstance* instance, int playerIndex) {
    // A gate that is saved already is closed without a second sound, rumble or boss save.
    if (IsSavedCheckpoint(instance, playerIndex)) {
        instance->SetDone(true);
        return;
    }
    Vector4 p = instance->GetPosition();
    // The gate's position is stored, not the runner's; this is what makes IsSavedCheckpoint true
    // for this gate and its companion from now on.
    if (PhysicsPlayer* player = GetPlayer(playerIndex)) player->SetCheckpoint(p.x, p.y);
    if (LevelBoss* boss = GetCurrentBoss()) boss->SaveCheckpoint();
    PlayOnBeat(kSaveSound, kSaveVolumeKey);
    instance->SetPartIndex(0);
    instance->SetPartGroup(3, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
    instance->SetDone(true);
    // The success flag also blocks OnFailure when the runner later moves past this gate.
    instance->SetSuccess(true);
    RumbleBeatSmall(playerIndex);
}

void CheckPointTemplate::OnFailure(BeatInstance* instance, int playerIndex) {
    // The flag means settled rather than saved: a skip sets it too, so repeated OnHit calls after
    // the pass pay the bonus once. The player's stored checkpoint is untouched, so an earlier one
    // stays in force.
    if (instance->IsSuccess()) return;
    PlayOnBeat(kSkipSound, kSkipVolumeKey);
    instance->SetSuccess(true);
    instance->SetPartIndex(1);
    instance->SetPartGroup(3, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
    instance->SetDone(true);
    RaiseBeatScoreUnmultiplied(playerIndex, Tuning::XScoreBonusCheckpointSkip);
    GetPlayUi().ShowScorePopup(playerIndex, Tuning::XScoreBonusCheckpointSkip);
    GetPlayUi().ShowCheckpoint();
}

void CheckPointTemplate::OnIdle(BeatInstance* instance, int playerIndex) {
    // A saved gate keeps the look that CreateInstance or OnReset gave it.
    if (!IsSavedCheckpoint(instance, playerIndex)) {
        instance->SetPartIndex(0);
        instance->SetPartGroup(1, false);
        instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
    }
    if (PhysicsPlayer* player = GetPlayer(playerIndex)) player->pendingCheckpoint = instance;
}

void CheckPointTemplate::OnActivate(BeatInstance*, int) {}

void CheckPointTemplate::OnReset(BeatInstance* instance, int playerIndex) {
    if (!IsSavedCheckpoint(instance, playerIndex)) return;
    // A gate without parts in group 1 has no saved look to show, so it falls back to looping its
    // group 0, with no effect.
    if (instance->GetPartCount(1) == 0) {
        instance->SetPartIndex(0);
        instance->SetPartGroup(0, true);
    } else {
        instance->SetPartIndex(1);
        instance->SetPartGroup(1, false);
        instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
    }
    // Done is cleared so that the gate can be met again; since it is the saved one, OnSuccess will
    // just close it once more.
    instance->SetDone(false);
}

bool CheckPointTemplate::IsOutOfRange(BeatInstance* instance) { return IsBeatFarBehindCamera(instance); }

void CheckPointCompanionTemplate::CreatePart(int group, BeatInstance* instance) {
    // Remembers where the new parts start so that just those are scaled: with 2 parts present and
    // 3 added, the loop covers 2 to 4.
    int first = instance->GetPartCount(group);
    AddEveryScenePart(this, group, instance);
    float s = GetCheckPointCompanionScale(GetName());
    for (int i = first; i < instance->GetPartCount(group); ++i)
        if (SceneModelNode* root = instance->GetPart(group, i)->GetRoot()) root->SetScale(Vector4(s, s, s, 0.0f));
}

BeatInstance* CheckPointCompanionTemplate::CreateInstance(int playerIndex, const BeatSpawnRequest& request) {
    BeatInstance* instance = new GenericBeatInstance(request);
    if (IsSavedCheckpoint(instance, playerIndex)) {
        instance->SetPartIndex(1);
        instance->SetPartGroup(1, false);
    }
    if (BeatManager* manager = GetBeatManager(playerIndex)) manager->SetCheckpointInstance(instance);
    return instance;
}

void CheckPointCompanionTemplate::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void CheckPointCompanionTemplate::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    OnSuccess(instance, playerIndex);
}

void CheckPointCompanionTemplate::OnHit(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    if (IsBeatPassedBy(instance, playerIndex, kBeatPassMargin)) OnFailure(instance, playerIndex);
}

// Leaves the checkpoint, sound and rumble to the gate's own OnSuccess; doing them here as well
// would double them.
void CheckPointCompanionTemplate::OnSuccess(BeatInstance* instance, int playerIndex) {
    if (IsSavedCheckpoint(instance, playerIndex)) {
        instance->SetDone(true);
        return;
    }
    instance->SetPartIndex(0);
    instance->SetPartGroup(3, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
    instance->SetDone(true);
    instance->SetSuccess(true);
}

// Uses the settled flag as the gate does, but gives no score, popup or sound, since the gate's
// OnFailure has them.
void CheckPointCompanionTemplate::OnFailure(BeatInstance* instance, int) {
    if (instance->IsSuccess()) return;
    instance->SetSuccess(true);
    instance->SetPartIndex(1);
    instance->SetPartGroup(3, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
    instance->SetDone(true);
}

void CheckPointCompanionTemplate::OnIdle(BeatInstance* instance, int playerIndex) {
    // Unlike the gate, the companion sets nothing on the player.
    if (IsSavedCheckpoint(instance, playerIndex)) return;
    instance->SetPartIndex(0);
    instance->SetPartGroup(1, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
}

void CheckPointCompanionTemplate::OnActivate(BeatInstance*, int) {}

void CheckPointCompanionTemplate::OnReset(BeatInstance* instance, int playerIndex) {
    if (!IsSavedCheckpoint(instance, playerIndex)) return;
    instance->SetPartIndex(1);
    // Looped here, while the gate plays the same group once.
    instance->SetPartGroup(1, true);
    instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
    instance->SetDone(false);
}

bool CheckPointCompanionTemplate::IsOutOfRange(BeatInstance* instance) { return IsBeatFarBehindCamera(instance); }
