/*
 * Carries out what pads, trampolines and speed boosts do to the runner, the score and the sound. A
 * super jump pad works in two stages: contact just leaves its strength and instance on the player,
 * and the score, sound and effect wait for OnSuccess. Types 27 and 28 succeed at the contact
 * itself, and type 38 sets the player's boost flag there. Types 35 to 37 ignore contact and are
 * done once passed. Perfect mode can send a pad straight to OnSuccess.
 */
#include "game/beats/JumpPadBeats.h"

#include "game/beats/BeatInstance.h"
#include "game/beats/BeatMotion.h"
#include "game/beats/BeatReactionRules.h"
#include "game/bosses/CurrentBoss.h"
#include "game/bosses/SkyBoss.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/GameRandom.h"
#include "game/save/RunRecord.h"
#include "game/save/RunStats.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerSlots.h"

namespace {

constexpr SoundId kRetroPadSound = 62;
constexpr int kRetroPadVolumeKey = 605;
constexpr int kPadVolumeKey = 21;
constexpr int kTrampolineNoteVolumeKey = 1;
constexpr int kTrampolineNoteKind = 0;

// Two sounds per strength, drawn at random; the retro worlds' own one.
void PlayPadSound(int32_t type) {
    SoundManager* sound = GetSoundManager();
    if (sound == nullptr) return;
    if (IsRetroWorld(GetCurrentWorldIndex())) {
        sound->PlayOnBeat(SoundIdToEvent(kRetroPadSound), sound->GetLevelVolume(kRetroPadVolumeKey));
        return;
    }
    // Gives strength n the ids 2n - 1 and 2n: strength 1 draws from 1 and 2, strength 3 from 5 and
    // 6. The type must have a strength, since 0 would fall below the first pair.
    SoundId id = 2 * GetSuperJumpStrength(type) - (GameRand() & 1);
    sound->PlayOnBeat(SoundIdToEvent(id), sound->GetLevelVolume(kPadVolumeKey));
}

void AddScore(int playerIndex, int32_t points) {
    RunRecord* record = GetRunRecord(playerIndex);
    if (record != nullptr) record->AddScore(points);
}

}  // namespace

// Serves both as the player's springType and as the base for choosing the pad sounds, so a change
// here alters both.
uint8_t GetSuperJumpStrength(int32_t type) {
    switch (type) {
        case 24:
        case 63:
            return 1;
        case 25:
            return 2;
        case 26:
            return 3;
        default:
            return 0;
    }
}

void SuperJumpPadTemplate::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void SuperJumpPadTemplate::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    if (IsBeatPerfectModeSuccess(instance)) {
        OnSuccess(instance, playerIndex);
        return;
    }
    PhysicsPlayer* player = GetPlayer(playerIndex);
    if (player == nullptr) return;
    // Neither scored nor done yet: this call leaves the pad open for a later OnSuccess.
    player->springType = GetSuperJumpStrength(GetType());
    player->springInstance = instance;
}

void SuperJumpPadTemplate::OnHit(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    if (IsBeatPerfectModeSuccess(instance)) OnSuccess(instance, playerIndex);
}

// Does not ask for the guard itself; OnContact and OnHit do so before calling.
void SuperJumpPadTemplate::OnSuccess(BeatInstance* instance, int playerIndex) {
    AddScore(playerIndex, Tuning::XScoreBonusSuperJump);
    PlayPadSound(GetType());
    instance->SetPartGroup(3, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
    instance->SetDone(true);
    instance->SetSuccess(true);
}

void BeatType63Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    SkyBoss* boss = GetCurrentBossOf<SkyBoss>();
    if (boss != nullptr) {
        // The position is filled in before the flag that announces it. Without a SkyBoss the beat
        // acts as a plain pad of strength 1.
        boss->strikeTarget = instance->GetPosition3();
        boss->strikeTargetSet = true;
    }
    SuperJumpPadTemplate::OnSuccess(instance, playerIndex);
}

void BeatTypes27To28Template::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void BeatTypes27To28Template::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    OnSuccess(instance, playerIndex);
}

void BeatTypes27To28Template::OnHit(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    if (IsBeatPerfectModeSuccess(instance)) OnSuccess(instance, playerIndex);
}

void BeatTypes27To28Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    const PhysicsPlayer* player = GetPlayer(playerIndex);
    // A hit or missing runner earns nothing, yet the beat is still closed below as done and a
    // success.
    if (player != nullptr && !player->IsHit()) {
        instance->SetPartGroup(3, false);
        instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
        AddScore(playerIndex, Tuning::XScoreBonusGoomba);
        SoundManager* sound = GetSoundManager();
        // Retro worlds get no sound here, but the score, count and rumble still apply.
        if (sound != nullptr && !IsRetroWorld(GetCurrentWorldIndex())) {
            int note = sound->GetNotePlayer().PickNote(kTrampolineNoteKind, instance->GetPosition().y,
                                                       static_cast<uint32_t>(playerIndex));
            sound->PlayOnHalfBeat(note, sound->GetLevelVolume(kTrampolineNoteVolumeKey));
            // Type 28 has no strength of its own, so it borrows type 24's: strength 1, sounds 1 or
            // 2. The note goes on the half beat, this one on the beat.
            if (GetType() == kBeatType28) PlayPadSound(24);
        }
        RunStats::CountTrampolineJumpedOn(playerIndex);
        RumbleBeatSmall(playerIndex);
    }
    instance->SetDone(true);
    instance->SetSuccess(true);
}

void BeatTypes35To37Template::UpdateInstance(BeatInstance* instance, float dt) {
    int playerIndex = instance->GetPlayerIndex();
    // Checked before the motion step, so a guarded player holds up the beat's movement as well as
    // its passing test.
    if (IsBeatPlayerGuarded(playerIndex)) return;
    StepBeatMotion(instance, dt);
    if (IsBeatPassedBy(instance, playerIndex, 0.0f)) instance->SetDone(true);
}

void BeatTypes35To37Template::OnContact(BeatInstance* instance, int playerIndex) {
    (void)instance;
    (void)playerIndex;
}

void BeatTypes35To37Template::OnHit(BeatInstance* instance, int playerIndex) {
    (void)instance;
    (void)playerIndex;
}

void BeatTypes35To37Template::OnReset(BeatInstance* instance, int playerIndex) {
    (void)playerIndex;
    instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
}

void BeatType38Template::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void BeatType38Template::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    AddScore(playerIndex, Tuning::XScoreBonusSpeedBoost);
    instance->SetPartGroup(3, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
    PhysicsPlayer* player = GetPlayer(playerIndex);
    if (player != nullptr) player->boost = true;
    // Marked done but, unlike the pads, not a success.
    instance->SetDone(true);
}

void BeatType38Template::OnHit(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    // A boost that was missed is closed without score once the runner is past it.
    if (IsBeatPassedBy(instance, playerIndex, kBeatPassMargin)) instance->SetDone(true);
}
