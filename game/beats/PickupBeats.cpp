// Gold (18), treasure (19) and the mode-up (20).
#include "game/beats/PickupBeats.h"

#include "engine/effects/EffectInstance.h"
#include "game/beats/BeatFamilyRules.h"
#include "game/beats/BeatInstanceKinds.h"
#include "game/beats/BeatMotion.h"
#include "game/beats/BeatReactionRules.h"
#include "game/levels/CharacterUnlocks.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/EffectPools.h"
#include "game/levels/GameRandom.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PlayUi.h"
#include "game/zavuzi/PlayerMode.h"

namespace {

// The volume keys are looked up with GetBeatLevelVolume; they are not volumes themselves.
constexpr int kGoldVolumeKey = 3;
constexpr int kRetroGoldVolumeKey = 601;
constexpr SoundId kRetroGoldSound = 50;
constexpr int kTreasureVolumeKey = 4;
constexpr SoundId kFirstTreasureSound = 35;  // 35 to 38
constexpr int kTreasureSoundCount = 4;
// Treasure numbers 1 to this name a slot of the save data (number - 1).
constexpr int32_t kTreasureSlotNumbers = kSaveUsedTreasureCount;
// The same params word serves both types: a treasure reads it as its number, gold as its coin id.
// A beat has one type, so the two readings do not meet.
constexpr int kTreasureNumberWord = 1;
constexpr int kCoinIdWord = 1;

// The treasure number names a save slot.
bool IsSlotTreasure(int32_t number) { return number >= 1 && number <= kTreasureSlotNumbers; }

// The effect of the player's current mode, handed to effect pool 0 at the
// instance's (x, y, 0); none in the retro worlds or without the effect.
void FireModeEffect(const BeatInstance* instance, int playerIndex, uint32_t effect) {
    // The effect comes from the mode the player is in at the time of the call, so callers that
    // change the mode must mind the order.
    PlayerMode* mode = GetPlayerMode(playerIndex);
    if (mode == nullptr) return;
    EffectInstance* emitter = mode->GetRecord()->GetEffect()->GetEmitter(effect);
    if (emitter == nullptr) return;
    // Placed before the hand-over, so that the pool receives it already at the pick-up's position.
    emitter->SetPosition(instance->GetPosition());
    DeferEffectRelease(emitter, 0);
}

// A pick-up's sound: played at volume 0 on the tick, its cue then set to the
// volume at once, so a held cue waits silent at that volume.
void PlayPickupSound(int event, float volume, int32_t timing) {
    // Any timing other than kBeatNoteOnBeat is played on the half beat. A missing sound manager or
    // cue just means silence.
    SoundManager* sound = GetSoundManager();
    if (sound == nullptr) return;
    SoundCue* cue = timing == kBeatNoteOnBeat ? sound->PlayOnBeat(event, 0.0f) : sound->PlayOnHalfBeat(event, 0.0f);
    if (cue != nullptr) cue->SetVolume(volume, 0.0f);
}

// Adds the points to the score (the mode multiplier applies there) and, multiplied, to the bonus kind.
void AddBonus(RunRecord* record, int kind, int32_t points) {
    // The score gets the plain points and the bonus kind the multiplied ones. At a multiplier of
    // 2, 100 points go in as 100 here and as 200 below; passing 200 to AddScore would multiply
    // twice.
    record->AddScore(points);
    record->AddBonusPoints(kind, record->GetMultipliedPoints(points));
}

// Ends gold and mode-ups, which vanish at once. Treasure does not use it, as its success look has
// to stay visible.
void Retire(BeatInstance* instance) {
    instance->SetDone(true);
    instance->MarkForRemoval();
    instance->SetVisible(false);
    instance->SetSuccess(true);
}

}  // namespace

