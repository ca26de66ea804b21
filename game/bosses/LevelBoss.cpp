#include "game/bosses/LevelBoss.h"

#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Transform.h"
#include "engine/math/Vector4.h"
#include "game/bosses/BossServices.h"
#include "game/zavuzi/PlayersManager.h"

LevelBoss::~LevelBoss() { m_animator.Clear(); }

int LevelBoss::GetRunnerIndex() const { return GetFirstActivePlayer(); }

PhysicsPlayer* LevelBoss::GetRunner() const {
    int index = GetFirstActivePlayer();
    return index < 0 ? nullptr : GetPlayer(index);
}

void LevelBoss::AdvanceBody(int body, CharacterAnimator& animator, float dt) {
    GetBossServices().AdvanceBody(body, animator, dt);
}

void LevelBoss::PlaceBody(int body, CharacterAnimator& animator, const Vector4& position, const Quaternion& rotation) {
    Matrix4 world;
    Transform(position, rotation).ToMatrix(world);
    GetBossServices().PlaceBody(body, animator, world);
}

void LevelBoss::PlayBodySet(int body, CharacterAnimator& animator, int32_t setId) {
    GetBossServices().PlayBodySet(body, animator, setId);
}

void LevelBoss::RenderBody(int body, CharacterAnimator& animator, SceneNode* node) {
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
