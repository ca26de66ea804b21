#include "game/bosses/BossServices.h"

#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsResource.h"
#include "engine/scene/SceneModelNode.h"
#include "game/beats/BeatManager.h"
#include "game/levels/EffectPools.h"
#include "game/zavuzi/CharacterAnimator.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PlayerInput.h"

namespace {

class GameBossServices : public BossServices {
public:
    void LoadBody(int, CharacterAnimator& animator, const CharacterAnimResource* resource) override {
        if (resource != nullptr) animator.Load(*resource);
    }
    void PlayBodySet(int, CharacterAnimator& animator, int32_t setId) override { animator.Play(setId, 0); }
    void AdvanceBody(int, CharacterAnimator& animator, float dt) override { animator.Advance(dt); }
    void PlaceBody(int, CharacterAnimator& animator, const Matrix4& world) override { animator.SetTransform(world); }
    void RenderBody(int, CharacterAnimator& animator, SceneNode* node) override {
        SceneNode* root = animator.GetModelInstance().GetRoot();
        if (root != nullptr && node != nullptr) node->AddChild(root);
    }

    EffectInstance* CreateEffect(int, EffectsResource* effects, const char* name) override {
        if (effects == nullptr) return nullptr;
        int index = effects->FindEffect(name);
        return index < 0 ? nullptr : effects->CreateInstance(index);
    }
    void ResetEffect(int, EffectInstance* effect) override {
        if (effect != nullptr) effect->Reset();
    }
    void StopEffect(int, EffectInstance* effect) override {
        if (effect != nullptr) effect->Stop();
    }
    void PlaceEffect(int, EffectInstance* effect, const Vector4& position) override {
        if (effect != nullptr) effect->SetPosition(position);
    }
    void UpdateEffect(int, EffectInstance* effect, float dt) override {
        if (effect != nullptr) effect->Update(dt);
    }
    void RenderEffect(int, EffectInstance* effect) override {
        if (effect != nullptr) effect->Render();
    }
    void ReleaseEffect(int, EffectInstance* effect) override {
        if (effect == nullptr) return;
        effect->Stop();
        DeferEffectRelease(effect, 0);
    }

    void Rumble(int player, float strength, float seconds) override { RumbleSlot(player, strength, seconds); }
    void ShakeCamera(int player, float strength, float seconds) override {
        if (GameCamera* camera = GetPlayerCamera(player)) camera->Shake(strength, seconds);
    }
    void SetCameraScripted(int player, bool scripted) override {
        if (GameCamera* camera = GetPlayerCamera(player)) camera->SetScripted(scripted);
    }

    void SpawnBeat(int player, const char* templateName, float x, float y, uint8_t flag) override {
        BeatManager* manager = GetBeatManager(player);
        if (manager == nullptr) return;
        manager->SpawnBeat(0.0f, manager->FindTemplate(templateName), x, y, flag, nullptr);
    }
};

GameBossServices g_gameServices;
BossServices* g_services = &g_gameServices;

}  // namespace

BossServices& GetBossServices() { return *g_services; }

void SetBossServices(BossServices* services) { g_services = services != nullptr ? services : &g_gameServices; }
