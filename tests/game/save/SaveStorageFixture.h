#pragma once
// The save game object in a private per-user data directory: the platform
// services with the local user signed in on input slot 0, the save game
// registered with them, the screen stack's busy count counted, and the error
// popup's queue cleared. Files of the slot "zintaro" are written and read
// here as the game and the player would find them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "authoring/SaveFileWriter.h"
#include "engine/platform/LocalUserProfile.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SaveFile.h"
#include "engine/platform/SaveSlot.h"
#include "engine/platform/os/DataBuffer.h"
#include "game/save/SaveGameStorage.h"
#include "game/ui/AutosaveIndicator.h"
#include "game/ui/ErrorPopup.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/engine/platform/ServicesTestSupport.h"
#include "tests/game/save/SaveFixture.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TempDir.h"

class SaveStorageFixture : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        ErrorPopup::Clear();
        BusyCount() = 0;
        SetSaveBusyHooks([] { ++BusyCount(); }, [] { --BusyCount(); });
        m_services = std::make_unique<ServicesSession>(m_game.settings);
        SignInSlotWithoutDevice(0);
        SaveGame::Init();
    }
    void TearDown() override {
        SaveGame::Shutdown();
        SaveGame::EnableSaving();
        DropPlayerForDevice(-1);
        m_services.reset();
        SetSaveBusyHooks(nullptr, nullptr);
        AutosaveIndicator::Finish();
        ErrorPopup::Clear();
        SaveFixture::TearDown();
    }

    static int& BusyCount() {
        static int count = 0;
        return count;
    }

    LocalUserProfile* User() { return PlatformServices::GetLocalUser(); }
    LocalSaveSlot* Slot() { return User()->FindSaveSlot(kSaveSlotName); }
    std::string Join(const std::string& name) const { return m_dir.Join(name); }
    std::string SlotFile() const { return m_dir.Join("zintaro.sav"); }
    std::string AsideFile() const { return m_dir.Join("zintaro.sav.bad"); }

    // A slot file as the player's disk holds it: the container with the
    // game's title and the main data given.
    static std::string SlotFileBytes(const std::string& main) {
        SaveFileImage file;
        file.title = kSaveSlotTitle;
        file.main = main;
        return file.Build();
    }
    void WriteSlotFile(const std::string& bytes) const { WriteBytesTo(SlotFile(), bytes); }

    // Reads the slot file through the save game and delivers the result, as
    // the boot screen does; false when the read could not start.
    bool Load() {
        User()->GetOrCreateSaveSlot(kSaveSlotName);
        if (!SaveGame::StartLoad()) return false;
        PlatformServices::Update();
        return true;
    }
    bool LoadMainData(const std::string& main) {
        WriteSlotFile(SlotFileBytes(main));
        return Load();
    }

    // The main data of the slot file on disk; "(unreadable)" when it does not parse.
    std::string StoredMainData() const {
        SaveFile file;
        if (!file.ReadFromFile(SlotFile().c_str()) || file.mainData == nullptr) return "(unreadable)";
        return std::string(reinterpret_cast<const char*>(file.mainData->data), file.mainData->used);
    }

    // The notices queued, as their numbers in order.
    static std::vector<int> Notices() {
        std::vector<int> notices;
        for (int i = 0; i < ErrorPopup::GetNoticeCount(); ++i) notices.push_back(ErrorPopup::GetNotice(i));
        return notices;
    }

    ServicesDataDir m_dir;
    CapturedLog m_log;

private:
    GameServicesSettings m_game;
    std::unique_ptr<ServicesSession> m_services;
};
