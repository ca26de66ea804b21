/*
 * Keeps the texts and data of one save slot and reports finished saves and loads later than the
 * call that did them. Save and Load work at once and only set a flag on success; DispatchResults
 * turns the flags into listener calls. LocalSaveSlot maps the slot's name to a file in the save
 * directory.
 */
#include "engine/platform/SaveSlot.h"

#include <cstring>

#include "engine/core/Str.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PlatformServicesListener.h"
#include "engine/platform/UserDirectories.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Files.h"
#include "engine/platform/os/Memory.h"

SaveSlot::SaveSlot(UserProfile* owner_)
    : owner(owner_), mainData(nullptr), extraData(nullptr), name(), title(), description(), saveDone(0), loadDone(0) {}

SaveSlot::~SaveSlot() { ReleaseData(); }

void SaveSlot::ReleaseData() {
    if (mainData != nullptr) mainData->Release();
    if (extraData != nullptr) extraData->Release();
    mainData = nullptr;
    extraData = nullptr;
}

bool SaveSlot::SetTitle(const char* text) { return StrCopy(title, text, sizeof title); }

bool SaveSlot::SetDescription(const char* text) { return StrCopy(description, text, sizeof description); }

void SaveSlot::SetMainData(const void* bytes, uint32_t size) {
    if (mainData != nullptr) mainData->Release();
    mainData = DataBuffer::Create(size);
    // Size 0 leaves an empty buffer rather than null, and bytes is then not read.
    if (size > 0) MemCopy(mainData->data, bytes, size);
    mainData->used = size;
}

void SaveSlot::SetExtraData(const DataBuffer* buffer) {
    if (extraData != nullptr) extraData->Release();
    extraData = buffer != nullptr ? DataBuffer::Clone(*buffer) : nullptr;
}

bool SaveSlot::Save() {
    bool ok = WriteFile();
    // A failure also wipes an earlier success not yet announced, and two successes before a
    // dispatch are announced once.
    saveDone = ok ? 1 : 0;
    return ok;
}

bool SaveSlot::Load() {
    bool ok = ReadFile();
    loadDone = ok ? 1 : 0;
    return ok;
}

void SaveSlot::DispatchResults() {
    if (saveDone != 0) {
        // Cleared before the call, so a listener that saves again sets it anew for the next
        // dispatch.
        saveDone = 0;
        PlatformServices::NotifyListeners(&PlatformServicesListener::OnSaveSlotSaved, this);
    }
    if (loadDone != 0) {
        loadDone = 0;
        PlatformServices::NotifyListeners(&PlatformServicesListener::OnSaveSlotLoaded, this);
    }
}

LocalSaveSlot::LocalSaveSlot(UserProfile* owner_, const char* name_) : SaveSlot(owner_) {
    StrCopyOrDie(name, name_, sizeof name);
    // Cuts at the first dot: "quick.sav" becomes "quick", and GetPathName adds the extension back.
    if (char* dot = strchr(name, '.')) *dot = '\0';
}

bool LocalSaveSlot::GetPathName(Path& out) const {
    const char* directory = GetSaveDirectory();
    if (directory[0] == '\0') return false;
    // A cut name would be some other file.
    return StrFormat(out.text, kPathSize, "%s/%s.sav", directory, name);
}

bool LocalSaveSlot::DeleteFile() {
    Path path;
    if (!GetPathName(path)) return false;
    return ::DeleteFile(path.text);
}
