#pragma once
// The player's progress as game code reads and changes it: operations on the
// one SaveGameData image of the program. The image holds the defaults of a
// new save until a load replaces it; nothing here writes the save slot, the
// image reaches disk whole when the save game writes it.
//
// w is a world index (0 to 9), l a level index (0 to 19), d a difficulty
// index (0 to 3; negative: the image's current difficulty), c a character
// index (0 to 19), n an item index. An index outside the image (also a
// current difficulty above 3 read from a save) reads as nothing set and is
// never written: record getters answer null, queries false or 0, changes do
// nothing. Changes write only bytes and bits that are still clear, except
// SetIntroSeen, which stores what it is given. Main thread only.

#include <cstdint>

#include "game/save/SaveGameData.h"

namespace SaveGame {

// The image itself; valid for the program's life.
SaveGameData* GetData();

SaveWorldRecord* GetWorldRecord(int w);
SaveLevelRecord* GetLevelRecord(int w, int l);
SaveLevelResult* GetLevelResult(int w, int l, int d);
SaveCharacterRecord* GetCharacterRecord(int c);
GameStatistics* GetStatistics();

bool IsWorldUnlocked(int w);
void UnlockWorld(int w);
// The world flag that the world map shows.
bool IsWorldFlagSet(int w);
void SetWorldFlag(int w);
bool IsLevelUnlocked(int w, int l);
void UnlockLevel(int w, int l);
bool IsIntroSeen(int w, int l);
void SetIntroSeen(int w, int l, bool seen);

// Completed at difficulty 0, 1 or 2.
bool IsLevelCompleted(int w, int l);
bool IsLevelCompletedAtCurrentDifficulty(int w, int l);
bool IsLevelCompletedAt(int w, int l, int d);
void MarkLevelCompleted(int w, int l, int d);
// The world's special level (from the level table) completed at difficulty
// 0, 1 or 2; false for a world without one (the retro worlds).
bool IsWorldSpecialLevelCompleted(int w);
// The level's treasure found at any of the four difficulties.
bool IsLevelFlaggedAnyDifficulty(int w, int l);

// Retro worlds 5 and 6: the best gold of difficulty 0; other worlds: the
// largest best gold of the four results.
int GetLevelBestGold(int w, int l);
// Sum over the world's 20 levels.
int GetWorldBestGold(int w);
// Sum over worlds 0 to 6.
int GetTotalBestGold();
// Sum over the world's 20 levels of the largest best score of the four
// results (no special case for the retro worlds); wraps at 32 bits.
uint32_t GetWorldBestScore(int w);
// Worlds 0 to 4 as GetWorldBestScore, plus the best scores of difficulty 0
// of worlds 5 and 6; wraps at 32 bits.
uint32_t GetTotalBestScore();
// Perfect bytes set over worlds 0 to 4, every level and difficulty.
int CountPerfects();
// Completed at difficulty 0: levels 0 to 18 of world 5 and 0 to 5 of world 6.
int CountRetroLevelsCompleted();

// Locked for an index outside the character list; otherwise characters
// below 2 and above 7 always count as unlocked, the others by their byte.
bool IsCharacterUnlocked(int c);
// Sets the byte while it is clear; for c of 2 or more also unlocks achievement 22.
void UnlockCharacter(int c);
// Costume 0 always counts as found.
bool IsCostumeFound(int c, int n);
void MarkCostumeFound(int c, int n);
// Costume 0 of character 0 always counts as unlocked.
bool IsCostumeUnlocked(int c, int n);
void UnlockCostume(int c, int n);
// Over the characters of the character list: costumes 1 to (its costume
// count - 1) whose unlocked bit is set.
int CountUnlockedCostumes();

bool IsTreasureFound(int n);
// Marks treasure n found; a new one unlocks the reward of the count of found
// treasures 0 to 63 (60 for the first, 61 to 69 for 8, 12, ... 36 and 40).
void MarkTreasureFound(int n);
// Found among treasures 0 to 63.
int CountTreasuresFound();

bool IsRewardUnlocked(int n);
// Unlocks reward n (0 to 89): shows its popup and unlocks the achievement of
// the new count of unlocked rewards (0 for more than 9, ... 8 for more than 89).
void UnlockReward(int n);
int CountRewardsUnlocked();

uint8_t GetDifficulty();
void SetDifficulty(uint8_t difficulty);
// The settings fields, stored as given.
float GetMusicVolume();
void SetMusicVolume(float volume);
float GetSfxVolume();
void SetSfxVolume(float volume);
float GetDisplayCalibration();
void SetDisplayCalibration(float calibration);
float GetBrightness();
void SetBrightness(float brightness);
// Player 0's character and costume.
void GetSelectedCharacter(uint32_t* character, uint32_t* costume);
void SetSelectedCharacter(uint32_t character, uint32_t costume);

}  // namespace SaveGame
