#pragma once
// What the save reader needs of the save game object's state.

class SaveSlot;

namespace SaveStorage {

void SetStorageReady(bool ready);
// Attaches a copy of the save icon to the slot when it has no extra data and
// the icon is loaded.
void AttachIconIfMissing(SaveSlot* slot);
// Copies the slot's file, as it stands, to the file name with
// kUnreadSaveSuffix (replaced as a whole). True when the copy was written
// or there is no file; false (logged) when a file could not be copied, and
// then the slot's file is not replaced for the rest of the run.
bool KeepUnreadSave(SaveSlot* slot);
// The slot's file is not replaced for the rest of the run.
void KeepSaveFile();

}  // namespace SaveStorage
