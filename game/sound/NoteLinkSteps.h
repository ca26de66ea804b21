#pragma once
// What linking a section's notes costs the note player. Each chord record
// adds its notes' successor groups to those of its chord id and then links
// every group of that chord id again (NotePlayer::Load), so notes that repeat
// an id, and chords that repeat an id, make the work, and the followers it
// appends, grow with the cube of the groups. A damaged file may so hold a few
// kilobytes that would take minutes and gigabytes to load.

#include <cstdint>
#include <map>
#include <vector>

#include "game/sound/MusicData.h"

// Far above what a music file needs in one section: a chord of 88 notes that
// each have 14 successors among them takes this many.
constexpr uint64_t kMostNoteLinkSteps = uint64_t{1} << 18;

// Counts the inner steps of linking (each also bounds one appended follower)
// for a section's chord records in file order, until they pass the limit.
class NoteLinkSteps {
public:
    explicit NoteLinkSteps(uint64_t limit) : m_limit(limit) {}

    // The chord record's notes are added to its chord id's, which are then linked.
    void AddChord(int32_t chordId, const DynArray<MusicNote>& notes);
    bool PassedLimit() const { return m_steps > m_limit; }

private:
    // chord id -> note id -> the successors of its groups, in order.
    std::map<int32_t, std::map<int32_t, std::vector<int32_t>>> m_chords;
    uint64_t m_limit;
    uint64_t m_steps = 0;
};
