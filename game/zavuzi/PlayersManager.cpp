#include "game/zavuzi/PlayersManager.h"

#include "game/zavuzi/CharacterAnimResource.h"
#include "game/zavuzi/CharacterList.h"

#include <algorithm>

#include "game/save/SaveGame.h"

namespace {

struct PlayerSlot {
    bool active = false;
    int difficulty = 0;
};

PlayerSlot g_players[kMaxPlayers];

}  // namespace

void ApplyQueuedPlayerChanges() {}

bool IsPlayerActive(int index) { return g_players[index].active; }

void ActivatePlayer(int index) { g_players[index].active = true; }
void DeactivatePlayer(int index) { g_players[index].active = false; }

int GetFirstActivePlayer() {
    for (int i = 0; i < kMaxPlayers; ++i)
        if (g_players[i].active) return i;
    return -1;
}

int GetPlayerDifficulty(int index) {
    if (index == 0) return SaveGame::GetDifficulty();
    return index > 0 && index < kMaxPlayers ? g_players[index].difficulty : 0;
}

void SetPlayerDifficulty(int index, int difficulty) {
    if (index < 0 || index >= kMaxPlayers) return;
    const int clamped = std::clamp(difficulty, 0, 2);
    g_players[index].difficulty = clamped;
    if (index == 0) SaveGame::SetDifficulty(static_cast<uint8_t>(clamped));
}

void InitPlayers() {}

void ShutdownPlayers() { CharacterAnimResource::UnregisterType(); }

void LayoutPlayerViewports() {}
