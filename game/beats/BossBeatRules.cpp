/*
 * Plays sounds and chord notes for the boss beats and starts their rumble, keeping no state of its
 * own: each call reads the current sound manager, world or tempo afresh.
 */
#include "game/beats/BossBeatRules.h"

#include "game/beats/BeatFamilyRules.h"
#include "game/levels/CurrentWorld.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PlayerInput.h"

void PlayBossBeatSound(SoundId id, int volumeKey) {
    SoundManager* sound = GetSoundManager();
    if (sound != nullptr) sound->PlaySound(SoundIdToEvent(id), sound->GetLevelVolume(volumeKey));
}

void PlayBossBeatSoundDelayed(float seconds, SoundId id, int volumeKey) {
    SoundManager* sound = GetSoundManager();
    if (sound != nullptr) sound->PlayDelayed(seconds, SoundIdToEvent(id), sound->GetLevelVolume(volumeKey));
}

void PlayBossBeatNote(float y, int playerIndex) {
    if (IsRetroWorld(GetCurrentWorldIndex())) return;
    PlayBeatNote(PickBeatNote(y, playerIndex), GetBeatLevelVolume(kBeatNoteVolumeKey), kBeatNoteOnHalfBeat);
}

void RumbleBeatBig(int playerIndex, float durationBeats) {
    if (playerIndex < 0 || playerIndex >= kPlayerCount) return;
    // Sixty over the tempo is one beat in seconds, so at 120 beats a minute a duration of 0.5
    // gives 0.25.
    RumbleSlot(playerIndex, Tuning::RumbleBigMagnitude, 60.0f * durationBeats / Tuning::TimingLevelBpm);
}
