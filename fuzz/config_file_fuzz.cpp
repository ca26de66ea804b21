// Settings files: the bytes are read as a loaded file's text, one setting is
// changed and the text merged the way the options are saved over the old
// file; reading the merged text must give back the same settings. The file
// calls around these steps do not depend on the bytes and stay out of the
// loop.

#include <cstring>

#include "authoring/ConfigText.h"
#include "engine/core/ConfigFile.h"
#include "fuzz/FuzzTarget.h"

namespace {

const char kChangedKey[] = "FuzzChanged";
const char kChangedValue[] = "changed value";

bool SameEntries(const ConfigFile& a, const ConfigFile& b) {
    if (a.entries.Num() != b.entries.Num()) return false;
    for (int i = 0; i < a.entries.Num(); ++i) {
        if (std::strcmp(a.entries[i].key, b.entries[i].key) != 0 ||
            std::strcmp(a.entries[i].value, b.entries[i].value) != 0)
            return false;
    }
    return true;
}

void Feed(const uint8_t* data, size_t size) {
    ConfigFile* config = ConfigFile::Parse(data, size);
    // The typed getters on whatever the first setting holds.
    if (config->Num() > 0) {
        char key[kConfigTextSize];
        std::strcpy(key, config->entries[0].key);
        bool flag;
        int number;
        float real;
        config->GetBool(&flag, key);
        config->GetInt(&number, key);
        config->GetFloat(&real, key);
    }
    config->SetString(kChangedKey, kChangedValue);
    DynArray<char> merged;
    config->MergeText(data, size, merged);

    ConfigFile* again = ConfigFile::Parse(reinterpret_cast<const uint8_t*>(merged.Data()), merged.Num());
    if (!SameEntries(*config, *again)) FuzzFinding();
    const char* value = again->FindValue(kChangedKey);
    if (value == nullptr || std::strcmp(value, kChangedValue) != 0) FuzzFinding();
    delete again;
    delete config;
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    seeds.push_back({"options", ConfigText()
                                    .Comment("Zintaro options")
                                    .Setting("Fullscreen", "yes")
                                    .Setting("MusicVolume", "0.800")
                                    .Blank()
                                    .Setting("Language", "2")
                                    .Text()});
    seeds.push_back(
        {"duplicates",
         ConfigText().Setting("Key", "first").Setting("Key", "second").Setting("FuzzChanged", "old").Text()});
    seeds.push_back({"odd-lines", ConfigText()
                                          .Line("  \tIndented = value with trailing blanks   ")
                                          .Line("Key=NoSeparator")
                                          .Line("Crlf = windows\r")
                                          .Line("ThisKeyIsFarTooLongToBeASettingKey = x")
                                          .Line("Value = this value is longer than thirty-one characters")
                                          .Line("# = not a setting")
                                          .Text() +
                                      "Last = no line feed"});
}

}  // namespace

ZINTARO_FUZZ_TARGET("config_file_fuzz", Feed, Seeds);
