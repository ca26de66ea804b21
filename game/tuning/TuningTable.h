#pragma once
// The names of the tuned values (TuningValues.h): a map from a key "Group -
// Name" to the value's type, its variable and the place of its value in
// "Gameplay/tune.data". Keys are kept in plain byte-wise order, a key that is
// a prefix of another first. The table does not own the variables; gameplay
// code reads them directly and never looks a key up.
//
// One global table is built during static initialisation, before main, and
// freed at exit; its only user at run time is the tune.data load, which
// copies the file's values into the variables. Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/core/DynArray.h"

// Type codes of a row.
enum TuningType : uint32_t {
    kTuningBool = 0,   // a one-byte bool
    kTuningInt = 5,    // a signed 32-bit int
    kTuningFloat = 7,  // a 32-bit IEEE float
};

// The place of a row that tune.data does not hold.
constexpr int32_t kTuningNotInFile = -1;

struct TuningEntry {
    uint32_t type;       // TuningType
    void* variable;      // the tuned global; not owned
    int32_t fileOffset;  // byte offset of the value word in tune.data, header included; kTuningNotInFile
};

class TuningTable {
public:
    TuningTable() = default;
    // Frees the rows; the variables keep their values.
    ~TuningTable();
    TuningTable(const TuningTable&) = delete;
    TuningTable& operator=(const TuningTable&) = delete;

    // Inserts every row of the game. Run once, on the empty global table.
    void Build();

    // Insert a row of that type; the key is copied. A key already present
    // keeps its row unchanged. Always true.
    bool AddBool(const char* key, bool* variable, int32_t fileOffset);
    bool AddInt(const char* key, int32_t* variable, int32_t fileOffset);
    bool AddFloat(const char* key, float* variable, int32_t fileOffset);

    // Store a value into the row's variable. False, changing nothing, for an
    // unknown key or a row of another type: a bool row is only ever written
    // one byte, an int or float row four.
    bool SetBool(const char* key, bool value);
    bool SetInt(const char* key, int32_t value);
    bool SetFloat(const char* key, float value);

    // Read the row's variable into *out. False, leaving *out, for an unknown
    // key or a row of another type.
    bool GetBool(const char* key, bool* out) const;
    bool GetInt(const char* key, int32_t* out) const;
    bool GetFloat(const char* key, float* out) const;

    // Removes the row when present; its variable keeps its value.
    void Erase(const char* key);

    // The row of exactly that key, or null.
    const TuningEntry* Find(const char* key) const;
    // Rows in key order, index 0 to Num() - 1.
    int Num() const { return m_rows.Num(); }
    const char* GetKey(int index) const { return m_rows[index].key; }
    const TuningEntry& GetEntry(int index) const { return m_rows[index].entry; }

    // Copies a tuning file's values into the variables, rows in key order:
    // a row whose offset is 0 to the file's last value word and whose word
    // lies inside the size bytes takes that little-endian word, int and float
    // rows bit for bit, bool rows true when it is non-zero. Other rows, those
    // not in the file among them, are left alone. The checks of the file are
    // the loader's (TuneDataResource.h).
    void ApplyData(const uint8_t* data, size_t size);

private:
    struct Row {
        char* key;  // owned
        TuningEntry entry;
    };

    // Index of the first row whose key is not below key.
    int LowerBound(const char* key) const;
    bool Add(const char* key, uint32_t type, void* variable, int32_t fileOffset);
    // The row of key when it has that type, else null.
    const TuningEntry* FindTyped(const char* key, uint32_t type) const;

    DynArray<Row> m_rows;
};

// The global table, built before main.
TuningTable& GetTuningTable();
