#pragma once
// The 36 sound-group slots: each is bound at the project's load to one group
// of the sound project, whose bank "Sounds/<file-name part of the group's
// name>.fsb" screens and levels load and unload by slot. Banks join the
// game's "music" resource pool. Main thread only; the project must be loaded.

#include "engine/audio/AudioHandles.h"
#include "game/sound/SoundSystem.h"

class SoundBankResource;

// A slot of the group table: the project group it binds, and whether it
// asks the layer to cache that group's events.
struct SoundGroup {
    int groupIndex;
    bool cacheEvents;
};

extern const SoundGroup kSoundGroups[kSoundGroupCount];
// The order in which the project's load binds the slots.
extern const int kSoundGroupBindOrder[kSoundGroupCount];

// Binds every slot in kSoundGroupBindOrder; a group the project lacks
// leaves its slot null.
void BindSoundGroups();

// Starts loading the slot's bank unless the slot holds one. Fatal "failed to
// load required sound group %d" for a slot (0 to 35) that did not bind, or
// one out of range.
void LoadSoundGroup(int slot);
// Releases the slot's bank and clears the slot; nothing for an empty slot.
void UnloadSoundGroup(int slot);
// The slot holds a bank: true from the start of its load.
bool IsSoundGroupLoaded(int slot);

// Starts loading the bank of the project group of that name, outside the
// slots; the caller owns the returned reference (ReleaseSoundBank). Fatal
// "failed to load required sound group %s" for a name the project lacks.
SoundBankResource* LoadSoundGroupByName(const char* name);
// Drops one reference; null is allowed.
void ReleaseSoundBank(SoundBankResource* bank);
// The bank's bytes have arrived and were loaded; false for null.
bool IsSoundBankLoaded(SoundBankResource* bank);

// The slots that menus test and release by name: 6 the front-end menus, 27
// the results and unlock screens, 28 the credits.
bool IsMenuSoundGroupLoaded();
void UnloadMenuSoundGroup();
void LoadSoundGroup27();
bool IsSoundGroup27Loaded();
void UnloadSoundGroup27();
void UnloadCreditsSoundGroup();
