/*
 * Keeps the level's boss, which the challenge owns: SetBoss, End and the destructor delete it.
 */
#include "game/levels/Challenge.h"

#include "game/bosses/LevelBoss.h"

Challenge::Challenge(int worldIndex, int levelIndex, const char* backgroundScene)
    : m_backgroundScene(backgroundScene), m_worldIndex(worldIndex), m_levelIndex(levelIndex) {}

Challenge::~Challenge() { delete m_boss; }

void Challenge::End() {
    if (m_boss != nullptr) {
        m_boss->Abort();
        SetBoss(nullptr);
    }
}

bool Challenge::IsBossDone() const { return m_boss == nullptr || m_boss->IsDone(); }

void Challenge::SetBoss(LevelBoss* boss) {
    // Setting the same boss again must not delete it, or m_boss would dangle.
    if (boss != m_boss) {
        delete m_boss;
    }
    m_boss = boss;
}
