#pragma once
// Keeps the values of every variable of the global tuning table and puts
// them back when it goes, so a test that sets or loads values leaves the
// compiled-in defaults to the next one.

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/tuning/TuningTable.h"

class TuningSnapshot {
public:
    TuningSnapshot() {
        const TuningTable& table = GetTuningTable();
        for (int i = 0; i < table.Num(); ++i) {
            const TuningEntry& entry = table.GetEntry(i);
            Saved saved;
            saved.variable = entry.variable;
            saved.size = entry.type == kTuningBool ? 1 : 4;
            std::memcpy(saved.bytes, entry.variable, saved.size);
            m_saved.push_back(saved);
        }
    }
    ~TuningSnapshot() {
        for (const Saved& saved : m_saved) std::memcpy(saved.variable, saved.bytes, saved.size);
    }
    TuningSnapshot(const TuningSnapshot&) = delete;
    TuningSnapshot& operator=(const TuningSnapshot&) = delete;

private:
    struct Saved {
        void* variable;
        size_t size;
        uint8_t bytes[4];
    };
    std::vector<Saved> m_saved;
};

// The row's variable as its file word: ints and floats bit for bit, bools 1 or 0.
inline uint32_t VariableWord(const TuningEntry& entry) {
    if (entry.type == kTuningBool) return *static_cast<const bool*>(entry.variable) ? 1u : 0u;
    uint32_t word;
    std::memcpy(&word, entry.variable, sizeof word);
    return word;
}
