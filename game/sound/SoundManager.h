#pragma once
// The game's one sound object. It plays sounds by project event index
// (SoundIdToEvent gives one for a sound id) from a fixed pool of 64 cues: at
// once, after a delay, or held to the next beat, half beat or quarter beat
// of the game beat clock. It owns the volumes every cue's loudness passes
// through, pauses, resumes and stops everything, steps the audio layer once
// per update, and holds the level's music. Main thread only.
//
// A play operation returns the pool cue that will sound, or null when none
// was taken (no free cue, a full hold list): then nothing sounds and nothing
// is logged. The cue stays the pool's; a caller that keeps it may change its
// volume, fade or stop it, knowing that the pool reuses it once it no longer
// plays.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "game/sound/MusicPlayer.h"
#include "game/sound/SoundBeatCallback.h"
#include "game/sound/SoundCue.h"
#include "game/sound/SoundRamp.h"

class BeatClock;

constexpr int kSoundPoolSize = 64;

// How a play request was asked to sound: at once, held to a tick, delayed.
enum class SoundTiming { kNow, kBeat, kHalfBeat, kQuarterBeat, kDelayed };
struct SoundPlayRequest {
    int eventIndex;
    float volume;
    SoundTiming timing;
    float delaySeconds;  // kDelayed only
};
// For tests: told of every play request, before the pool is searched; null for none.
using SoundPlayObserver = void (*)(const SoundPlayRequest& request);
// For tests: answers GetLevelVolume in place of the music; null for the music's values.
using LevelVolumeSource = float (*)(int key);
constexpr int kSoundHoldSlots = 32;

class SoundManager {
public:
    // Makes the one manager (volumes from "Sound - Music Volume", "Sound -
    // Master Volume", "Sound - SFX Volume"), then starts the sound system
    // (fatal as StartSoundSystem) and the music player. Nothing when it exists.
    static void Create();
    // Ends the music player, stops everything, deletes the manager, then
    // shuts the sound system down. Nothing when there is no manager.
    static void Destroy();
    // Null outside Create ... Destroy.
    static SoundManager* Instance();
    // Empties the hold lists, stops every playing pool cue, then the music.
    // Delayed starts stay and still play when due. Nothing without a manager.
    static void StopAll();

    // Plays at once at the volume (0 to 1). A free cue that is prepared
    // plays what it holds, not eventIndex.
    SoundCue* PlaySound(int eventIndex, float volume);
    // Plays at once when the last tick of that kind is recent (at most 5, 3
    // or 1 updates ago), else holds the cue, bound and paused, until the
    // next one; it then starts at that tick's step. The ticks are the game
    // beat clock's while the level music runs, else the menus' beat clock's
    // (SetMenuBeatClock). With no clock there, or one that is not running,
    // nothing sounds and one line is logged: "sound: event %d waits for a
    // beat, but no beat clock runs; dropped". Null for a negative index.
    SoundCue* PlayOnBeat(int eventIndex, float volume);
    SoundCue* PlayOnHalfBeat(int eventIndex, float volume);
    SoundCue* PlayOnQuarterBeat(int eventIndex, float volume);
    // Prepares a cue and plays it at update max(1, trunc(60.1 x seconds))
    // after this call; may allocate one list entry.
    SoundCue* PlayDelayed(float seconds, int eventIndex, float volume);
    // Fades every playing pool cue (of that event index: a negative one
    // fades nothing) out over frames / 60 seconds; stops them at once for 0
    // frames or fewer.
    void FadeOutEvent(int eventIndex, int frames);
    void FadeOutSounds(int frames);
    // Pauses every pool cue, then the music; resumes the music, then every
    // pool cue (held and delayed ones too, which then sound before their time).
    void PauseAll();
    void ResumeAll();

