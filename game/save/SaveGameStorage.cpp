// The save game object: the slot's state flags, the writes and the answers
// to the platform's save-slot and storage events.

#include "game/save/SaveGameStorage.h"

#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/core/Path.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/FileRequestListener.h"
#include "engine/platform/LocalUserProfile.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PlatformServicesListener.h"
#include "engine/platform/SaveSlot.h"
#include "engine/platform/UserDirectories.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Files.h"
#include "engine/platform/os/Log.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourcePackage.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/PlayerFacts.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameImage.h"
#include "game/save/SaveGameStorage_local.h"
#include "game/save/SaveGameUi.h"

namespace {

// The platform's error code of a slot file that could not be created.
constexpr int32_t kSaveErrorCannotCreate = 4;
// The platform's error code of a slot whose data are corrupt.
constexpr int32_t kLoadErrorCorrupt = 2;
// Rounds of result delivery at shutdown: the pending write, then the one queued behind it.
constexpr int kShutdownDeliveryRounds = 4;

class SaveGameObject final : public PlatformServicesListener, public FileRequestListener {
public:
    void OnStorageDeviceLost() override {
        SaveUi::ShowNotice(kNoticeStorageLost);
        savingEnabled = false;
    }
    void OnStorageSelectionReset() override { storageSelected = false; }
    void OnNoStorageSelected() override { SaveUi::ShowQuestion(kQuestionNoStorage); }
    void OnSaveSlotLoaded(SaveSlot* slot) override { ReadSaveGameData(slot); }
    void OnSaveSlotLoadFailed(SaveSlot* slot, int32_t code) override {
        SaveUi::ShowQuestion(code == kLoadErrorCorrupt ? kQuestionCorrupt : kQuestionLoadFailed);
        SaveStorage::KeepUnreadSave(slot);
        storageReady = false;
    }
    void OnSaveSlotSaved(SaveSlot*) override {
        EndWrite();
        storageReady = true;
        IssueQueuedWrite();
    }
    void OnSaveSlotSaveFailed(SaveSlot*, int32_t code) override {
        EndWrite();
        if (code == kSaveErrorCannotCreate) {
            SaveUi::ShowQuestion(kQuestionCreateFailed);
        } else {
            SaveUi::ShowNotice(kNoticeSaveFailed);
        }
        storageReady = false;
        IssueQueuedWrite();
    }
    void OnFileLoaded(FileRequest* request) override { OnIconLoaded(request); }

    // Keeps the icon's bytes and deletes the request.
    void OnIconLoaded(FileRequest* request) {
        if (request->buffer != nullptr) ReplaceReference(icon, request->buffer);
        DeleteFileRequest(request);
    }

    void BeginWrite() {
        SaveUi::ShowAutosave();
        if (beginBusy != nullptr) beginBusy();
    }
    void EndWrite() {
        SaveUi::FinishAutosave();
        if (endBusy != nullptr) endBusy();
    }
    void IssueQueuedWrite() {
        if (writeQueued) SaveGame::Write();
    }

    DataBuffer* icon = nullptr;  // one reference, or null until loaded
    bool storageReady = false;
    bool storageSelected = false;
    bool savingEnabled = true;
    // A write was refused while another was pending; it follows that one.
    bool writeQueued = false;
    // Data the game could not keep a copy of are still in the slot's file.
    bool keepSaveFile = false;
    SaveBusyHook beginBusy = nullptr;
    SaveBusyHook endBusy = nullptr;
};

SaveGameObject g_saveGame;

LocalSaveSlot* FindSlot(LocalUserProfile* profile) {
    return profile != nullptr ? profile->FindSaveSlot(kSaveSlotName) : nullptr;
}

LocalSaveSlot* FindSignedInSlot() { return FindSlot(Players::GetUserProfile(0)); }

}  // namespace

