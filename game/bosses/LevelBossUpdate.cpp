#include "game/bosses/LevelBossUpdate.h"

#include "game/bosses/LevelBoss.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"

void UpdateLevelBoss(float dt) {
    World* world = GetCurrentWorld();
    Challenge* challenge = world != nullptr ? world->GetChallenge() : nullptr;
    LevelBoss* boss = challenge != nullptr ? challenge->GetBoss() : nullptr;
    if (boss != nullptr) boss->Update(dt);
}
