#include "game/sound/NoteLinkSteps.h"

void NoteLinkSteps::AddChord(int32_t chordId, const DynArray<MusicNote>& notes) {
    if (PassedLimit()) return;
    std::map<int32_t, std::vector<int32_t>>& groupsOf = m_chords[chordId];
    for (const MusicNote& note : notes) {
        std::vector<int32_t>& groups = groupsOf[note.id];
        for (uint32_t k = 0; k < note.successorCount && k < static_cast<uint32_t>(kMusicSuccessorCount); ++k)
            groups.push_back(note.successors[k]);
    }
    // Each group of a note looks at every group of the note and, for each of
    // them, at every group of its own successor.
    for (const auto& [note, groups] : groupsOf) {
        for (int32_t successor : groups) {
            ++m_steps;
            auto next = groupsOf.find(successor);
            if (next != groupsOf.end())
                m_steps += static_cast<uint64_t>(groups.size()) * (1 + static_cast<uint64_t>(next->second.size()));
            if (PassedLimit()) return;
        }
    }
}
