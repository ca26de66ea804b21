/*
 * Turns settings text into a list of key and value texts and writes that list back to disk.
 * Reading cuts the text into lines, lets ParseConfigLine classify each one and keeps the settings,
 * so comments and blank lines are not held in memory. Merging therefore goes through the old
 * file's text again to preserve them. Saving builds the complete output in a buffer first and
 * hands it to WriteFileAtomically in one call. The loading functions return an object made with
 * new; Release frees its entries, not the object.
 */
#include "engine/core/ConfigFile.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/Str.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Files.h"
#include "engine/platform/os/Log.h"

namespace {

// Calls visit(line, length) for each line of the text, its line feed
// included. The whole file is in memory, so a line of any length stays one
// line.
template <typename Visit>
void ForEachLine(const uint8_t* bytes, size_t size, Visit visit) {
    const char* text = reinterpret_cast<const char*>(bytes);
    const char* end = text + size;
    while (text < end) {
        const void* feed = memchr(text, '\n', static_cast<size_t>(end - text));
        // The text "a", line feed, "b" is visited as pieces of 2 bytes and 1 byte. A piece is
        // never empty, which MergeText relies on when it looks at the last byte.
        const char* next = feed != nullptr ? static_cast<const char*>(feed) + 1 : end;
        visit(text, static_cast<size_t>(next - text));
        text = next;
    }
}

// The caller reserves the room: growing by each piece's exact size would
// copy the whole text once per line.
void AppendText(DynArray<char>& out, const char* text, size_t length) {
    // An array that has not allocated has a null Data(), which memcpy must not be given even for
    // zero bytes.
    if (length == 0) return;
    const int at = out.Num();
    out.SetNum(at + static_cast<int>(length));
    std::memcpy(out.Data() + at, text, length);
}

void AppendEntry(DynArray<char>& out, const ConfigEntry& entry) {
    AppendText(out, entry.key, strlen(entry.key));
    AppendText(out, " = ", 3);
    AppendText(out, entry.value, strlen(entry.value));
    out.Append('\n');
}

bool WriteText(const char* path, const DynArray<char>& text) {
    if (WriteFileAtomically(path, text.Data(), static_cast<uint32_t>(text.Num()))) return true;
    LogMessage("ConfigFile: could not save to %s", path);
    return false;
}

}  // namespace

ConfigFile* ConfigFile::Create() { return new ConfigFile(); }

ConfigFile* ConfigFile::Load(const char* path) {
    DataBuffer* buffer = DataBuffer::ReadFile(path);
    if (buffer == nullptr) {
        LogMessage("ConfigFile: could not open %s", path);
        return nullptr;
    }
    ConfigFile* config = Parse(buffer->data, buffer->used);
    // The entries hold their own copies of the texts, so the buffer can go before they are used.
    buffer->Release();
    return config;
}

ConfigFile* ConfigFile::Parse(const uint8_t* text, size_t size) {
    ConfigFile* config = Create();
    ForEachLine(text, size, [config](const char* line, size_t length) {
        ConfigEntry entry;
        if (ParseConfigLine(line, length, entry.key, entry.value) == ConfigLineKind::kSetting)
            config->entries.Append(entry);
    });
    return config;
}

void ConfigFile::Init() { entries.Empty(); }

void ConfigFile::Release() { entries.Clear(); }

ConfigEntry* ConfigFile::FindEntry(const char* key) {
    // Linear scan from the front, so the first of several duplicates wins. The pointer leads into
    // the array and goes stale when an append moves the storage.
    for (ConfigEntry& entry : entries)
        if (StrEqual(entry.key, key)) return &entry;
    return nullptr;
}

const char* ConfigFile::FindValue(const char* key) {
    ConfigEntry* entry = FindEntry(key);
    return entry != nullptr ? entry->value : nullptr;
}

ConfigEntry* ConfigFile::GetOrAddEntry(const char* key) {
    // Looked up by the key as stored, so that a long key finds its own entry
    // again instead of adding one more each time.
    ConfigEntry added;
    StrCopy(added.key, key, kConfigTextSize);
    added.value[0] = '\0';
    if (ConfigEntry* existing = FindEntry(added.key)) return existing;
    return &entries[entries.Append(added)];
}

