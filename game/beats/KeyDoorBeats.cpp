/*
 * Keys write a bit into the player's playerKeyBits and doors test for it, with GetKeyBit as the
 * one mapping both sides use. Contact by an unguarded player leads to OnSuccess in either class,
 * and that is where the outcome is decided: key taken or ignored, door opened or runner hit. Beats
 * that are merely passed are retired by a shared test that gives no score. Whether keys can be
 * taken is read from the save for the current world each time it matters, so the look chosen on
 * idle and the result of a touch follow the same condition.
 */
#include "game/beats/KeyDoorBeats.h"

#include "game/beats/BeatInstance.h"
#include "game/beats/BeatMotion.h"
#include "game/beats/BeatReactionRules.h"
#include "game/levels/AnimatedModel.h"
#include "game/levels/CurrentWorld.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerSlots.h"

namespace {

constexpr int32_t kFirstKey = 43;
constexpr int32_t kFirstDoor = 50;
constexpr int kKeyKinds = 7;
// By key kind (type - 43): 45 and 46 swap their bits.
constexpr uint8_t kKeyBits[kKeyKinds] = {0x01, 0x02, 0x08, 0x04, 0x10, 0x20, 0x40};

constexpr SoundId kKeySound = 45;
constexpr int kKeyVolumeKey = 5;
constexpr int kTakeableKeyPart = 0;
constexpr int kLockedKeyPart = 1;

bool KeysAreTakeable() { return SaveGame::IsWorldSpecialLevelCompleted(GetCurrentWorldIndex()); }

void PlayKeySound() {
    SoundManager* sound = GetSoundManager();
    if (sound != nullptr) sound->PlayOnBeat(SoundIdToEvent(kKeySound), sound->GetLevelVolume(kKeyVolumeKey));
}

// The pass test of keys and doors.
void DoneWhenPassed(BeatInstance* instance, int playerIndex) {
    // A guarded player leaves the beat as it is, so a later call can still retire it.
    if (IsBeatPlayerGuarded(playerIndex)) return;
    if (IsBeatPassedBy(instance, playerIndex, kBeatPassMargin)) instance->SetDone(true);
}

}  // namespace

uint8_t GetKeyBit(int32_t type) {
    // A key and its door share an index into the table: key 45 and door 52 both have index 2 and
    // give 0x08, key 46 and door 53 have index 3 and give 0x04.
    if (type >= kFirstKey && type < kFirstKey + kKeyKinds) return kKeyBits[type - kFirstKey];
    if (type >= kFirstDoor && type < kFirstDoor + kKeyKinds) return kKeyBits[type - kFirstDoor];
    return 0;
}

void BeatTypes43To49Template::CreatePart(int group, BeatInstance* instance) {
    if (group != 1) {
        BeatTemplate::CreatePart(group, instance);
        return;
    }
    // Scene order becomes part order, and OnIdle picks by that index, so the takeable look must be
    // scene 0 and the locked look scene 1.
    for (int i = 0; i < GetPartSceneCount(group); ++i) {
        AnimatedModel* model = new AnimatedModel();
        model->LoadFromScene(GetPartScene(group, i), 0);
        instance->AddPart(group, model);
    }
}

void BeatTypes43To49Template::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void BeatTypes43To49Template::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    OnSuccess(instance, playerIndex);
}

void BeatTypes43To49Template::OnHit(BeatInstance* instance, int playerIndex) { DoneWhenPassed(instance, playerIndex); }

void BeatTypes43To49Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    // A locked key returns before anything changes: it is not done and stays in play until the
    // pass test retires it.
    if (!KeysAreTakeable()) return;
    PhysicsPlayer* player = GetPlayer(playerIndex);
    // A second key of the same kind leaves the bits as they were, but the score and the key count
    // below still rise.
    if (player != nullptr) player->playerKeyBits |= GetKeyBit(GetType());
    RunRecord* record = GetRunRecord(playerIndex);
    if (record != nullptr) {
        record->AddScore(Tuning::XScoreBonusKey);
        // The bonus tally is given the multiplied points, while AddScore takes the plain tuning
        // value.
        record->AddBonusPoints(kBonusKeys, record->GetMultipliedPoints(Tuning::XScoreBonusKey));
    }
    PlayKeySound();
    instance->SetDone(true);
    instance->MarkForRemoval();
    RumbleBeatSmall(playerIndex);
    if (record != nullptr) record->SetKeys(record->GetKeys() + 1);
}

void BeatTypes43To49Template::OnIdle(BeatInstance* instance, int playerIndex) {
    (void)playerIndex;
    // The locked branch returns early so that the idle effect plays only on a key that can be
    // taken.
    if (!KeysAreTakeable()) {
        instance->SetPartIndex(kLockedKeyPart);
        instance->SetPartGroup(1, true);
        return;
    }
    instance->SetPartIndex(kTakeableKeyPart);
    instance->SetPartGroup(1, true);
    instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
}

void BeatTypes43To49Template::OnReset(BeatInstance* instance, int playerIndex) { OnIdle(instance, playerIndex); }

void BeatTypes50To56Template::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void BeatTypes50To56Template::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    OnSuccess(instance, playerIndex);
    // Set whatever OnSuccess decided, so a door that hit the runner is done as well and does not
    // depend on the early returns there.
    instance->SetDone(true);
}

void BeatTypes50To56Template::OnHit(BeatInstance* instance, int playerIndex) { DoneWhenPassed(instance, playerIndex); }

void BeatTypes50To56Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    PhysicsPlayer* player = GetPlayer(playerIndex);
    if (player == nullptr) return;
    // The bit is only read, so one key opens every later door of its kind for as long as the bit
    // stays set.
    if ((player->playerKeyBits & GetKeyBit(GetType())) == 0) {
        player->SetHit(true);
        return;
    }
    PlayKeySound();
    RunRecord* record = GetRunRecord(playerIndex);
    if (record != nullptr) record->AddScore(Tuning::XScoreBonusDoor);
    instance->SetPartGroup(3, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
    instance->SetDone(true);
    RumbleBeatSmall(playerIndex);
}
