#pragma once
// Picks the short melodic notes of gameplay events (collecting, hitting and
// touching beats, changing mode) so that they fit the chord the music is on.
// A pick is an event index for the caller to play, or -1 for none. Until the
// music's chords are followed there is no chord: every pick is -1. A member
// of the sound manager; main thread only.

#include <cstdint>

// For tests: answers PickNote in place of the chords; null for none.
using NotePickSource = int (*)(int kind, float y, uint32_t player);

class NotePlayer {
public:
    // kind 1: a run note that moves with the object's height y; kind 0 a
    // melodic note. player: 0..3.
    int PickNote(int kind, float y, uint32_t player) {
        if (g_pickSource != nullptr) return g_pickSource(kind, y, player);
        return -1;
    }
    static void SetPickSource(NotePickSource source) { g_pickSource = source; }
    // The announce note of the player's mode level on the current chord.
    int PickModeNote(uint32_t player) {
        (void)player;
        return -1;
    }
    // Two notes of the chord in turn, for one beat type's success.
    int PickAlternatingNote(uint32_t player) {
        (void)player;
        return -1;
    }

private:
    static inline NotePickSource g_pickSource = nullptr;
};
