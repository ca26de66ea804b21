#pragma once
// Shared pieces of the platform-services tests: a private per-user data
// directory, the game's settings, and a listener that writes down its calls.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/LeaderboardRequests.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PlatformServicesListener.h"
#include "engine/platform/SaveSlot.h"
#include "engine/platform/UserDirectories.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TempDir.h"

// Writes bytes as the whole file at path.
inline void WriteBytesTo(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Points the per-user data directory at a fresh temporary directory while it lives.
class ServicesDataDir {
public:
    ServicesDataDir() : m_dataHome("XDG_DATA_HOME", m_root.Path().c_str()) {
        PlatformConfig config;
        config.saveFolder = "vortel_games/zintaro";
        InitUserDirectories(config);
    }
    ~ServicesDataDir() {
        PlatformConfig none;
        InitUserDirectories(none);
    }
    std::string Path() const { return GetSaveDirectory(); }
    std::string Join(const std::string& name) const { return Path() + "/" + name; }

private:
    TempDir m_root;
    EnvOverride m_dataHome;
};

// The game's settings: 108 boards, 26 achievements, "scores.dat" of 10 entries a board.
struct GameServicesSettings {
    GameServicesSettings() {
        for (uint32_t i = 0; i < 108; ++i) boardIds.push_back(1000 + i);
        for (uint32_t i = 0; i < 26; ++i) achievementIds.push_back(2000 + i);
        settings.leaderboardIds = boardIds.data();
        settings.leaderboardCount = static_cast<uint32_t>(boardIds.size());
        settings.achievementIds = achievementIds.data();
        settings.achievementCount = static_cast<uint32_t>(achievementIds.size());
        settings.scoreFileName = "scores.dat";
        settings.entriesPerBoard = 10;
    }
    std::vector<uint32_t> boardIds;
    std::vector<uint32_t> achievementIds;
    PlatformServicesSettings settings;
};

// Writes "<label> <call>" into a shared list for every callback it gets.
class RecordingListener : public PlatformServicesListener {
public:
    RecordingListener(std::vector<std::string>& calls, std::string label, bool* deleted = nullptr)
        : m_calls(calls), m_label(std::move(label)), m_deleted(deleted) {}
    ~RecordingListener() override {
        if (m_deleted != nullptr) *m_deleted = true;
    }

    void OnLeaderboardWriteDone(LeaderboardWriteRequest* r) override { Note("write done", r->score); }
    void OnLeaderboardWriteRejected(LeaderboardWriteRequest* r) override { Note("write rejected", r->score); }
    void OnLeaderboardWriteFailed(LeaderboardWriteRequest* r) override { Note("write failed", r->score); }
    void OnLeaderboardReadDone(LeaderboardReadRequest* r) override { Note("read done", r->count); }
    void OnLeaderboardReadFailed(LeaderboardReadRequest* r) override { Note("read failed", r->count); }
    void OnSaveSlotSaved(SaveSlot* slot) override { Add(std::string("saved ") + slot->GetName()); }
    void OnSaveSlotLoaded(SaveSlot* slot) override { Add(std::string("loaded ") + slot->GetName()); }

protected:
    void Add(const std::string& call) { m_calls.push_back(m_label + " " + call); }
    void Note(const char* call, uint64_t value) { Add(std::string(call) + " " + std::to_string(value)); }

private:
    std::vector<std::string>& m_calls;
    std::string m_label;
    bool* m_deleted;
};

// Shuts the services down at the end of a test, also when it fails early.
struct ServicesSession {
    explicit ServicesSession(const PlatformServicesSettings& settings) { PlatformServices::Init(settings); }
    ~ServicesSession() { PlatformServices::Shutdown(); }
    ServicesSession(const ServicesSession&) = delete;
    ServicesSession& operator=(const ServicesSession&) = delete;
};
