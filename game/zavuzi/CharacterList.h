#pragma once
// The playable characters and their costumes: one global table of 14 slots
// merged from the base data's "Gameplay/characters.charlist" and the list
// of every mounted extra-content package. A costume is addressed by
// (character slot, costume position). Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "game/zavuzi/CharacterResource.h"

class ResourcePackage;

constexpr int kCharacterSlotCount = 14;

class CharacterList {
public:
    // 14 empty slots: not available, index -1, no name, no costumes.
    CharacterList();

    // Merges a loaded list; package is its source (null: the base list). A
    // record whose slot lies outside the list is skipped with its costumes;
    // a slot not yet available takes the record's index, name and package;
    // an available one keeps them. Costumes go in at their place by id
    // (signed); an id the slot has already is dropped.
    void Merge(const CharacterResource& resource, ResourcePackage* package);
    // Erases the available records of that package; later records move down.
    // The base list's records (no package) are never erased.
    void RemovePackage(ResourcePackage* package);

    DynArray<CharacterRecord> records;
};

// Where the save game's choice of player 0's character comes from: the save
// sits above this layer and is installed by the application. Null: there is
// no saved choice to re-apply.
using SavedCharacterSource = void (*)(uint32_t* character, uint32_t* costume);
void SetSavedCharacterSource(SavedCharacterSource source);

// Registers the charlist type, makes the list, merges the base list, then
// each added package whose directory was found, in the resource manager's
// order. A missing list file is fatal as a required file.
void LoadCharacterList();
// Merges "<package>:Gameplay/characters.charlist", then re-applies player 0's
// saved choice (a character only the package has takes effect here).
// Nothing while there is no list.
void MergeExtraCharacterList(ResourcePackage* package);
// Unregisters the type and destroys the list.
void UnloadCharacterList();

// Stands a list in without files: count characters, all available, each
// with costumeCounts[i] costumes (ids 0 up; negative counts as 0). For the
// save game's tests.
void CreateCharacterList(const int32_t* costumeCounts, int count);
// Destroys the list, whichever way it was made; nothing when there is none.
void DestroyCharacterList();
// The list, or null before it is made and after it is destroyed.
CharacterList* GetCharacterList();
bool HasCharacterList();

// Accessors; c is a character slot, k a costume position. Outside the list,
// or without one, they give 0, false or "".
int GetCharacterCount();
const char* GetCharacterName(int c);
bool IsCharacterAvailable(int c);
int GetAvailableCharacterCount();
// Over the available characters, each one's costumes beyond its first.
int GetExtraCostumeCount();
int GetCostumeCount(int c);
const char* GetCostumeDisplayName(int c, int k);
const char* GetCostumeAnimationName(int c, int k);
const char* GetCostumeSelectorModelName(int c, int k);
const char* GetCostumeTrailTextureName(int c, int k);
const char* GetCostumeMapIconName(int c, int k);
const char* GetCostumeCardName(int c, int k);
const char* GetCostumePlatformModelName(int c, int k);
uint32_t GetCostumeTrailBlendMode(int c, int k);
