#include "game/sound/NotePlayer.h"

#include <utility>

namespace {

constexpr int kGroupRoom = 7;

}  // namespace

void NotePlayer::Load(const MusicSection (&sections)[kMusicSectionCount],
                      const MusicChordTable (&chordTables)[kMusicSectionCount]) {
    for (int level = 0; level < kMusicSectionCount; ++level) {
        const MusicSection& section = sections[level];
        for (uint32_t i = 0; i < section.sequenceLength && i < static_cast<uint32_t>(kMusicSequenceSize); ++i)
            m_sequences[level].Append(section.sequence[i]);
        for (const MusicChord& chord : chordTables[level].chords) {
            std::map<int32_t, int32_t>& events = m_noteEvents[level][chord.id];
            std::map<int32_t, NoteGroups>& notes = m_successors[level][chord.id];
            for (const MusicNote& note : chord.notes) {
                NoteGroups& groups = notes[note.id];
                if (groups.Capacity() == 0) groups.Reserve(kGroupRoom);
                events.emplace(note.id, note.eventIndex);  // the first record of an id gives its event
                for (uint32_t k = 0; k < note.successorCount && k < static_cast<uint32_t>(kMusicSuccessorCount); ++k) {
                    NoteGroup group;
                    group.followers.Reserve(kGroupRoom);
                    group.successor = note.successors[k];
                    groups.Append(std::move(group));
                }
            }
            LinkFollowers(notes);
        }
    }
}

void NotePlayer::LinkFollowers(std::map<int32_t, NoteGroups>& notes) {
    for (auto& [note, groups] : notes) {
        for (NoteGroup& group : groups) {
            auto next = notes.find(group.successor);
            if (next == notes.end()) continue;
            for (const NoteGroup& other : groups) {
                const int32_t candidate = other.successor;
                if (candidate == group.successor) continue;
                for (const NoteGroup& onward : next->second)
                    if (onward.successor == candidate && candidate != note) group.followers.Append(candidate);
            }
        }
    }
}

void NotePlayer::Clear() {
    for (int level = 0; level < kMusicSectionCount; ++level) {
        m_sequences[level].Clear();
        m_successors[level].clear();
        m_noteEvents[level].clear();
    }
}

void NotePlayer::Reset() {
    m_beatIndex = 0;
    m_barIndex = 0;
    m_previousBeatIndex = -1;
    m_previousBarIndex = -1;
    m_chord = -1;
    m_previousChord = -1;
    m_lastNote = -1;
    m_alternate = false;
    m_stepsSinceNote = 0;
    m_stepsSinceRunNote = 0;
}

void NotePlayer::TakeChordOfLevel(int level) {
    if (level < 0 || level >= kMusicSectionCount) return;
    m_previousChord = m_chord;
    const DynArray<int32_t>& sequence = m_sequences[level];
    const int n = sequence.Num();
    if (n == 0) {
        m_chord = 0;
        return;
    }
    const int64_t beat = static_cast<int64_t>(m_beatIndex) + 4 * static_cast<int64_t>(m_barIndex);
    m_chord = sequence[static_cast<int>(((beat % n) + n) % n)];
}
