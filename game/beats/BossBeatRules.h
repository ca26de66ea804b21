#pragma once
// What the boss beats of worlds 0 to 2 share: their world's boss, their
// sounds by sound id and volume key, the note and the big rumble. Main
// thread only.

#include "game/bosses/CurrentBoss.h"
#include "game/bosses/LevelBoss.h"
#include "game/levels/CurrentWorld.h"
#include "game/sound/SoundId.h"

// The current challenge's boss when it is Boss's world's, else null: a
// level file may place a boss beat anywhere, and elsewhere it touches no boss.
template <class Boss>
Boss* CurrentBossOf() {
    return GetCurrentBossOf<Boss>();
}

// The sound id at once, or after seconds, at the level volume of the key;
// nothing without a sound manager.
void PlayBossBeatSound(SoundId id, int volumeKey);
void PlayBossBeatSoundDelayed(float seconds, SoundId id, int volumeKey);
// The note of the chord for a beat at height y on the half beat, at key 1's
// volume; none in the retro worlds.
void PlayBossBeatNote(float y, int playerIndex);
// "Rumble - Big Magnitude" on the player's input slot for durationBeats
// beats of "Timing - LevelBPM".
void RumbleBeatBig(int playerIndex, float durationBeats);
