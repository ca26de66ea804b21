#include "game/bosses/StandInBoss.h"

void StandInBoss::Reset() {
    Record("Reset");
    if (m_hasCheckpoint) {
        RestoreCheckpoint();
    }
}

void StandInBoss::Update(float) {
    // Counted, not recorded: a level runs thousands of steps.
    ++m_updateCount;
}

void StandInBoss::Render(SceneNode*) {}

void StandInBoss::SaveCheckpoint() {
    Record("SaveCheckpoint");
    m_hasCheckpoint = true;
}

void StandInBoss::ClearCheckpoint() {
    Record("ClearCheckpoint");
    m_hasCheckpoint = false;
}
