#pragma once
// The players as the layers below the runners see them: the save, the run
// records and the sound read a player's mode, whether it plays or has
// finished, its character and its slot's user profile through here. The
// runners' layer (game/zavuzi) fills in each answer where it keeps it; an
// answer not filled in is that of a game without runners: no mode, not
// active, not finished, character 0, no characters or costumes, no profile. Main thread
// only.

#include <cstdint>

class LocalUserProfile;

// Four players, 0 to 3, everywhere in the game.
constexpr int kPlayerCount = 4;

// A player's mode levels: 0 Nether to 5 Extra.
constexpr uint32_t kModeLevelCount = 6;
constexpr uint32_t kTopModeLevel = 5;    // Extra: a Perfect needs it
constexpr uint32_t kStartModeLevel = 1;  // Hyper: every level starts here
// "Nether", "Hyper", "Mega", "Super", "Ultra", "Extra" for 0 to 5, else "InvalidMode".
const char* GetModeDisplayName(uint32_t level);

struct PlayerFacts {
    // The level of the player's mode into *level; false without a mode.
    bool (*getModeLevel)(int player, uint32_t* level) = nullptr;
    // The score multiplier of the player's mode; 1 without a mode.
    int32_t (*getScoreMultiplier)(int player) = nullptr;
    bool (*isActive)(int player) = nullptr;
    bool (*isFinished)(int player) = nullptr;
    // The character player runs as, and the choice of one (see PlayerCharacters.h).
    uint32_t (*getCharacter)(int player) = nullptr;
    void (*setCharacter)(int player, uint32_t character, uint32_t costume, bool doNotStore) = nullptr;
    // The number of characters in the character list.
    int (*getCharacterCount)() = nullptr;
    // The number of costumes of character c in the list.
    int (*getCostumeCount)(int c) = nullptr;
    // The user profile of input slot 0 to 3 while signed in, else null.
    LocalUserProfile* (*getUserProfile)(int slot) = nullptr;
};

// For the runners' layer to fill in its answers.
PlayerFacts& EditPlayerFacts();

// The answers, each the default above while not filled in.
namespace Players {
bool GetModeLevel(int player, uint32_t* level);
int32_t GetScoreMultiplier(int player);
bool IsActive(int player);
bool IsFinished(int player);
uint32_t GetCharacter(int player);
void SetCharacter(int player, uint32_t character, uint32_t costume, bool doNotStore);
int GetCharacterCount();
int GetCostumeCount(int c);
LocalUserProfile* GetUserProfile(int slot);
}  // namespace Players
