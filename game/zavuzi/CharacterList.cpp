/*
 * Builds one table of character slots out of several list files and answers lookups into it by
 * slot and costume position. Loading merges the base list first and the packages' lists after it;
 * as a merge only fills empty slots and adds costume ids not yet there, the earlier list wins a
 * conflict. Each list resource is released once it has been merged. Lookups of a slot or costume
 * go through two bounds-checked finders, so they also work before a list is made and after it is
 * destroyed.
 */
#include "game/zavuzi/CharacterList.h"

#include <cstring>

#include "engine/core/Path.h"
#include "engine/platform/os/FatalError.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourcePackage.h"
#include "game/levels/PlayerFacts.h"
#include "game/zavuzi/PlayerCharacters.h"
#include "game/zavuzi/PlayersManager.h"

namespace {

const char kCharacterListPath[] = "Gameplay/characters.charlist";

// Owned here: made by LoadCharacterList or CreateCharacterList and deleted by
// DestroyCharacterList. Both makers destroy the old list first, so a pointer from GetCharacterList
// does not outlive the next load.
CharacterList* g_characterList = nullptr;
SavedCharacterSource g_savedCharacterSource = nullptr;

// The pointer leads into the table's own storage and holds only until the records change. An empty
// slot inside the table is found too, so a caller that needs a filled one must test available.
const CharacterRecord* FindCharacter(int c) {
    if (g_characterList == nullptr || c < 0 || c >= g_characterList->records.Num()) return nullptr;
    return &g_characterList->records[c];
}

const CostumeRecord* FindCostume(int c, int k) {
    const CharacterRecord* character = FindCharacter(c);
    if (character == nullptr || k < 0 || k >= character->costumes.Num()) return nullptr;
    return &character->costumes[k];
}

using CostumeTextField = char (CostumeRecord::*)[kCharacterTextSize];

// The member pointer picks the text, so one bounds check serves every text accessor. A miss gives
// an empty string and not null, which lets LoadCharacterList test the first character directly.
const char* CostumeText(int c, int k, CostumeTextField field) {
    const CostumeRecord* costume = FindCostume(c, k);
    return costume != nullptr ? costume->*field : "";
}

// The first costume whose id is at least id, or the end.
int InsertionPoint(const DynArray<CostumeRecord>& costumes, int32_t id) {
    // Relies on ascending ids. With ids 0, 2, 5 the id 2 gives position 1, 3 gives 2 and 9 gives
    // 3, the end.
    int position = 0;
    while (position < costumes.Num() && costumes[position].id < id) ++position;
    return position;
}

void MergeCostumes(CharacterRecord& slot, const CharacterRecord& from) {
    for (const CostumeRecord& costume : from.costumes) {
        // Searched afresh for each costume, since the incoming ids may be in any order and every
        // insert shifts the later positions. A slot with ids 0, 2 that receives 3, 1, 2 becomes 0,
        // 2, 3, then 0, 1, 2, 3, and the second 2 is dropped.
        int position = InsertionPoint(slot.costumes, costume.id);
        // A list can add costumes but never replace one.
        if (position < slot.costumes.Num() && slot.costumes[position].id == costume.id) continue;
        slot.costumes.Insert(position, costume);
    }
}

CharacterResource* LoadList(const char* name) {
    // The extension picks the charlist type, so the resource is one.
    return static_cast<CharacterResource*>(ResourceManager::LoadNow(name));
}

}  // namespace

CharacterList::CharacterList() { records.SetNum(kCharacterSlotCount); }

void CharacterList::Merge(const CharacterResource& resource, ResourcePackage* package) {
    for (const CharacterRecord& from : resource.records) {
        // ReadCharacterList passes the file's slot index on unchecked, so this test is what keeps
        // a record from landing outside the table.
        if (from.index < 0 || from.index >= records.Num()) continue;
        CharacterRecord& slot = records[from.index];
        if (!slot.available) {
            slot.index = from.index;
            std::memcpy(slot.name, from.name, sizeof slot.name);
            slot.available = 1;
            // Tells which list filled the slot, not which lists added costumes to it later.
            slot.sourcePackage = package;
        }
        MergeCostumes(slot, from);
    }
}

void CharacterList::RemovePackage(ResourcePackage* package) {
    if (package == nullptr) return;
    int i = 0;
    while (i < records.Num()) {
        // The index stays put after a removal, because the next record has moved into this
        // position and must be tested as well.
        const CharacterRecord& record = records[i];
        if (record.available && record.sourcePackage == package)
            records.RemoveIndex(i);
        else
            ++i;
    }
}

void SetSavedCharacterSource(SavedCharacterSource source) { g_savedCharacterSource = source; }

