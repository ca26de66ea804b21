#include "game/zavuzi/PlayerCharacters.h"

#include "game/zavuzi/CharacterList.h"

namespace {

struct PlayerChoice {
    uint32_t character = 0;
    uint32_t costume = 0;
};
PlayerChoice g_players[kPlayerCount];
CharacterStoreHook g_storeHook = nullptr;

bool ValidPlayer(int player) { return player >= 0 && player < kPlayerCount; }

}  // namespace

void SetPlayerCharacter(int player, uint32_t character, uint32_t costume, bool doNotStore) {
    if (!ValidPlayer(player)) return;
    if (character >= static_cast<uint32_t>(GetCharacterCount())) return;
    if (GetCostumeCount(static_cast<int>(character)) == 0) return;
    PlayerChoice& choice = g_players[player];
    if (choice.character == character && choice.costume == costume) return;
    choice.character = character;
    choice.costume = costume;
    if (player == 0 && !doNotStore && g_storeHook != nullptr) g_storeHook(character, costume);
}

uint32_t GetPlayerCharacter(int player) { return ValidPlayer(player) ? g_players[player].character : 0; }
uint32_t GetPlayerCostume(int player) { return ValidPlayer(player) ? g_players[player].costume : 0; }

void SetCharacterStoreHook(CharacterStoreHook hook) { g_storeHook = hook; }
