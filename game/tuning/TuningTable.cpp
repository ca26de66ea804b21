/*
 * Keeps the tuning rows in one array sorted by key, so lookup, insertion and removal all start
 * from the same binary search. The typed setters and getters compare the stored type code before
 * they cast the untyped variable pointer. Applying a file ignores the keys: it walks the rows and
 * fetches each word by its offset. A row owns its key text but only points at its variable.
 */
#include "game/tuning/TuningTable.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/Str.h"
#include "game/tuning/TuneDataFormat.h"

TuningTable::~TuningTable() {
    for (Row& row : m_rows) delete[] row.key;
    m_rows.Clear();
}

int TuningTable::LowerBound(const char* key) const {
    int low = 0;
    int high = m_rows.Num();
    // Rows before low have smaller keys and rows from high on do not. With keys A, C, E and D
    // wanted, middle is 1, then 2, and the search ends at 2, where D would be inserted.
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (std::strcmp(m_rows[middle].key, key) < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

bool TuningTable::Add(const char* key, uint32_t type, void* variable, int32_t fileOffset) {
    int index = LowerBound(key);
    // An index equal to Num() means that all keys are smaller, so the range test must come before
    // the row is read.
    if (index < m_rows.Num() && StrEqual(m_rows[index].key, key)) return true;
    Row row;
    // The row needs its own copy because callers may build the key in a stack buffer.
    row.key = StrDuplicate(key);
    row.entry.type = type;
    row.entry.variable = variable;
    row.entry.fileOffset = fileOffset;
    m_rows.Insert(index, row);
    return true;
}

bool TuningTable::AddBool(const char* key, bool* variable, int32_t fileOffset) {
    return Add(key, kTuningBool, variable, fileOffset);
}

bool TuningTable::AddInt(const char* key, int32_t* variable, int32_t fileOffset) {
    return Add(key, kTuningInt, variable, fileOffset);
}

bool TuningTable::AddFloat(const char* key, float* variable, int32_t fileOffset) {
    return Add(key, kTuningFloat, variable, fileOffset);
}

const TuningEntry* TuningTable::Find(const char* key) const {
    int index = LowerBound(key);
    if (index < m_rows.Num() && StrEqual(m_rows[index].key, key)) return &m_rows[index].entry;
    return nullptr;
}

const TuningEntry* TuningTable::FindTyped(const char* key, uint32_t type) const {
    const TuningEntry* entry = Find(key);
    return entry != nullptr && entry->type == type ? entry : nullptr;
}

bool TuningTable::SetBool(const char* key, bool value) {
    const TuningEntry* entry = FindTyped(key, kTuningBool);
    if (entry == nullptr) return false;
    *static_cast<bool*>(entry->variable) = value;
    return true;
}

bool TuningTable::SetInt(const char* key, int32_t value) {
    const TuningEntry* entry = FindTyped(key, kTuningInt);
    if (entry == nullptr) return false;
    *static_cast<int32_t*>(entry->variable) = value;
    return true;
}

bool TuningTable::SetFloat(const char* key, float value) {
    const TuningEntry* entry = FindTyped(key, kTuningFloat);
    if (entry == nullptr) return false;
    *static_cast<float*>(entry->variable) = value;
    return true;
}

bool TuningTable::GetBool(const char* key, bool* out) const {
    const TuningEntry* entry = FindTyped(key, kTuningBool);
    if (entry == nullptr) return false;
    *out = *static_cast<const bool*>(entry->variable);
    return true;
}

bool TuningTable::GetInt(const char* key, int32_t* out) const {
    const TuningEntry* entry = FindTyped(key, kTuningInt);
    if (entry == nullptr) return false;
    *out = *static_cast<const int32_t*>(entry->variable);
    return true;
}

bool TuningTable::GetFloat(const char* key, float* out) const {
    const TuningEntry* entry = FindTyped(key, kTuningFloat);
    if (entry == nullptr) return false;
    *out = *static_cast<const float*>(entry->variable);
    return true;
}

void TuningTable::Erase(const char* key) {
    int index = LowerBound(key);
    if (index >= m_rows.Num() || !StrEqual(m_rows[index].key, key)) return;
    // The text is freed while the row can still be reached; removing the row first would lose the
    // pointer.
    delete[] m_rows[index].key;
    m_rows.RemoveIndex(index);
}

void TuningTable::ApplyData(const uint8_t* data, size_t size) {
    for (const Row& row : m_rows) {
        const TuningEntry& entry = row.entry;
        if (entry.fileOffset < 0) continue;
        size_t offset = static_cast<size_t>(entry.fileOffset);
        // Testing offset > size first keeps the unsigned size - offset from wrapping. With size
        // 1436, offset 1432 leaves exactly 4 bytes and passes.
        if (offset > kTuneDataLastValueOffset || offset > size || size - offset < 4) continue;
        uint32_t word = ReadLE32(data + offset);
        switch (entry.type) {
            case kTuningBool:
                *static_cast<bool*>(entry.variable) = word != 0;
                break;
            case kTuningInt:
            case kTuningFloat:
                // Copying the bytes keeps the bit pattern for both types; assigning the word to a
                // float would convert its integer value instead.
                std::memcpy(entry.variable, &word, sizeof word);
                break;
            default:
                break;
        }
    }
}
