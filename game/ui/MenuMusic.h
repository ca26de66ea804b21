#pragma once
// The front end's music and interface sounds. One global player holds the
// ten front-end tracks: the layered ones all play together from one start
// and stay in step, only one of them audible, so that a switch between
// screens is a 0.5 s equal-power crossfade; the two intros play alone and
// hand over to their next track when they end. Beside it: the menu sound
// group, the accept, back and move sounds, and one looping cue for the
// unlock and results screens. Main thread only.
//
// A sound id that is no registered track, and a call while no track is
// audible, changes no track.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "game/sound/MusicStem.h"
#include "game/sound/SoundId.h"
#include "game/zavuzi/clock/BeatListener.h"

class SoundCue;

struct MenuMusicTrack {
    SoundId soundId = -1;
    MusicStem stem;
    bool layered = false;  // one of the synchronised layers; false for an intro
};

enum MenuMusicState : int32_t {
    kMenuMusicIdle = 0,
    kMenuMusicPlaying = 1,
    kMenuMusicIntro = 2,  // an intro fades in while the outgoing track fades out
    kMenuMusicFadingOut = 3,
};

class MenuMusic : public BeatListener {
public:
    MenuMusic() = default;
    // The records from last to first.
    ~MenuMusic() override;
    MenuMusic(const MenuMusic&) = delete;
    MenuMusic& operator=(const MenuMusic&) = delete;

    void OnTick(uint32_t) override {}

    void Start();
    void AddTrack(SoundId soundId, bool layered);
    void Prime();
    void Stop();
    int PlayTrack(SoundId soundId, float fadeSeconds);
    void PlayIntro(SoundId introId, SoundId nextId);
    void Switch(SoundId soundId);
    void FadeOut(float seconds);
    void Update(float dt);

    bool IsActive() const { return m_active; }
    MenuMusicState GetState() const { return m_state; }
    int GetCurrent() const { return m_current; }
    int GetOutgoing() const { return m_outgoing; }
    int GetPendingIntro() const { return m_pendingIntro; }
    int GetPendingNext() const { return m_pendingNext; }
    int GetTrackCount() const { return m_count; }
    // index 0 .. GetTrackCount() - 1.
    MenuMusicTrack& GetTrack(int index) { return *m_records[index]; }
    // The first track whose stem plays the sound's event; -1 for none.
    int FindTrack(SoundId soundId) const;

private:
    void StartLayers(bool primed);
    void FadeTrack(int index, float to, float seconds);
    void StopAllCues();

    MenuMusicState m_state = kMenuMusicIdle;
    int m_current = -1;
    int m_outgoing = -1;
    bool m_active = false;
    int m_pendingIntro = -1;
    int m_pendingNext = -1;
    // Records are made once and reused by every start; the first m_count are registered.
    DynArray<MenuMusicTrack*> m_records;
    int m_count = 0;
};

// The one player.
MenuMusic& GetMenuMusic();

// Activates the player, idle, and registers the ten tracks: 187 (the splash
// intro), 183 main menu, 184 options and the other hub screens, 185 (the
// world-map intro), 186 world map, and the level maps of worlds 0 to 4: 188,
// 189, 190, 192, 191. Screens call it only while IsMenuMusicActive is false.
void StartMenuMusic();
// Appends a track at full ramp, base volume 1, its cue paused.
void AddMenuMusicTrack(SoundId soundId, bool layered);
// Binds every track's event silent and paused (right after StartMenuMusic).
void PrimeMenuMusic();
// Stops every track at once, unregisters them and deactivates the player.
void StopMenuMusic();
bool IsMenuMusicActive();
// Starts every layered track together from its beginning: the wanted one
// fades in over fadeSeconds (full at once for 0), the others silent.
// Returns the wanted track's index, -1 when it is not registered.
int PlayMenuMusicTrack(SoundId soundId, float fadeSeconds);
// Fades the intro in over 0.5 s (the playing track out under it); when the
// intro ends, every layer starts together with the next track at full volume.
void PlayMenuMusicIntro(SoundId introId, SoundId nextId);
// While idle, PlayMenuMusicTrack over 0.5 s; else the audible track and the
// wanted one trade volume over 0.5 s. Nothing for the track already outgoing.
void SwitchMenuMusic(SoundId soundId);
// The audible track fades to silence over seconds (at once for 0); once it
// is silent every cue stops and the player is idle.
void FadeOutMenuMusic(float seconds);
// Once per frame with the real frame time, while the in-game screen is not
// current: steps the sound manager (only while the player is active), then
// the tracks, the layers' loop, the ends of fades and intros.
void UpdateMenuMusic(float dt);

// The menu sound group: loaded by the first LoadMenuSounds, released by
// UnloadMenuSounds. Loaded: its bank is held by the sound layer.
void LoadMenuSounds();
void UnloadMenuSounds();
bool AreMenuSoundsRequested();
bool AreMenuSoundsLoaded();

// At once, at volume 1.
void PlayMenuAcceptSound();
void PlayMenuBackSound();
void PlayMenuMoveSound();

// The menu loop cue: sound 167 at full volume; UpdateMenuLoopSound plays it
// again from its beginning when less than 1.5 updates of it remain, so it
// loops without a gap, until it is stopped or faded out over two beats of
// the game beat clock.
void StartMenuLoopSound();
void StopMenuLoopSound();
void FadeOutMenuLoopSound();
void UpdateMenuLoopSound(float dt);
SoundCue& GetMenuLoopCue();