// Counts the coin towards the total when it is queued, not when it is made or collected. It tests
// the same switch as CreateInstance, so that coins that are never made do not raise the total.
void BeatType18Template::OnSpawnQueued(int playerIndex) {
    if (!Tuning::DebugEnableGold) return;
    if (RunRecord* record = GetRunRecord(playerIndex)) record->SetGoldTotal(record->GetGoldTotal() + 1);
}

// Gives null with gold switched off, so the caller must cope with a request that yields no
// instance.
BeatInstance* BeatType18Template::CreateInstance(int, const BeatSpawnRequest& request) {
    return Tuning::DebugEnableGold ? new GenericBeatInstance(request) : nullptr;
}

void BeatType18Template::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void BeatType18Template::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    OnSuccess(instance, playerIndex);
}

// Until the runner is past, nothing is changed and the coin can still be touched. A missed coin
// becomes done without success.
void BeatType18Template::OnHit(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    if (IsBeatPerfectModeSuccess(instance)) {
        OnSuccess(instance, playerIndex);
    } else if (IsBeatPassedBy(instance, playerIndex, kBeatPassMargin)) {
        instance->SetDone(true);
    }
}

// The record is updated even for a guarded player; only sound and effect are held back. There is
// no test for an earlier success, so it must be called once per coin. Retire comes last, after the
// effect has taken the position.
void BeatType18Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    if (RunRecord* record = GetRunRecord(playerIndex)) {
        record->AddGold();
        record->SetGoldFlag(instance->GetParams().GetInt(kCoinIdWord), true);
        AddBonus(record, kBonusGold, Tuning::XScoreBonusGold);
    }
    if (!IsBeatPlayerGuarded(playerIndex)) {
        if (IsRetroWorld(GetCurrentWorldIndex())) {
            PlayPickupSound(SoundIdToEvent(kRetroGoldSound), GetBeatLevelVolume(kRetroGoldVolumeKey),
                            kBeatNoteOnHalfBeat);
        } else if (SoundManager* sound = GetSoundManager()) {
            // A negative index is kept from the cast, which would turn -1 into 4294967295.
            int note =
                playerIndex >= 0 ? sound->GetNotePlayer().PickAlternatingNote(static_cast<uint32_t>(playerIndex)) : -1;
            PlayPickupSound(note, GetBeatLevelVolume(kGoldVolumeKey), kBeatNoteOnHalfBeat);
        }
        FireModeEffect(instance, playerIndex, kGameEffectCollect);
    }
    Retire(instance);
}

// Group 1 needs all its scenes because OnIdle picks between part 0 and part 1.
void BeatType19Template::CreatePart(int group, BeatInstance* instance) {
    if (group == 1) {
        AddEveryScenePart(this, group, instance);
    } else {
        BeatTemplate::CreatePart(group, instance);
    }
}

BeatInstance* BeatType19Template::CreateInstance(int, const BeatSpawnRequest& request) {
    return Tuning::DebugEnableGold ? new GenericBeatInstance(request) : nullptr;
}

void BeatType19Template::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void BeatType19Template::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    OnSuccess(instance, playerIndex);
}

// As with gold, a missed treasure becomes done without success, and nothing is saved.
void BeatType19Template::OnHit(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    if (IsBeatPerfectModeSuccess(instance)) {
        OnSuccess(instance, playerIndex);
    } else if (IsBeatPassedBy(instance, playerIndex, kBeatPassMargin)) {
        instance->SetDone(true);
    }
}

// Part 1 is the look of a treasure already found, part 0 that of any other. The slot test comes
// first, so the save is asked only for valid slots: number 1 asks for slot 0, while 0 and negative
// numbers go straight to part 0.
void BeatType19Template::OnIdle(BeatInstance* instance, int) {
    int32_t number = instance->GetParams().GetInt(kTreasureNumberWord);
    bool found = IsSlotTreasure(number) && SaveGame::IsTreasureFound(number - 1);
    instance->SetPartIndex(found ? 1 : 0);
    instance->SetPartGroup(1, true);
    instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
}

