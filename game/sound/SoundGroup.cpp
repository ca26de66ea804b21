/*
 * Binds the sound project's groups to fixed slots, then loads and releases their banks.
 * BindSoundGroups fills the group handles in the shared sound state; LoadSoundGroup takes a slot's
 * handle to find the bank's name, and the bank pointer stays in the same state until
 * UnloadSoundGroup releases it. Binding therefore has to come before a load by slot. Loads by name
 * go round the slots and leave the pointer with their caller.
 */
#include "game/sound/SoundGroup.h"

#include <cassert>

#include "engine/audio/AudioLayer.h"
#include "engine/core/Path.h"
#include "engine/platform/os/FatalError.h"
#include "engine/resource/ResourceCache.h"
#include "engine/resource/ResourceId.h"
#include "engine/resource/ResourceManager.h"
#include "game/levels/GameResourcePools.h"
#include "game/sound/SoundBankResource.h"
#include "game/sound/SoundResult.h"

namespace {

// Banks join the "music" pool.
constexpr int kSoundBankPool = 1;
constexpr int kMenuSoundGroup = 6;
constexpr int kResultsSoundGroup = 27;
constexpr int kCreditsSoundGroup = 28;

// Starts the asynchronous load of the bank of the group whose name is
// groupName, inside the music pool's scope, and hands it the group before
// its bytes can arrive.
SoundBankResource* StartBankLoad(AudioGroupHandle group, const char* groupName) {
    // The scope lasts until the function returns, so it is in force during the Load call below.
    ResourceCacheScope scope(GetGameResourcePool(kSoundBankPool));
    Path path;
    path.Format("Sounds/%s.fsb", GetFileNamePart(groupName));
    Resource* resource = ResourceManager::Load(path.text);
    assert(resource == nullptr || GetResourceIdType(resource->id) == kSoundBankResourceType);
    SoundBankResource* bank = static_cast<SoundBankResource*>(resource);
    bank->group = group;
    return bank;
}

}  // namespace

// An entry's position is its slot: slot 6 binds project group 24 and caches its events, slot 27
// binds group 22. Moving an entry would change what the slot constants above refer to.
const SoundGroup kSoundGroups[kSoundGroupCount] = {
    {6, true},   {7, false},  {8, false},  {9, false},  {10, false}, {11, false}, {24, true},  {0, false},  {1, false},
    {3, false},  {2, false},  {4, false},  {5, false},  {25, false}, {42, true},  {43, false}, {44, false}, {45, false},
    {46, false}, {47, false}, {48, false}, {49, false}, {50, false}, {51, false}, {52, false}, {53, false}, {61, false},
    {22, false}, {23, false}, {54, false}, {55, false}, {56, false}, {57, false}, {58, false}, {59, false}, {60, false},
};

// The values are slots, not project group indexes: the second bind is slot 6, which takes group
// 24. Each slot from 0 to 35 must stand here exactly once, because BindSoundGroups visits no
// others.
const int kSoundGroupBindOrder[kSoundGroupCount] = {
    0,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
    23, 24, 25, 26, 27, 28, 1,  2,  3,  4,  5,  29, 30, 31, 32, 33, 34, 35,
};

void BindSoundGroups() {
    SoundSystemState& state = GetSoundSystemState();
    for (int slot : kSoundGroupBindOrder) {
        const SoundGroup& group = kSoundGroups[slot];
        CheckSoundResult(AudioProjectGroupAt(state.project, group.groupIndex, group.cacheEvents, &state.groups[slot]));
    }
}

void LoadSoundGroup(int slot) {
    SoundSystemState& state = GetSoundSystemState();
    // The range tests come first so that the handle array is never indexed with a bad slot.
    if (slot < 0 || slot >= kSoundGroupCount || state.groups[slot].IsNull())
        FatalError("failed to load required sound group %d", slot);
    // A repeated load takes no further reference, so one UnloadSoundGroup undoes however many
    // loads came before it.
    if (state.banks[slot] != nullptr) return;
    int index = 0;
    const char* name = nullptr;
    CheckSoundResult(AudioGroupDescribe(state.groups[slot], &index, &name));
    state.banks[slot] = StartBankLoad(state.groups[slot], name != nullptr ? name : "");
}

void UnloadSoundGroup(int slot) {
    SoundSystemState& state = GetSoundSystemState();
    if (slot < 0 || slot >= kSoundGroupCount) return;
    if (state.groups[slot].IsNull() || state.banks[slot] == nullptr) return;
    state.banks[slot]->Release();
    // Clearing the pointer keeps a second unload from releasing the bank again and lets a later
    // load start afresh.
    state.banks[slot] = nullptr;
}

bool IsSoundGroupLoaded(int slot) {
    return slot >= 0 && slot < kSoundGroupCount && GetSoundSystemState().banks[slot] != nullptr;
}

SoundBankResource* LoadSoundGroupByName(const char* name) {
    if (name == nullptr) name = "";
    AudioGroupHandle group;
    CheckSoundResult(AudioProjectFindGroup(GetSoundSystemState().project, name, true, &group));
    if (group.IsNull()) FatalError("failed to load required sound group %s", name);
    // Nothing remembers this bank, so each call starts a load of its own and its result needs its
    // own release.
    return StartBankLoad(group, name);
}

void ReleaseSoundBank(SoundBankResource* bank) {
    if (bank != nullptr) bank->Release();
}

bool IsSoundBankLoaded(SoundBankResource* bank) { return bank != nullptr && bank->loaded != 0; }

bool IsMenuSoundGroupLoaded() { return IsSoundGroupLoaded(kMenuSoundGroup); }
void UnloadMenuSoundGroup() { UnloadSoundGroup(kMenuSoundGroup); }
void LoadSoundGroup27() { LoadSoundGroup(kResultsSoundGroup); }
bool IsSoundGroup27Loaded() { return IsSoundGroupLoaded(kResultsSoundGroup); }
void UnloadSoundGroup27() { UnloadSoundGroup(kResultsSoundGroup); }
void UnloadCreditsSoundGroup() { UnloadSoundGroup(kCreditsSoundGroup); }
