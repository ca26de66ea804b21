#include "tools/mkdata/DemoTuning.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "authoring/TuneDataWriter.h"
#include "game/tuning/TuningTable.h"
#include "game/tuning/TuningValues.h"

void FillTuneData(const TuningTable& table, TuneDataWriter& writer) {
    for (int i = 0; i < table.Num(); ++i) {
        const TuningEntry& entry = table.GetEntry(i);
        if (entry.fileOffset == kTuningNotInFile) continue;
        if (entry.type == kTuningBool) {
            writer.SetBool(entry.fileOffset, *static_cast<const bool*>(entry.variable));
        } else {
            uint32_t word;
            std::memcpy(&word, entry.variable, sizeof word);
            writer.SetWord(entry.fileOffset, word);
        }
    }
}

bool WriteDemoTuning(const std::string& outDir, std::string* error) {
    const std::string dir = outDir + "/Gameplay";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    TuneDataWriter writer;
    FillTuneData(GetTuningTable(), writer);
    // The compiled-in gravity is its size; the value played with points down.
    if (const TuningEntry* gravity = GetTuningTable().Find("Gravity - Normal"))
        writer.SetFloat(gravity->fileOffset, -Tuning::GravityNormal);
    return writer.WriteTo(dir + "/tune.data", error);
}