namespace SaveStorage {

void SetStorageReady(bool ready) { g_saveGame.storageReady = ready; }

void AttachIconIfMissing(SaveSlot* slot) {
    if (slot != nullptr && slot->GetExtraData() == nullptr && g_saveGame.icon != nullptr)
        slot->SetExtraData(g_saveGame.icon);
}

bool KeepUnreadSave(SaveSlot* slot) {
    Path path;
    // Without a file name there is no file to keep.
    if (slot == nullptr || !slot->GetPathName(path) || !FileExists(path.text)) return true;
    Path aside;
    bool kept = StrFormat(aside.text, kPathSize, "%s%s", path.text, kUnreadSaveSuffix);
    DataBuffer* bytes = kept ? DataBuffer::ReadFile(path.text) : nullptr;
    kept = bytes != nullptr && WriteFileAtomically(aside.text, bytes->data, bytes->used);
    if (bytes != nullptr) bytes->Release();
    if (!kept) {
        LogMessage("save: failed to keep a copy of %s", path.text);
        KeepSaveFile();
        return false;
    }
    LogMessage("save: kept a copy of %s as %s", path.text, aside.text);
    return true;
}

void KeepSaveFile() { g_saveGame.keepSaveFile = true; }

}  // namespace SaveStorage

namespace SaveGame {

bool Init() {
    PlatformServices::AddListener(&g_saveGame);
    // A data directory without the icon only leaves the slot without extra data.
    ResourcePackage* package = ResourceManager::GetPackageForName(kSaveIconName);
    Path path;
    if (package != nullptr && package->HasFile(kSaveIconName) &&
        ResourceManager::ResolvePackagePath(path, kSaveIconName)) {
        if (FileReadRequest* request = CreateFileRequest(path.text)) request->Submit(0, &g_saveGame, 0);
    }
    g_saveGame.storageReady = true;
    g_saveGame.savingEnabled = true;
    // A run starts here: nothing is held back or kept from being replaced yet.
    g_saveGame.writeQueued = false;
    g_saveGame.keepSaveFile = false;
    return true;
}

void Shutdown() {
    // A write refused while another was pending goes out when that one is
    // delivered; both reach the disk before the listener goes.
    LocalUserProfile* profile = Players::GetUserProfile(0);
    for (int round = 0; profile != nullptr && round < kShutdownDeliveryRounds && IsSavePending(); ++round)
        profile->DispatchSaveResults();
    PlatformServices::RemoveListener(&g_saveGame);
    ReplaceReference(g_saveGame.icon, static_cast<DataBuffer*>(nullptr));
    g_saveGame.writeQueued = false;
}

bool IsStorageAvailable() {
    LocalUserProfile* profile = Players::GetUserProfile(0);
    return profile != nullptr && profile->HasStorageDevice();
}

bool CheckStorageDevice() {
    LocalUserProfile* profile = Players::GetUserProfile(0);
    g_saveGame.storageSelected = profile != nullptr && profile->SelectStorageDevice();
    return g_saveGame.storageSelected;
}

bool IsStorageSelected() { return g_saveGame.storageSelected; }

void ReleaseStorageDevice() {
    g_saveGame.storageSelected = false;
    if (LocalUserProfile* profile = Players::GetUserProfile(0)) profile->ReleaseStorageDevice();
    g_saveGame.storageReady = true;
}

bool IsStorageReady() { return g_saveGame.storageReady; }
bool IsSavingDisabled() { return !g_saveGame.savingEnabled; }
void DisableSaving() { g_saveGame.savingEnabled = false; }
void EnableSaving() { g_saveGame.savingEnabled = true; }

bool Exists() {
    if (!g_saveGame.savingEnabled) return true;
    LocalUserProfile* profile = Players::GetUserProfile(0);
    if (profile == nullptr || !g_saveGame.storageReady) return false;
    return profile->HasSaveSlot(kSaveSlotName);
}

bool StartLoad() {
    if (!g_saveGame.savingEnabled) return true;
    LocalSaveSlot* slot = FindSignedInSlot();
    if (slot == nullptr) return false;
    if (slot->Load()) return true;
    // The player is asked next; whatever he answers, the file is kept.
    SaveStorage::KeepUnreadSave(slot);
    return false;
}

bool IsLoadPending() {
    LocalSaveSlot* slot = FindSignedInSlot();
    return slot != nullptr && slot->HasLoadCompleted();
}

bool IsSavePending() {
    LocalSaveSlot* slot = FindSignedInSlot();
    return slot != nullptr && slot->HasSaveCompleted();
}

bool Write() {
    LocalSaveSlot* slot = FindSignedInSlot();
    if (slot != nullptr && slot->HasSaveCompleted()) {
        // Not a failure: the change goes out when the pending write is delivered.
        g_saveGame.writeQueued = true;
        return false;
    }
    g_saveGame.writeQueued = false;
    if (!g_saveGame.savingEnabled) return true;
    if (slot == nullptr) return false;
    if (g_saveGame.keepSaveFile) {
        LogMessage("save: not replacing slot %s, its earlier data have no copy", kSaveSlotName);
        SaveUi::ShowNotice(kNoticeSaveFailed);
        return false;
    }

    SaveGameData* image = GetData();
    std::vector<uint8_t> bytes(kSaveGameImageSize);
    WriteSaveGameImage(*image, bytes.data());
    image->checksum = ComputeSaveGameChecksum(bytes.data(), bytes.size());
    WriteLE32(bytes.data() + kSaveChecksumOffset, image->checksum);
    slot->SetMainData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!slot->Save()) {
        SaveUi::ShowNotice(kNoticeSaveFailed);
        g_saveGame.storageReady = false;
        return false;
    }
    g_saveGame.BeginWrite();
    return true;
}

