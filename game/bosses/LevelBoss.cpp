/*
 * Passes a boss's body and feedback work on to the boss services. Bodies are named by number and
 * animator, and a placement is turned into a world matrix on the way. Rumble and camera calls look
 * the runner up afresh each time, so no player index is kept between calls.
 */
#include "game/bosses/LevelBoss.h"

#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Transform.h"
#include "engine/math/Vector4.h"
#include "game/bosses/BossServices.h"

LevelBoss::LevelBoss(int worldIndex)
    : m_animator(GetBossServices().CreateBodyAnimator()),
      m_animatorServices(&GetBossServices()),
      m_worldIndex(worldIndex) {}

// Uses the services pointer kept at construction, so the animator goes back to the object that
// made it even if GetBossServices() answers with another by now.
LevelBoss::~LevelBoss() { m_animatorServices->DestroyBodyAnimator(m_animator); }

bool LevelBoss::GetRunner(BossRunner* runner) const { return GetBossServices().FindRunner(runner); }

int LevelBoss::GetRunnerIndex() const {
    BossRunner runner;
    // Index 0 is a real runner, which is why the feedback calls test for >= 0.
    return GetRunner(&runner) ? runner.index : -1;
}

void LevelBoss::AdvanceBody(int body, CharacterAnimator* animator, float dt) {
    GetBossServices().AdvanceBody(body, animator, dt);
}

void LevelBoss::PlaceBody(int body, CharacterAnimator* animator, const Vector4& position, const Quaternion& rotation) {
    Matrix4 world;
    Transform(position, rotation).ToMatrix(world);
    GetBossServices().PlaceBody(body, animator, world);
}

void LevelBoss::PlayBodySet(int body, CharacterAnimator* animator, int32_t setId) {
    GetBossServices().PlayBodySet(body, animator, setId);
}

void LevelBoss::RenderBody(int body, CharacterAnimator* animator, SceneNode* node) {
    GetBossServices().RenderBody(body, animator, node);
}

void LevelBoss::RumbleRunner(float strength, float seconds) {
    int index = GetRunnerIndex();
    if (index >= 0) GetBossServices().Rumble(index, strength, seconds);
}

void LevelBoss::ShakeRunnerCamera(float strength, float seconds) {
    int index = GetRunnerIndex();
    if (index >= 0) GetBossServices().ShakeCamera(index, strength, seconds);
}

void LevelBoss::SetRunnerCameraScripted(bool scripted) {
    int index = GetRunnerIndex();
    if (index >= 0) GetBossServices().SetCameraScripted(index, scripted);
}
