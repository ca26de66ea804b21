#pragma once
// The save game object: moves the progress image (SaveGame.h) between memory
// and the signed-in user's save slot "zintaro" (title "Auto save", the save
// icon as its extra data, the 49624-byte image as its main data). It listens
// to the platform services for the slot's results, shows the autosave
// indicator and keeps the screen stack busy while a write is outstanding,
// and answers storage problems with the error popup's questions and notices.
//
// The slot's file is only ever replaced as a whole (temporary file, sync,
// rename). Data the game could not read, or replaced by the defaults or a
// conversion, is kept beside it first ("zintaro.sav.bad" or the version
// backup "zintaro.vNN"); when that copy cannot be made, the file is not
// replaced for the rest of the run.
//
// While saving is disabled nothing touches the slot and the slot operations
// answer true. Main thread only.

#include <cstddef>
#include <cstdint>

class DataBuffer;
class SaveSlot;

constexpr char kSaveSlotName[] = "zintaro";
constexpr char kSaveSlotTitle[] = "Auto save";
constexpr char kSaveIconName[] = "Graphics/icons/saveFile.png";
// Appended to the slot's file name for the copy of data that could not be read.
constexpr char kUnreadSaveSuffix[] = ".bad";

namespace SaveGame {

// Registers with the platform services, starts reading the save icon (when
// the resource packages have it), sets storage ready and enables saving.
// The run starts here: no file is kept from being replaced yet. True.
bool Init();
// Writes a change still waiting behind a pending write, delivers the slot's
// results, then unregisters.
void Shutdown();

// A profile is signed in on input slot 0 and has a storage device.
bool IsStorageAvailable();
// Selects the signed-in profile's storage device; stores and answers whether that worked.
bool CheckStorageDevice();
bool IsStorageSelected();
// Forgets the selection and releases the profile's device; storage ready.
void ReleaseStorageDevice();
// Set by Init, a finished write and a successful load; cleared by refused
// or failed loads and failed writes.
bool IsStorageReady();
bool IsSavingDisabled();
void DisableSaving();
void EnableSaving();

// Saving disabled: true; no profile or storage not ready: false; else
// whether the profile has the slot.
bool Exists();
// Saving disabled: true; no profile or no slot: false; else reads the slot
// (the data arrive through ReadSaveGameData in a later platform update).
// A file that cannot be read is kept aside first.
bool StartLoad();
// The slot has a finished read or write not yet delivered to the listeners.
bool IsLoadPending();
bool IsSavePending();
// Writes the whole image to the slot. False while a write is pending (the
// change is written when that one is delivered, and at shutdown, without a
// notice), without a profile or slot, or when the write fails ("Save failed!"
// is shown). True with saving disabled, or with the write started: the
// indicator shows and the busy count is raised until its result arrives.
bool Write();
// The save icon's bytes once they are read; null before.
const DataBuffer* GetSaveIcon();
// Resets the image and the map state; then (saving enabled) makes the slot,
// titles it, attaches the icon and writes. False without a profile or slot.
bool Create();
// Saving disabled: true, nothing changes. Else keeps a copy of the slot's
// file beside it and then deletes the slot (false when there is no profile,
// no slot, or either step failed; without the copy nothing is deleted), and
// resets the image and the map state.
bool DeleteAndReset();

}  // namespace SaveGame

// The defaults of a new save in the image (ResetSaveGameData), world 0 as the
// current world, the level map's selection forgotten and world 0 selected on
// the world map.
void ResetSaveGameDefaults();

// Keeps the main data of an outdated save as "<data directory>/zintaro.vNN"
// (version in two digits), replacing the file as a whole. True when written;
// nothing and true without a data directory. On failure ("save: failed to
// create backup %s") the slot's file is not replaced in this run.
bool WriteSaveBackup(const uint8_t* bytes, size_t size, uint32_t version);

// The answer to a finished read of the slot: checks, converts or refuses its
// main data and applies the result (the reader and its converters).
void ReadSaveGameData(SaveSlot* slot);
// The same with the main data given apart from the slot (bytes may be null
// when size is 0).
void ReadSaveGameData(SaveSlot* slot, const uint8_t* bytes, size_t size);

// The screen stack's busy count, raised while a write is outstanding. The
// screen stack installs its BeginBusy and EndBusy here; null for none.
using SaveBusyHook = void (*)();
void SetSaveBusyHooks(SaveBusyHook begin, SaveBusyHook end);
