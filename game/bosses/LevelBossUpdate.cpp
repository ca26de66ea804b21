/*
 * Steps the current boss, looked up afresh on each call.
 */
#include "game/bosses/LevelBossUpdate.h"

#include "game/bosses/CurrentBoss.h"

void UpdateLevelBoss(float dt) {
    if (LevelBoss* boss = GetCurrentBoss()) boss->Update(dt);
}