    // Once per fixed step with the step time: delayed starts, the music, the
    // playing pool cues, the audio layer's step, the category volumes' eases;
    // the master volume is taken again from "Sound - Master Volume".
    void Update(float dt);
    // The volume the level music's value table gives key at the current music
    // level; gameplay sounds play at it.
    float GetLevelVolume(int key) const;
    // Picks the notes of gameplay events from the music's chords.
    NotePlayer& GetNotePlayer() { return m_musicPlayer.GetNotePlayer(); }
    MusicPlayer& GetMusicPlayer() { return m_musicPlayer; }
    // The beat clock the menus run on (null: none): held sounds wait for its
    // ticks outside the level music.
    static void SetMenuBeatClock(BeatClock* clock);
    static BeatClock* GetMenuBeatClock() { return GetMenuClock(); }
    static void SetPlayObserver(SoundPlayObserver observer);
    static void SetLevelVolumeSource(LevelVolumeSource source);

    // When a level ends; nothing to do.
    void OnChallengeEnd() {}
    // The debug overlay's line.
    const char* GetDebugText() const { return "DBEUG!!"; }

    // The level's music. From its start to its end the hold flushes listen
    // to the game beat clock (when it exists; before and after, to the
    // menus' clock, and sounds still held move with them). The start loads
    // the level's music, null for none (in a retro world after every
    // pending load), resets the notes, holds the level music, starts the
    // stems and the world's ambience stem. The restart silences every cue
    // and the beat loop and starts the stems again at full level from the
    // first stem (on a boss level the first layer, not held); the stop ends
    // the beat loop, unloads the music and the ambience stem.
    void StartLevelMusic(const MusicResource* music);
    void RestartLevelMusic();
    void StopLevelMusic();
    // The base stem, prepared and silent, when the in-game screen loads.
    void PrepareFirstStem();
    // The ambience stem of worlds 0 to 4 (sounds 211 to 215), started at full
    // level; emptied in the other worlds.
    void StartAmbienceStem();
    // The music level: the highest mode level of the active players (at
    // least 1), or the level a boss forced; level L plays stem L, a level
    // outside 0 to 5 the base stem. SetMusicLevel forces a level and switches
    // to its stem; 0 follows the players again from the next sync. The sync
    // if layered drops the forced level and switches only while the music
    // plays a layer (on the base stem it stays there); the sync switches
    // whenever the level differs from the target stem's.
    void SetMusicLevel(int level);
    void SyncMusicLevelIfLayered();
    void SyncMusicLevel();
    int GetMusicLevel() const { return m_musicLevel; }
    int GetForcedMusicLevel() const { return m_forcedMusicLevel; }
    // Back to the base stem; the drop only with exactly one active player.
    void DropMusicToBase();
    void SwitchToBaseStem();
    // In a retro world: the base stem, and the retro stem of the level
    // restarted and paused for the music player to bring in (world 5: stems
    // 1 to 4 by groups of five levels; world 6: 4 on its first level, else
    // 5). Elsewhere only the base stem.
    void CueRetroStem();
    // While held (from the level music's start until the run begins) only
    // the base stem plays.
    bool IsLevelMusicHeld() const { return m_levelMusicHold != 0; }
    void SetLevelMusicHold(bool held) { m_levelMusicHold = held ? 1 : 0; }

    // The rails' beat loop (sound 46) at the level volume of key 18. A start
    // fades it in over half a beat from the position of the next bar tick
    // (a playing loop, also one fading out, fades back to it); it plays again
    // whenever it ends until stopped. A stop ends it now or fades it out over
    // a beat, ending when its volume is exactly 0; the stop if playing ends a
    // playing loop now.
    void StartBeatLoop();
    void StopBeatLoop(bool immediately);
    void StopBeatLoopIfPlaying();
    bool IsBeatLoopActive() const { return m_beatLoopActive; }
    bool IsBeatLoopFading() const { return m_beatLoopFading; }
    SoundCue& GetBeatLoop() { return m_beatLoop; }
    // The second loop cue, which nothing starts yet.
    SoundCue& GetSpareLoop() { return m_spareLoop; }
    MusicStem& GetAmbienceStem() { return m_ambience; }

