#pragma once
// The characters a player can run as and how many costumes each has: one
// global list, absent until it is made. Until the character list file is
// read, whoever needs a list makes it from costume counts. Main thread only.

#include <cstdint>

// Replaces the list with count characters, character i having costumeCounts[i]
// costumes (negative counts as 0).
void CreateCharacterList(const int32_t* costumeCounts, int count);
// Frees the list; nothing when there is none.
void DestroyCharacterList();

// Characters in the list; 0 while there is none.
int GetCharacterCount();
// Costumes of a character; 0 for an index outside the list or without a list.
int GetCostumeCount(int character);
