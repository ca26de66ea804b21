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

namespace {
// The preset's twelve words from its first (the interpolation time).
void SetPreset(TuneDataWriter& writer, const char* firstKey, const CameraPresetTuning& preset) {
    const TuningEntry* first = GetTuningTable().Find(firstKey);
    if (first == nullptr) return;
    const float words[] = {preset.interpTime, preset.truckX,   preset.truckY,     preset.dolly,
                           preset.orbPhi,     preset.orbTheta, preset.pan,        preset.tilt,
                           preset.roll,       preset.zoom,     preset.springMass, preset.springDamp};
    for (int i = 0; i < 12; ++i) writer.SetFloat(first->fileOffset + 4 * i, words[i]);
}
}  // namespace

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
    // The end cannon's two cameras follow the shot as the run camera follows
    // the runner, drawn back while it aims and further while it flies (the
    // built-in values, all zero, hold the lens where the cannon took it).
    CameraPresetTuning aim = Tuning::ZCameraRun;
    aim.interpTime = 1.0f;
    aim.dolly = Tuning::ZCameraRun.dolly * 1.25f;
    CameraPresetTuning shot = aim;
    shot.interpTime = 0.5f;
    shot.dolly = Tuning::ZCameraRun.dolly * 1.5f;
    SetPreset(writer, "zCamera - CannonAim Interp", aim);
    SetPreset(writer, "zCamera - CannonShot Interp", shot);
    return writer.WriteTo(dir + "/tune.data", error);
}
