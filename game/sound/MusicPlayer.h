#pragma once
// The level's layered music, a member of the sound manager: six stems that
// play together and stay in step (0 the base stem, 1 to 5 the layers of the
// mode levels Hyper to Extra), of which normally one is audible. A stem
// change crossfades, timed to end one beat after the next beat tick of the
// game beat clock. Stems start and restart together on bars. It also holds
// the music's per-level values and the note player, whose chord follows the
// stems. The sound manager decides the music level; this carries it out.
// Main thread only.

#include <array>
#include <cstdint>
#include <map>

#include "game/sound/MusicStem.h"
#include "game/sound/NotePlayer.h"
#include "game/sound/SoundBeatCallback.h"

class MusicResource;

constexpr int kMusicStemCount = 6;

class MusicPlayer {
public:
    MusicPlayer() = default;
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // At sound-manager creation: listens to the game beat clock's bars (when
    // the clock exists), empties the six stems, resets the note player at
    // music level 1.
    void Init();
    // At sound-manager destruction: stops listening to the bars.
    void Shutdown();
    // The level's music (nothing for null): the note player's data, the
    // level values (the first record of a key wins; level 0 takes level 1's
    // value), and stems 1 to 5 with their events and the base volumes of key
    // 0 (0 without one). Stem 0 is left as it is.
    void Load(const MusicResource* resource);
    // Stops every stem at once and empties it; the note player's data go.
    void Unload();
    // Stem 0 becomes the base stem (sound 34 at 0.6), prepared and silent.
    void SetBaseStem();
    // Prepares the layers, makes stem 0 (while the level music is held) or 1
    // full at once and pauses the layers; the bars start them.
    void StartStems();
    // seconds > 0: stem becomes the target and fades in while the current
    // stem fades out, both over seconds from where they are; the current
    // stem changes once its fade reads 0. Else stem becomes current and
    // target at full level at once, the others untouched. Either way the note
    // player takes the chord of that stem's level. Nothing for a stem
    // outside 0 to 5.
    void SetStem(int stem, float seconds);
    // The target becomes stem; when it is not the current stem, a crossfade
    // to it ending one beat after the next beat tick.
    void SwitchStem(int stem);
    // SetStem(target, 0).
    void SnapToTarget();
    int GetTargetStem() const { return m_targetStem; }
    int GetCurrentStem() const { return m_currentStem; }
    // Pause every stem with an event; resume them (stem 0 alone while the
    // level music is held, from stem 1 in a retro world).
    void PauseStems();
    void ResumeStems();
    // Stops every stem with an event at once.
    void StopStems();
    // Each stem with an event: one ease of its fade, its volume, its cue's
    // update; then the target becomes current once the current stem's fade
    // is exactly 0.
    void Update(float dt);
    // The value of key at music level 0 to 5; a level outside reads as the
    // nearest one, and a key the music lacks is 1 (audible).
    float GetLevelValue(int key, int level) const;
    // Each bar of the game clock: starts stem 0 when it waits (not in a retro
    // world or on a boss level) and the layers (not while the level music is
    // held), restarts a playing stem with less than a beat left (not in a
    // retro world); starting a layer resets the note player.
    void OnBar(uint32_t count);

    MusicStem& GetStem(int stem) { return m_stems[stem]; }
    const MusicStem& GetStem(int stem) const { return m_stems[stem]; }
    NotePlayer& GetNotePlayer() { return m_notePlayer; }
    // Set and cleared by the front-end screens; nothing here reads it.
    bool IsMenuActive() const { return m_menu; }
    void SetMenuActive(bool active) { m_menu = active; }

private:
    MusicStem m_stems[kMusicStemCount];
    bool m_menu = true;
    int m_currentStem = 0;
    int m_targetStem = 0;
    SoundBeatCallback<MusicPlayer> m_barCallback{this, &MusicPlayer::OnBar};
    std::map<int32_t, std::array<float, kMusicStemCount>> m_levelValues;
    NotePlayer m_notePlayer;
};