const DataBuffer* GetSaveIcon() { return g_saveGame.icon; }

bool Create() {
    LogMessage("save: creating save game data");
    ResetSaveGameDefaults();
    if (!g_saveGame.savingEnabled) return true;
    LocalUserProfile* profile = Players::GetUserProfile(0);
    if (profile == nullptr) return false;
    LocalSaveSlot* slot = profile->GetOrCreateSaveSlot(kSaveSlotName);
    if (slot == nullptr) return false;
    slot->SetTitle(kSaveSlotTitle);
    if (g_saveGame.icon != nullptr) slot->SetExtraData(g_saveGame.icon);
    return Write();
}

bool DeleteAndReset() {
    if (!g_saveGame.savingEnabled) return true;
    bool result = true;
    if (LocalUserProfile* profile = Players::GetUserProfile(0)) {
        result = false;
        LocalSaveSlot* slot = FindSlot(profile);
        // Whatever the player answered, the data he could not load live on beside the save.
        if (slot != nullptr && SaveStorage::KeepUnreadSave(slot) && profile->DeleteSaveSlot(slot)) {
            delete slot;
            g_saveGame.keepSaveFile = false;
            result = true;
        }
    }
    ResetSaveGameDefaults();
    return result;
}

}  // namespace SaveGame

void ResetSaveGameDefaults() {
    ResetSaveGameData(*SaveGame::GetData());
    SetCurrentWorldIndex(0);
    SaveUi::ResetLevelSelection();
    SaveUi::SetSelectedWorld(0);
}

bool WriteSaveBackup(const uint8_t* bytes, size_t size, uint32_t version) {
    const char* directory = GetSaveDirectory();
    if (directory == nullptr || directory[0] == '\0') return true;
    Path path;
    bool written = StrFormat(path.text, kPathSize, "%s/%s.v%02d", directory, kSaveSlotName, static_cast<int>(version));
    // Main data are far smaller than 4 GiB (the container refuses more).
    written = written && size <= UINT32_MAX && WriteFileAtomically(path.text, bytes, static_cast<uint32_t>(size));
    if (!written) {
        LogMessage("save: failed to create backup %s", path.text);
        // The old file is then the only copy of those data.
        SaveStorage::KeepSaveFile();
    }
    return written;
}

void SetSaveBusyHooks(SaveBusyHook begin, SaveBusyHook end) {
    g_saveGame.beginBusy = begin;
    g_saveGame.endBusy = end;
}
