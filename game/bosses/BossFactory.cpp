/*
 * Picks the boss class for a level by comparing the world index with each class's own constant.
 */
#include "game/bosses/BossFactory.h"

#include "game/bosses/CyberBoss.h"
#include "game/bosses/GearsBoss.h"
#include "game/bosses/NatureBoss.h"
#include "game/bosses/SkyBoss.h"
#include "game/bosses/WatersBoss.h"
#include "game/levels/CurrentWorld.h"

namespace {}

LevelBoss* CreateBossForLevel(int worldIndex, int levelIndex) {
    // The level is tested first, so world 0 with any other level index gives null without reaching
    // the switch.
    if (levelIndex != kBossLevelIndex) {
        return nullptr;
    }
    switch (worldIndex) {
        case SkyBoss::kWorldIndex:
            return new SkyBoss();
        case WatersBoss::kWorldIndex:
            return new WatersBoss();
        case NatureBoss::kWorldIndex:
            return new NatureBoss();
        case CyberBoss::kWorldIndex:
            return new CyberBoss();
        case GearsBoss::kWorldIndex:
            return new GearsBoss();
        default:
            return nullptr;
    }
}
