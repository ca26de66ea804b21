#pragma once
// A data directory with a sound project and its banks, and the resource
// manager, the game's resource pools and the sound system started on it.
//
// The project is the demo one with every length cut to 10 ms (the banks stay
// small) and one event without group, 5000 "loose".

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "authoring/AudioBankWriter.h"
#include "authoring/AudioProjectWriter.h"
#include "authoring/PackageTocWriter.h"
#include "engine/audio/AudioLayer.h"
#include "engine/audio/AudioTestView.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/resource/ResourceCache.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "game/levels/GameResourcePools.h"
#include "game/sound/SoundBankResource.h"
#include "game/sound/SoundGroup.h"
#include "game/sound/SoundProjectResource.h"
#include "game/sound/SoundSystem.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TempDir.h"
#include "tools/mkdata/DemoSounds.h"

inline AudioProjectDef TestSoundProject() {
    AudioProjectDef project = DemoSoundProject();
    for (AudioEventDef& event : project.events)
        if (event.lengthMs > 10) event.lengthMs = 10;
    project.events.push_back({5000, "loose", -1, 10, 1, 1});
    return project;
}

inline std::string SoundProjectBytes(const AudioProjectDef& project) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildAudioProject(project, &bytes, &error)) << error;
    return bytes;
}

// The project file and a bank for each group, then "package.toc".
inline void WriteSoundData(const TempDir& temp, const AudioProjectDef& project, const std::string& projectBytes) {
    temp.WriteFile("data/Sounds/zintaro.fev", projectBytes);
    for (size_t g = 0; g < project.groups.size(); ++g) {
        std::string bytes;
        std::string error;
        ASSERT_TRUE(BuildAudioBank(DemoSoundBank(project, static_cast<int>(g)), &bytes, &error)) << error;
        temp.WriteFile("data/" + DemoSoundBankPath(project.groups[g]), bytes);
    }
    std::string error;
    ASSERT_TRUE(WritePackageToc(temp.Join("data"), &error)) << error;
}

// The journal's entries without the memory reads that follow every tested call.
inline std::vector<AudioJournalEntry> JournalCalls() {
    std::vector<AudioJournalEntry> calls;
    for (const AudioJournalEntry& entry : AudioTestJournal())
        if (entry.call != AudioCall::kMemoryUse) calls.push_back(entry);
    return calls;
}

// The engine services the sound system needs, on a data directory; the
// sound system itself is started by the test. Everything is started in
// StartServices, so that a child process can do it all itself.
class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        AudioTestReset();
        WriteSoundData(m_temp, TestSoundProject(), SoundProjectBytes(TestSoundProject()));
    }
    void TearDown() override {
        // A load still queued would keep its reference past the shutdown.
        if (m_servicesStarted) PumpLoads();
        if (m_soundStarted) ShutdownSoundSystem();
        if (m_servicesStarted) {
            DestroyGameResourcePools();
            CancelFileRequests();
            ResourceManager::Shutdown();
        }
        AudioTestReset();
    }

    void StartServices() {
        InitFileRequests(PlatformConfig());
        ResourceManagerConfig config;
        StrCopyOrDie(config.resourceDir, (m_dataDir.empty() ? m_temp.Join("data") : m_dataDir).c_str(), kPathSize);
        ResourceManager::Init(config);
        CreateGameResourcePools();
        m_servicesStarted = true;
    }
    void StartSound() {
        StartServices();
        StartSoundSystem();
        m_soundStarted = true;
    }

    static void PumpLoads() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ResourceManager::IsLoading() && std::chrono::steady_clock::now() < deadline) UpdateFileRequests();
        ASSERT_FALSE(ResourceManager::IsLoading());
    }

    static SoundSystemState& Sound() { return GetSoundSystemState(); }
    static ResourceCache* MusicPool() { return GetGameResourcePool(1); }
    static bool PoolHolds(ResourceCache* pool, Resource* resource) {
        for (int i = 0; i < pool->Num(); ++i)
            if (pool->GetItem(i) == resource) return true;
        return false;
    }

    TempDir m_temp;
    std::string m_dataDir;  // empty: the directory SetUp wrote
    bool m_servicesStarted = false;
    bool m_soundStarted = false;
};