void LoadCharacterList() {
    const char* const extensions[] = {"charlist"};
    // Registered before the first LoadList, which depends on the extension to get a resource of
    // this type.
    ResourceManager::RegisterType(kCharacterResourceType, CreateResource<CharacterResource>, extensions, 1);
    DestroyCharacterList();
    g_characterList = new CharacterList();
    CharacterResource* base = LoadList(kCharacterListPath);
    g_characterList->Merge(*base, nullptr);
    // Released only after Merge, which reads the resource's own records.
    base->Release();
    // Every player starts as character 0 in its first costume, and the base
    // list stands without any package: without one the first load has no name.
    if (!IsCharacterAvailable(0) || GetCostumeAnimationName(0, 0)[0] == '\0')
        FatalError("character list %s: no character 0 with a costume that names its animation", kCharacterListPath);
    for (int i = 0; i < ResourceManager::GetPackageCount(); ++i) {
        ResourcePackage* package = ResourceManager::GetPackage(i);
        if (package->root != nullptr) MergeExtraCharacterList(package);
    }
}

void MergeExtraCharacterList(ResourcePackage* package) {
    if (g_characterList == nullptr) return;
    Path name;
    name.Format("%s:%s", package->name, kCharacterListPath);
    CharacterResource* list = LoadList(name.text);
    g_characterList->Merge(*list, package);
    list->Release();
    if (g_savedCharacterSource == nullptr) return;
    // Character 0 in costume 0 stands if the source leaves these untouched.
    uint32_t character = 0;
    uint32_t costume = 0;
    g_savedCharacterSource(&character, &costume);
    SetPlayerCharacter(0, character, costume, false);
}

void UnloadCharacterList() {
    ResourceManager::UnregisterType(kCharacterResourceType);
    DestroyCharacterList();
}

void CreateCharacterList(const int32_t* costumeCounts, int count) {
    DestroyCharacterList();
    g_characterList = new CharacterList();
    // Replaces the constructor's 14 slots, so the table here can be shorter or longer than a
    // loaded one.
    g_characterList->records.SetNum(count);
    for (int i = 0; i < count; ++i) {
        CharacterRecord& record = g_characterList->records[i];
        record.available = 1;
        record.index = i;
        for (int32_t id = 0; id < costumeCounts[i]; ++id) {
            CostumeRecord costume;
            costume.present = 1;
            // Counting up keeps the ascending order InsertionPoint needs, and makes id and
            // position equal in this list.
            costume.id = id;
            record.costumes.Append(costume);
        }
    }
}

void DestroyCharacterList() {
    delete g_characterList;
    g_characterList = nullptr;
}

CharacterList* GetCharacterList() { return g_characterList; }
bool HasCharacterList() { return g_characterList != nullptr; }

// Counts slots, filled or not; GetAvailableCharacterCount counts the filled ones.
int GetCharacterCount() { return g_characterList != nullptr ? g_characterList->records.Num() : 0; }

const char* GetCharacterName(int c) {
    const CharacterRecord* character = FindCharacter(c);
    return character != nullptr ? character->name : "";
}

bool IsCharacterAvailable(int c) {
    const CharacterRecord* character = FindCharacter(c);
    return character != nullptr && character->available != 0;
}

int GetAvailableCharacterCount() {
    int count = 0;
    for (int c = 0; c < GetCharacterCount(); ++c)
        if (IsCharacterAvailable(c)) ++count;
    return count;
}

int GetExtraCostumeCount() {
    int count = 0;
    for (int c = 0; c < GetCharacterCount(); ++c) {
        int costumes = GetCostumeCount(c);
        // Characters with 3, 1 and 0 costumes add 2, 0 and 0. Without the test for more than one,
        // the last would take 1 away.
        if (IsCharacterAvailable(c) && costumes > 1) count += costumes - 1;
    }
    return count;
}

int GetCostumeCount(int c) {
    const CharacterRecord* character = FindCharacter(c);
    return character != nullptr ? character->costumes.Num() : 0;
}

// In all of these k is a position and not a costume id: a costume at position 1 with id 5 moves to
// 2 when a merge adds id 3 before it.
const char* GetCostumeDisplayName(int c, int k) { return CostumeText(c, k, &CostumeRecord::displayName); }
const char* GetCostumeAnimationName(int c, int k) { return CostumeText(c, k, &CostumeRecord::animationName); }
const char* GetCostumeSelectorModelName(int c, int k) { return CostumeText(c, k, &CostumeRecord::selectorModelName); }
const char* GetCostumeTrailTextureName(int c, int k) { return CostumeText(c, k, &CostumeRecord::trailTextureName); }
const char* GetCostumeMapIconName(int c, int k) { return CostumeText(c, k, &CostumeRecord::mapIconName); }
const char* GetCostumeCardName(int c, int k) { return CostumeText(c, k, &CostumeRecord::cardName); }
const char* GetCostumePlatformModelName(int c, int k) { return CostumeText(c, k, &CostumeRecord::platformModelName); }

uint32_t GetCostumeTrailBlendMode(int c, int k) {
    const CostumeRecord* costume = FindCostume(c, k);
    return costume != nullptr ? costume->trailBlendMode : 0;
}

namespace {

// Runs during static initialisation, before there is a list. Only the function addresses are
// stored, and both functions give 0 until a list is made.
[[maybe_unused]] const bool kCharacterCountTold = [] {
    PlayerFacts& facts = EditPlayerFacts();
    facts.getCharacterCount = GetCharacterCount;
    facts.getCostumeCount = GetCostumeCount;
    return true;
}();

}  // namespace
