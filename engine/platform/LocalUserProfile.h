#pragma once
// The login user of the machine as the platform services' user, with the
// save slots found in (or created for) the per-user data directory.

#include "engine/core/DynArray.h"
#include "engine/platform/UserProfile.h"

class LocalSaveSlot;
class SaveSlot;

class LocalUserProfile : public UserProfile {
public:
    // Named after the login name of the real user id (empty when the system
    // has no entry for it), with the save slots of the data directory.
    static LocalUserProfile* CreateForLoginUser();

    // name cut to 31 characters; no slots until ScanSaveDir.
    explicit LocalUserProfile(const char* name);
    // Deletes every slot still in the list.
    ~LocalUserProfile() override;

    // Adds a slot for every non-empty "<name>.sav" of the data directory whose
    // name IsValidSaveName accepts, in listing order; other files ending in
    // "sav" are skipped with a log line.
    void ScanSaveDir();

    int GetSaveSlotCount() const { return saveSlots.Num(); }
    // Null for an index outside the list.
    LocalSaveSlot* GetSaveSlot(int index) const;
    // The slot whose name equals name ignoring case, or null.
    LocalSaveSlot* FindSaveSlot(const char* name) const;
    bool HasSaveSlot(const char* slotName) const { return FindSaveSlot(slotName) != nullptr; }
    // The slot of that name, or a new one (no file yet). Null when there is no
    // data directory or IsValidSaveName refuses the name (logged).
    LocalSaveSlot* GetOrCreateSaveSlot(const char* name);
    // Deletes the slot's file; only when that worked the slot leaves the list
    // (order kept) and true is returned. The slot itself is not destroyed.
    bool DeleteSaveSlotAt(int index);
    // False when the slot is not in the list; else DeleteSaveSlotAt.
    bool DeleteSaveSlot(SaveSlot* slot);
    // DispatchResults of every slot, in list order.
    void DispatchSaveResults();

    DynArray<LocalSaveSlot*> saveSlots;  // owned
};
