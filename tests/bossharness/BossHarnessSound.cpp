/*
 * Writes a demo sound project and its banks to disk, then starts the engine parts that load them.
 * Starting gives up at the first file that cannot be built or written, before any engine part is
 * up. Stopping lets running loads finish and then takes the parts down, but leaves the written
 * files and the beat clock.
 */
#include "tests/bossharness/BossHarnessSound.h"

#include <sys/stat.h>

#include <fstream>

#include "authoring/AudioBankWriter.h"
#include "authoring/AudioProjectWriter.h"
#include "authoring/PackageTocWriter.h"
#include "engine/audio/AudioTestView.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/resource/ResourceManager.h"
#include "game/levels/GameResourcePools.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tools/mkdata/DemoSounds.h"

namespace {

bool WriteDataFile(const std::string& dir, const std::string& relative, const std::string& bytes, std::string* error) {
    std::string path = dir + "/" + relative;
    // The search starts past dir itself, so only folders below it are made: Sounds/zintaro.fev
    // makes Sounds. The result of mkdir is ignored because the folder may exist already; if it is
    // really missing, the file fails to open and the write reports it.
    for (size_t slash = path.find('/', dir.size() + 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out.good()) return true;
    if (error != nullptr) *error = "cannot write " + path;
    return false;
}

}  // namespace

bool StartBossHarnessSound(const std::string& dir, std::string* error) {
    // Lengths are cut before either builder runs, so the project file and the banks come from the
    // same values.
    AudioProjectDef project = DemoSoundProject();
    for (AudioEventDef& event : project.events)
        if (event.lengthMs > 10) event.lengthMs = 10;
    std::string bytes;
    if (!BuildAudioProject(project, &bytes, error)) return false;
    if (!WriteDataFile(dir, "Sounds/zintaro.fev", bytes, error)) return false;
    for (size_t g = 0; g < project.groups.size(); ++g) {
        if (!BuildAudioBank(DemoSoundBank(project, static_cast<int>(g)), &bytes, error)) return false;
        if (!WriteDataFile(dir, DemoSoundBankPath(project.groups[g]), bytes, error)) return false;
    }
    if (!WritePackageToc(dir, error)) return false;

    AudioTestReset();
    InitFileRequests(PlatformConfig());
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, dir.c_str(), kPathSize);
    ResourceManager::Init(config);
    CreateGameResourcePools();
    CreateGameBeatClock();
    // The loop after this serves file requests until nothing is loading, so the caller does not
    // begin with loads under way.
    SoundManager::Create();
    while (ResourceManager::IsLoading()) UpdateFileRequests();
    return true;
}

void StopBossHarnessSound() {
    while (ResourceManager::IsLoading()) UpdateFileRequests();
    SoundManager::Destroy();
    DestroyGameResourcePools();
    CancelFileRequests();
    ResourceManager::Shutdown();
    AudioTestReset();
}
