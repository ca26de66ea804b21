// Settings files: the bytes are loaded from a file, one setting is changed
// and the file saved over itself the way the options are saved (merged into
// the old text); loading the result must give back the same settings.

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
    static const std::string path = FuzzWorkDir() + "/game.cfg";
    if (!WriteFuzzFile(path, data, size)) FuzzFinding();
    ConfigFile* config = ConfigFile::Load(path.c_str());
    if (config == nullptr) FuzzFinding();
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
    if (!config->Save(path.c_str())) FuzzFinding();

    ConfigFile* again = ConfigFile::Load(path.c_str());
    if (again == nullptr || !SameEntries(*config, *again)) FuzzFinding();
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
