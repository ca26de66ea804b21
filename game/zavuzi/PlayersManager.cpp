#include "game/zavuzi/PlayersManager.h"

#include "game/zavuzi/CharacterAnimResource.h"
#include "game/zavuzi/CharacterList.h"

namespace {

struct PlayerSlot {
    bool active = false;
};

PlayerSlot g_players[kMaxPlayers];

}  // namespace

void ApplyQueuedPlayerChanges() {}

bool IsPlayerActive(int index) { return g_players[index].active; }

int GetFirstActivePlayer() {
    for (int i = 0; i < kMaxPlayers; ++i)
        if (g_players[i].active) return i;
    return -1;
}
void ActivatePlayer(int index) { g_players[index].active = true; }
void DeactivatePlayer(int index) { g_players[index].active = false; }

void InitPlayers() {}

void ShutdownPlayers() { CharacterAnimResource::UnregisterType(); }

void LayoutPlayerViewports() {}