    // Every stem with an event fades to silence over seconds (at once for 0).
    void FadeOutMusic(float seconds);
    // The stems stop at once, the loops fade out over 5/60 s (the beat loop
    // stays active), the ambience stem stops; pause and resume the stems, the
    // loops and the ambience stem.
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();

    // Plays every held cue of that list in slot order and empties it; the
    // game beat clock calls them on its ticks.
    void FlushBeatHolds(uint32_t count);
    void FlushHalfBeatHolds(uint32_t count);
    void FlushQuarterBeatHolds(uint32_t count);

    // The category volumes, which the options write (at once, or eased over a beat).
    SoundRamp& GetMusicVolume() { return m_musicVolume; }
    SoundRamp& GetSfxVolume() { return m_effectsVolume; }
    float GetMasterVolume() const { return m_masterVolume.current; }
    float GetMuteFactor() const { return m_muteFactor; }
    // Music for category 2, effects for 1, category 0's for 0, else 1.
    float GetCategoryVolume(int category) const;

private:
    struct DelayedStart {
        int32_t framesLeft;
        int32_t poolIndex;
    };

    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // From the cursor, the first of at most 64 slots whose cue does not play;
    // the cursor stays on it and moves past playing ones. -1 when all play.
    int FindFreeCue();
    // PlaySound without telling the observer (a tick-held request already did).
    SoundCue* PlayNow(int eventIndex, float volume);
    enum class Tick { kBeat, kHalfBeat, kQuarterBeat };
    SoundCue* PlayOnTick(int eventIndex, float volume, Tick tick);
    // The hold flushes listen to that clock's ticks from now on; sounds still
    // held wait for them (a stopped clock's after its start), and with no
    // clock (null) they are dropped.
    void ListenTo(BeatClock* clock);
    static BeatClock* GetMenuClock();
    void FlushHolds(int32_t (&holds)[kSoundHoldSlots]);
    void ClearHolds();
    void StartDelayed();

    // Stores and returns the music level from the players and the forced level.
    int ComputeMusicLevel();
    // On a beat tick: restarts the ambience stem when less than a beat of it is left.
    void KeepAmbienceInTime();
    // The beat loop's part of an update.
    void UpdateBeatLoop(float dt);
    void EmptyAmbienceStem();

    SoundCue m_pool[kSoundPoolSize];
    int m_poolCursor = 0;
    // Nothing starts the spare loop yet; both are paused, resumed and
    // stopped with the music.
    SoundCue m_spareLoop = SoundCue::InitMusic();
    SoundCue m_beatLoop = SoundCue::InitMusic();
    DynArray<DelayedStart> m_delayed;  // in order of request
    int32_t m_beatHolds[kSoundHoldSlots];
    int32_t m_halfBeatHolds[kSoundHoldSlots];
    int32_t m_quarterBeatHolds[kSoundHoldSlots];
    SoundBeatCallback<SoundManager> m_beatCallback{this, &SoundManager::FlushBeatHolds};
    SoundBeatCallback<SoundManager> m_halfBeatCallback{this, &SoundManager::FlushHalfBeatHolds};
    SoundBeatCallback<SoundManager> m_quarterBeatCallback{this, &SoundManager::FlushQuarterBeatHolds};
    BeatClock* m_tickClock = nullptr;  // the clock the three callbacks listen to
    bool m_levelMusicOn = false;       // from the level music's start to its stop
    SoundRamp m_musicVolume;
    SoundRamp m_masterVolume;
    SoundRamp m_effectsVolume;
    SoundRamp m_categoryZeroVolume;  // nothing sets it
    float m_muteFactor = 1.0f;       // nothing changes it
    int m_musicLevel = 1;
    int m_forcedMusicLevel = 0;  // 0: follow the players
    MusicPlayer m_musicPlayer;
    uint8_t m_levelMusicHold = 0;
    int m_musicWorld = -1;  // the world at level start; nothing reads it
    MusicStem m_ambience;
    bool m_beatLoopActive = false;
    bool m_beatLoopRequested = false;  // nothing reads it
    bool m_beatLoopFading = false;
};

// The same as SoundManager::Instance.
SoundManager* GetSoundManager();
