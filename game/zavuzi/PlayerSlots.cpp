/*
 * Stores one unowned player pointer per slot, with both functions checking the index before use.
 */
#include "game/zavuzi/PlayerSlots.h"

namespace {
PhysicsPlayer* g_players[kPlayerCount] = {};
}

PhysicsPlayer* GetPlayer(int index) { return index >= 0 && index < kPlayerCount ? g_players[index] : nullptr; }

void SetPlayer(int index, PhysicsPlayer* player) {
    if (index >= 0 && index < kPlayerCount) g_players[index] = player;
}