// The number decides between three cases. A negative one is only noted in the run record, so -3 is
// kept as 3 and no save data changes. One already found just shows the coin, without success look
// or success flag. Anything else is new and may write to the save. All three then share the bonus,
// the sound and done.
void BeatType19Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    int32_t number = instance->GetParams().GetInt(kTreasureNumberWord);
    RunRecord* record = GetRunRecord(playerIndex);
    if (number < 0) {
        // Negated without overflow: the most negative number stays as it is.
        if (record != nullptr) record->SetCollectedTreasure(static_cast<int32_t>(0u - static_cast<uint32_t>(number)));
        instance->SetPartGroup(3, false);
        instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
        instance->SetSuccess(true);
    } else if (IsSlotTreasure(number) && SaveGame::IsTreasureFound(number - 1)) {
        GetPlayUi().SetCoin(playerIndex, true);
    } else {
        // A new treasure, or one without a slot (0, or a number past the slots).
        instance->SetPartGroup(3, false);
        instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
        instance->SetSuccess(true);
        // Marked only now, after the branch was chosen on the slot still being unfound. The level
        // result below is flagged even for a treasure without a slot.
        if (IsSlotTreasure(number)) SaveGame::MarkTreasureFound(number - 1);
        if (SaveLevelResult* result = SaveGame::GetLevelResult(GetCurrentWorldIndex(), GetCurrentLevelIndex(), -1))
            result->treasureFound = 1;
        GetPlayUi().SetCoin(playerIndex, true);
        // Filled by GetCostumeForUnlock, which the && order calls before IsCostumeFound reads
        // them. A costume found earlier is neither marked nor shown again.
        int character = 0;
        int costume = 0;
        if (IsSlotTreasure(number) && GetCostumeForUnlock(number - 1, &character, &costume) &&
            !SaveGame::IsCostumeFound(character, costume)) {
            SaveGame::MarkCostumeFound(character, costume);
            GetPlayUi().ShowCostumePopup(character, costume);
        }
    }
    if (record != nullptr) AddBonus(record, kBonusTreasure, Tuning::XScoreBonusTreasure);
    if (!IsBeatPlayerGuarded(playerIndex)) {
        // A random number of 7 leaves 3 over 4 and gives sound 38.
        SoundId sound = kFirstTreasureSound + GameRand() % kTreasureSoundCount;
        PlayPickupSound(SoundIdToEvent(sound), GetBeatLevelVolume(kTreasureVolumeKey), kBeatNoteOnBeat);
        FireModeEffect(instance, playerIndex, kGameEffectCollect);
    }
    // Done without removal or hiding, so the part group chosen above can still be seen.
    instance->SetDone(true);
}

// Unlike gold and treasure, made whatever the gold switch says.
BeatInstance* BeatType20Template::CreateInstance(int, const BeatSpawnRequest& request) {
    return new GenericBeatInstance(request);
}

void BeatType20Template::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

// A guarded player gets nothing at all and the beat stays in play, unlike gold, which still
// scores. The effect is fired before ModeUp, so it belongs to the mode being left; the bonus is
// added after it, with the multiplier that holds by then.
void BeatType20Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    FireModeEffect(instance, playerIndex, kGameEffectModeUp);
    if (PlayerMode* mode = GetPlayerMode(playerIndex)) mode->ModeUp();
    if (RunRecord* record = GetRunRecord(playerIndex)) AddBonus(record, kBonusModeUps, Tuning::XScoreBonusModeUp);
    RumbleBeatSmall(playerIndex);
    Retire(instance);
}

// No bonk: nothing happens until the runner is past, then the missed beat stops where it is, done
// but without success.
void BeatType20Template::OnFailure(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    if (!IsBeatPassedBy(instance, playerIndex, kBeatPassMargin)) return;
    instance->SetDone(true);
    instance->SetVelocity3(Vector4());
}