// A value of "yes" followed by a blank reads as false, because the parser keeps trailing blanks;
// the call still returns true since the key exists.
bool ConfigFile::GetBool(bool* out, const char* key) {
    const char* value = FindValue(key);
    if (value == nullptr) return false;
    *out = StrEqual(value, "yes");
    return true;
}

bool ConfigFile::GetInt(int* out, const char* key) {
    const char* value = FindValue(key);
    if (value == nullptr) return false;
    *out = static_cast<int>(strtol(value, nullptr, 10));
    return true;
}

bool ConfigFile::GetFloat(float* out, const char* key) {
    const char* value = FindValue(key);
    if (value == nullptr) return false;
    *out = strtof(value, nullptr);
    return true;
}

bool ConfigFile::SetBool(const char* key, bool value) { return SetString(key, value ? "yes" : "no"); }

bool ConfigFile::SetInt(const char* key, int value) {
    return StrFormat(GetOrAddEntry(key)->value, kConfigTextSize, "%d", value);
}

bool ConfigFile::SetFloat(const char* key, float value) {
    // Three decimals are kept: 0.0004 is stored as 0.000. 1e30 needs 35 characters, so it is cut
    // and the result is false.
    return StrFormat(GetOrAddEntry(key)->value, kConfigTextSize, "%0.3f", static_cast<double>(value));
}

bool ConfigFile::SetString(const char* key, const char* value) {
    return StrCopy(GetOrAddEntry(key)->value, value, kConfigTextSize);
}

bool ConfigFile::Save(const char* path) {
    if (entries.IsEmpty()) return true;
    if (FileExists(path)) return SaveMerged(path);
    return SaveNew(path);
}

bool ConfigFile::SaveNew(const char* path) {
    DynArray<char> text;
    // An entry takes at most 31 + 3 + 31 + 1 = 66 characters, which fits the 64 + 4 = 68 reserved
    // for it.
    text.Reserve(entries.Num() * static_cast<int>(sizeof(ConfigEntry) + 4));
    for (const ConfigEntry& entry : entries) AppendEntry(text, entry);
    return WriteText(path, text);
}

bool ConfigFile::SaveMerged(const char* path) {
    DataBuffer* old = DataBuffer::ReadFile(path);
    if (old == nullptr) return SaveNew(path);
    DynArray<char> text;
    MergeText(old->data, old->used, text);
    old->Release();
    return WriteText(path, text);
}

// With old lines "# c", "A = 1", "B = 2" and entries A = 5, C = 7 the result is "# c", "A = 5", "C
// = 7": A is replaced in place, B has no entry and goes, C is appended.
void ConfigFile::MergeText(const uint8_t* oldText, size_t size, DynArray<char>& text) const {
    // Entries not yet written, by index.
    DynArray<uint8_t> pending;
    pending.SetNum(entries.Num());
    for (uint8_t& flag : pending) flag = 1;

    // The old lines, a line feed after the last one, and each entry as
    // "key = value\n" at most.
    text.Empty();
    text.Reserve(static_cast<int>(size) + 1 + entries.Num() * static_cast<int>(sizeof(ConfigEntry) + 4));
    ForEachLine(oldText, size, [&](const char* line, size_t length) {
        ConfigEntry parsed;
        switch (ParseConfigLine(line, length, parsed.key, parsed.value)) {
            case ConfigLineKind::kBlank:
            case ConfigLineKind::kComment:
                AppendText(text, line, length);
                // A last line without its line feed must not run into what follows.
                if (line[length - 1] != '\n') text.Append('\n');
                break;
            case ConfigLineKind::kSetting:
                for (int i = 0; i < entries.Num(); ++i) {
                    // The pending flag pairs duplicate keys in order: the second line with a key
                    // takes the second entry with it, and a line beyond the last such entry is
                    // dropped.
                    if (pending[i] != 0 && StrEqual(entries[i].key, parsed.key)) {
                        AppendEntry(text, entries[i]);
                        pending[i] = 0;
                        break;
                    }
                }
                break;
            case ConfigLineKind::kInvalid:
                break;
        }
    });

    for (int i = 0; i < entries.Num(); ++i)
        if (pending[i] != 0) AppendEntry(text, entries[i]);
}
