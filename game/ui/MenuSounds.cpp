/*
 * Plays the front end's short sounds through the sound manager and keeps one looping cue going. A
 * flag records that the sound group was requested, so load and unload calls pair up; whether the
 * data has arrived is asked of the sound system separately. The loop repeats because its update
 * restarts the cue shortly before it ends, so that update has to run for as long as the loop
 * should sound.
 */
#include "game/sound/SoundCue.h"
#include "game/sound/SoundGroup.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundSystem.h"
#include "game/ui/MenuMusic.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

constexpr int kMenuSoundGroup = 6;
constexpr SoundId kAcceptSound = 204;
constexpr SoundId kBackSound = 205;
constexpr SoundId kMoveSound = 206;
constexpr SoundId kLoopSound = 167;
// The loop restarts when less than this many updates of it remain.
constexpr float kLoopUpdates = 1.5f;

bool g_menuSoundsRequested = false;
SoundCue g_menuLoopCue(true);

void PlayNow(SoundId soundId) {
    if (SoundManager* sound = GetSoundManager()) sound->PlaySound(SoundIdToEvent(soundId), 1.0f);
}

}  // namespace

void LoadMenuSounds() {
    if (g_menuSoundsRequested) return;
    g_menuSoundsRequested = true;
    LoadSoundGroup(kMenuSoundGroup);
}

void UnloadMenuSounds() {
    if (!g_menuSoundsRequested) return;
    g_menuSoundsRequested = false;
    UnloadMenuSoundGroup();
}

bool AreMenuSoundsRequested() { return g_menuSoundsRequested; }

bool AreMenuSoundsLoaded() {
    // A finished group is not enough: its bank must be loaded too.
    return IsMenuSoundGroupLoaded() && IsSoundBankLoaded(GetSoundSystemState().banks[kMenuSoundGroup]);
}

void PlayMenuAcceptSound() { PlayNow(kAcceptSound); }
void PlayMenuBackSound() { PlayNow(kBackSound); }
void PlayMenuMoveSound() { PlayNow(kMoveSound); }

void StartMenuLoopSound() {
    g_menuLoopCue.PlayEvent(SoundIdToEvent(kLoopSound));
    g_menuLoopCue.SetVolume(1.0f, 0.0f);
}

void StopMenuLoopSound() { g_menuLoopCue.Stop(); }

void FadeOutMenuLoopSound() {
    const BeatClock* clock = GetGameBeatClock();
    // Two beats at the clock's tempo: 0.5 s per beat gives a 1 s fade. Without a clock the fade
    // time is 0.
    g_menuLoopCue.FadeOut(clock != nullptr ? 2.0f * clock->GetSecondsPerBeat() : 0.0f);
}

// With dt = 1/60 s the limit is 1.5 / 60 = 0.025 s, so the restart comes before the sound can run
// out between two updates.
void UpdateMenuLoopSound(float dt) {
    g_menuLoopCue.Update(dt);
    // Only a cue that plays on loops: a stopped or fading one stays silent.
    if (g_menuLoopCue.GetState() == kSoundCuePlaying && kLoopUpdates * dt > g_menuLoopCue.SyncRemainingTime())
        g_menuLoopCue.Restart();
}

SoundCue& GetMenuLoopCue() { return g_menuLoopCue; }
