/*
 * Stores one finished flag per player; an invalid index reads as false and is ignored when set.
 */
#include "game/zavuzi/PlayerStatus.h"

namespace {
constexpr int kPlayers = 4;
bool g_finished[kPlayers] = {};
bool ValidPlayer(int player) { return player >= 0 && player < kPlayers; }
}  // namespace

bool IsPlayerFinished(int player) { return ValidPlayer(player) && g_finished[player]; }

void SetPlayerFinished(int player, bool finished) {
    if (ValidPlayer(player)) g_finished[player] = finished;
}
