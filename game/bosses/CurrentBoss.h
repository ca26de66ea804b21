#pragma once
// The boss of the level being played, which the boss beats and the players'
// step reach. The level being played (game/levels/play) tells the bosses
// where it is: its current world's challenge's boss. Main thread only.

#include "game/bosses/LevelBoss.h"

using CurrentBossSource = LevelBoss* (*)();
// Null: no level, so no boss.
void SetCurrentBossSource(CurrentBossSource source);
// Null without a level being played or when its level has no boss.
LevelBoss* GetCurrentBoss();

// The current boss when it is the boss of Boss's world, else null.
template <class Boss>
Boss* GetCurrentBossOf() {
    return BossOfWorld<Boss>(GetCurrentBoss());
}
