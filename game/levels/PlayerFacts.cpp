/*
 * Passes each question about a player on to a function pointer that the runners' layer sets
 * through EditPlayerFacts, so that lower layers need not depend on it. A pointer may stay null,
 * and its question then gets a fixed default.
 */
#include "game/levels/PlayerFacts.h"

namespace {
PlayerFacts g_facts;
}

const char* GetModeDisplayName(uint32_t level) {
    static const char* const kNames[kModeLevelCount] = {"Nether", "Hyper", "Mega", "Super", "Ultra", "Extra"};
    // The level is unsigned, so one upper test is enough: a negative number converted to it
    // becomes large and gives InvalidMode.
    return level < kModeLevelCount ? kNames[level] : "InvalidMode";
}

PlayerFacts& EditPlayerFacts() { return g_facts; }

namespace Players {

// Without an answer *level is left as it was, so read it only after true.
bool GetModeLevel(int player, uint32_t* level) {
    return g_facts.getModeLevel != nullptr && g_facts.getModeLevel(player, level);
}
int32_t GetScoreMultiplier(int player) {
    return g_facts.getScoreMultiplier != nullptr ? g_facts.getScoreMultiplier(player) : 1;
}
bool IsActive(int player) { return g_facts.isActive != nullptr && g_facts.isActive(player); }
bool IsFinished(int player) { return g_facts.isFinished != nullptr && g_facts.isFinished(player); }
uint32_t GetCharacter(int player) { return g_facts.getCharacter != nullptr ? g_facts.getCharacter(player) : 0; }
void SetCharacter(int player, uint32_t character, uint32_t costume, bool doNotStore) {
    if (g_facts.setCharacter != nullptr) g_facts.setCharacter(player, character, costume, doNotStore);
}
int GetCharacterCount() { return g_facts.getCharacterCount != nullptr ? g_facts.getCharacterCount() : 0; }
int GetCostumeCount(int c) { return g_facts.getCostumeCount != nullptr ? g_facts.getCostumeCount(c) : 0; }
LocalUserProfile* GetUserProfile(int slot) {
    return g_facts.getUserProfile != nullptr ? g_facts.getUserProfile(slot) : nullptr;
}

}  // namespace Players
