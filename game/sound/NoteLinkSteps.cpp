#include "game/sound/NoteLinkSteps.h"

#include <map>
#include <vector>

uint64_t CountNoteLinkSteps(const MusicChordTable& table, uint64_t limit) {
    // chord id -> note id -> the successors of its groups, in order.
    std::map<int32_t, std::map<int32_t, std::vector<int32_t>>> chords;
    uint64_t steps = 0;
    for (const MusicChord& chord : table.chords) {
        std::map<int32_t, std::vector<int32_t>>& notes = chords[chord.id];
        for (const MusicNote& note : chord.notes) {
            std::vector<int32_t>& groups = notes[note.id];
            for (uint32_t k = 0; k < note.successorCount && k < static_cast<uint32_t>(kMusicSuccessorCount); ++k)
                groups.push_back(note.successors[k]);
        }
        // Each group of a note looks at every group of the note and, for each
        // of them, at every group of its own successor.
        for (const auto& [note, groups] : notes) {
            for (int32_t successor : groups) {
                ++steps;
                auto next = notes.find(successor);
                if (next == notes.end()) continue;
                steps += static_cast<uint64_t>(groups.size()) * (1 + next->second.size());
                if (steps > limit) return steps;
            }
        }
    }
    return steps;
}
