/*
 * Turns the save files on disk into a list of slots owned by the login user's profile. A directory
 * scan fills the list at creation; later lookups, creations and deletions work on that list in
 * memory without scanning again. Names pass the same validity check whether they come from a
 * listed file or from a caller, because each one doubles as a file name.
 */
#include "engine/platform/LocalUserProfile.h"

#include <cstring>
#include <pwd.h>
#include <unistd.h>

#include "engine/core/Str.h"
#include "engine/platform/DirectoryListing.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SaveSlot.h"
#include "engine/platform/UserDirectories.h"
#include "engine/platform/os/Files.h"
#include "engine/platform/os/Log.h"

namespace {
const char kSaveSuffix[] = ".sav";
constexpr int kSaveSuffixLength = 4;

// The slot name of a listed file: exactly "<valid name>.sav". Anything else
// would be read and written under some other file's name.
bool GetSlotNameOfFile(char (&slotName)[32], const char* fileName) {
    // For "slot1.sav" the length is 9, so the name is the first 5 characters. The length test runs
    // first, or the suffix pointer could land before the start of a short string.
    const int length = static_cast<int>(strlen(fileName));
    if (length < kSaveSuffixLength || strcmp(fileName + length - kSaveSuffixLength, kSaveSuffix) != 0) return false;
    const int nameLength = length - kSaveSuffixLength;
    // A 31-character name still fits with its terminator; 32 is refused.
    if (nameLength >= static_cast<int>(sizeof slotName)) return false;
    memcpy(slotName, fileName, static_cast<size_t>(nameLength));
    slotName[nameLength] = '\0';
    return PlatformServices::IsValidSaveName(slotName);
}
}  // namespace

LocalUserProfile* LocalUserProfile::CreateForLoginUser() {
    struct passwd entry;
    struct passwd* found = nullptr;
    char strings[16384];
    const char* login = "";
    // getpwuid_r also returns 0 when there is no matching entry and then leaves found null, so
    // both are tested.
    if (getpwuid_r(getuid(), &entry, strings, sizeof strings, &found) == 0 && found != nullptr &&
        found->pw_name != nullptr)
        login = found->pw_name;
    LocalUserProfile* profile = new LocalUserProfile(login);
    profile->ScanSaveDir();
    return profile;
}

LocalUserProfile::LocalUserProfile(const char* name_) : UserProfile(name_, 0, 0) {}

LocalUserProfile::~LocalUserProfile() {
    for (LocalSaveSlot* slot : saveSlots) delete slot;
    saveSlots.Clear();
}

// Appends without looking for slots already listed, so it expects an empty list.
void LocalUserProfile::ScanSaveDir() {
    const char* directory = GetSaveDirectory();
    if (directory[0] == '\0') return;
    DirectoryListing listing;
    if (!ListDirectory(listing, directory)) return;
    for (const DirectoryEntryName& entry : listing.files) {
        if (!HasExtension(entry.name, "sav")) continue;
        Path path;
        if (!StrFormat(path.text, kPathSize, "%s/%s", directory, entry.name)) continue;
        // Tested before the name, so an empty file is passed over without a log line.
        if (GetFileSize(path.text) <= 0) continue;
        char slotName[32];
        if (!GetSlotNameOfFile(slotName, entry.name)) {
            LogMessage("save: skipping %s (not a save slot name)", entry.name);
            continue;
        }
        saveSlots.Append(new LocalSaveSlot(this, slotName));
    }
}

LocalSaveSlot* LocalUserProfile::GetSaveSlot(int index) const {
    if (index < 0 || index >= saveSlots.Num()) return nullptr;
    return saveSlots[index];
}

LocalSaveSlot* LocalUserProfile::FindSaveSlot(const char* name_) const {
    for (LocalSaveSlot* slot : saveSlots)
        if (StrEqualNoCase(slot->GetName(), name_)) return slot;
    return nullptr;
}

LocalSaveSlot* LocalUserProfile::GetOrCreateSaveSlot(const char* name_) {
    if (GetSaveDirectory()[0] == '\0') return nullptr;
    // The name becomes a file name: nothing but the checked characters may
    // reach the path.
    if (!PlatformServices::IsValidSaveName(name_)) {
        LogMessage("save: invalid save slot name '%s'", name_);
        return nullptr;
    }
    // The lookup ignores case: asking for "slot1" while "Slot1" is listed returns that slot under
    // its own spelling.
    if (LocalSaveSlot* slot = FindSaveSlot(name_)) return slot;
    LocalSaveSlot* slot = new LocalSaveSlot(this, name_);
    saveSlots.Append(slot);
    return slot;
}

bool LocalUserProfile::DeleteSaveSlotAt(int index) {
    LocalSaveSlot* slot = GetSaveSlot(index);
    if (slot == nullptr || !slot->DeleteFile()) return false;
    saveSlots.RemoveIndex(index);
    return true;
}

bool LocalUserProfile::DeleteSaveSlot(SaveSlot* slot) {
    // Matches by address, so the argument is not dereferenced here.
    for (int i = 0; i < saveSlots.Num(); ++i)
        if (saveSlots[i] == slot) return DeleteSaveSlotAt(i);
    return false;
}

void LocalUserProfile::DispatchSaveResults() {
    // The count is read again on each step, so a slot appended during the loop is still visited.
    for (int i = 0; i < saveSlots.Num(); ++i) saveSlots[i]->DispatchResults();
}
