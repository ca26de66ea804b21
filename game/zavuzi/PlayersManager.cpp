#include "game/zavuzi/PlayersManager.h"

#include "game/zavuzi/CharacterList.h"

namespace {

struct PlayerSlot {
    bool active = false;
    int character = 0;
    int costume = 0;
};

PlayerSlot g_players[kMaxPlayers];

}  // namespace

void ApplyQueuedPlayerChanges() {}

bool IsPlayerActive(int index) { return g_players[index].active; }
void ActivatePlayer(int index) { g_players[index].active = true; }
void DeactivatePlayer(int index) { g_players[index].active = false; }

int GetPlayerCharacter(int index) { return g_players[index].character; }
int GetPlayerCostume(int index) { return g_players[index].costume; }

void SetPlayerCharacter(int index, int character, int costume, bool) {
    if (!HasCharacterList() || character < 0 || character >= GetCharacterCount()) return;
    if (GetCostumeCount(character) == 0) return;
    PlayerSlot& player = g_players[index];
    if (player.character == character && player.costume == costume) return;
    player.character = character;
    player.costume = costume;
}
