#pragma once
// The engine's small text settings file: "Key = value" lines, '#' comments
// and blank lines (line rules in ConfigLine.h). Values are kept as text and
// converted on access. Keys compare case-sensitively; loading keeps
// duplicate keys, and every lookup finds the first. Nothing here is fatal.

#include <cstddef>
#include <cstdint>

#include "engine/core/ConfigLine.h"
#include "engine/core/DynArray.h"

struct ConfigEntry {
    char key[kConfigTextSize];    // at most 31 characters
    char value[kConfigTextSize];  // at most 31 characters
};
static_assert(sizeof(ConfigEntry) == 64, "a settings entry is two 32-byte texts");

class ConfigFile {
public:
    // New empty settings.
    static ConfigFile* Create();
    // New settings holding one entry per valid setting line of the file, in
    // file order; null (logged "ConfigFile: could not open %s") when the file
    // cannot be read. Invalid lines are skipped.
    static ConfigFile* Load(const char* path);
    // New settings from a file's size bytes of text, as Load reads them.
    static ConfigFile* Parse(const uint8_t* text, size_t size);

    // Empties the entries, keeping their storage.
    void Init();
    // Empties the entries and frees their storage.
    void Release();

    ConfigEntry* FindEntry(const char* key);
    // The value text of the first entry with key, or null.
    const char* FindValue(const char* key);
    // The first entry with key (cut to 31 characters), else a new entry at the
    // end with that key and an empty value.
    ConfigEntry* GetOrAddEntry(const char* key);

    // Each getter returns false, out untouched, when the key is absent.
    // True only for the exact value "yes".
    bool GetBool(bool* out, const char* key);
    // Base 10; text that is no number gives 0.
    bool GetInt(int* out, const char* key);
    bool GetFloat(float* out, const char* key);

    // Each setter adds the entry when missing and returns false when the text
    // had to be cut to 31 characters.
    bool SetBool(const char* key, bool value);    // "yes" or "no"
    bool SetInt(const char* key, int value);      // "%d"
    bool SetFloat(const char* key, float value);  // "%0.3f"
    bool SetString(const char* key, const char* value);

    // Nothing to write (no entries): true, the file is left alone. An
    // existing file is merged (SaveMerged), else written fresh (SaveNew).
    bool Save(const char* path);
    // Replaces path with every entry as "%s = %s\n"; false (logged
    // "ConfigFile: could not save to %s") when it cannot be written.
    bool SaveNew(const char* path);
    // Rewrites the existing file keeping its comments, blank lines and the
    // order of its settings: each setting line takes the value of its entry,
    // lines without an entry and invalid lines are dropped, and entries the
    // file did not hold are appended. Falls back to SaveNew when the file
    // cannot be read. The file is replaced as a whole, never cut half-way.
    bool SaveMerged(const char* path);
    // The text SaveMerged writes over a file that holds oldText (size bytes).
    void MergeText(const uint8_t* oldText, size_t size, DynArray<char>& text) const;

    int Num() const { return entries.Num(); }

    DynArray<ConfigEntry> entries;
};
