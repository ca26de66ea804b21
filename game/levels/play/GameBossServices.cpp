/*
 * Connects the boss code to the running game by turning each request into calls on the players,
 * cameras, resources, effects and beat managers. The object keeps no state of its own: callers
 * hold the animators, models and effects and pass them back in. A null animator, model or effect
 * is accepted and nothing is done with it, so a boss whose assets did not load can run through the
 * same calls. Bodies and models are drawn by attaching their root to the caller's node, while
 * effects render directly.
 */
#include "game/levels/play/GameBossServices.h"

#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsResource.h"
#include "engine/math/Transform.h"
#include "engine/resource/Resource.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourcePackage.h"
#include "engine/scene/SceneFormat.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneResource.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BeatTemplate.h"
#include "game/bosses/BossServices.h"
#include "game/levels/AnimatedModel.h"
#include "game/levels/EffectPools.h"
#include "game/zavuzi/CameraView.h"
#include "game/zavuzi/CharacterAnimResource.h"
#include "game/zavuzi/CharacterAnimator.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayersManager.h"

namespace {

// The unnamed int parameters are not used here; the pointer passed along with them already says
// which object is meant.
class GameBossServices : public BossServices {
public:
    // Fills runner only when it returns true. With no active player the struct keeps its old
    // contents, so the caller must check the result before reading it.
    bool FindRunner(BossRunner* runner) override {
        int index = GetFirstActivePlayer();
        // A negative index means that no player is active, so it must not reach GetPlayer.
        const PhysicsPlayer* player = index >= 0 ? GetPlayer(index) : nullptr;
        if (player == nullptr) return false;
        runner->index = index;
        runner->x = player->GetPosition2D().x;
        runner->y = player->GetPosition2D().y;
        runner->velocityX = player->GetVelocity().x;
        runner->velocityY = player->GetVelocity().y;
        runner->moveState = player->GetMoveState();
        runner->hit = player->IsHit();
        runner->restarting = player->IsRespawnIssued();
        runner->hasCheckpoint = player->HasCheckpoint();
        runner->checkpointX = player->GetCheckpointPosition().x;
        return true;
    }

    CharacterAnimator* CreateBodyAnimator() override { return new CharacterAnimator(); }
    // Takes back an animator from CreateBodyAnimator. It is cleared before it is deleted, and the
    // caller's pointer is dead afterwards.
    void DestroyBodyAnimator(CharacterAnimator* animator) override {
        if (animator == nullptr) return;
        animator->Clear();
        delete animator;
    }
    // Looks for the package and then the file before loading, so an absent asset comes back as
    // null and never reaches Load. A resource obtained here is given back through ReleaseResource.
    Resource* LoadResource(const char* name) override {
        ResourcePackage* package = ResourceManager::GetPackageForName(name);
        if (package == nullptr || !package->HasFile(name)) return nullptr;
        return ResourceManager::Load(name);
    }
    void ReleaseResource(Resource* resource) override {
        if (resource != nullptr) resource->Release();
    }
    void LoadBody(int, CharacterAnimator* animator, const Resource* resource) override {
        if (animator == nullptr || resource == nullptr) return;
        // The type in the id must match before the static_cast below, which checks nothing itself.
        // Another type leaves the animator as it was.
        if (GetResourceIdType(resource->id) != kCharacterAnimResourceType) return;
        animator->Load(*static_cast<const CharacterAnimResource*>(resource));
    }
    void ClearBody(int, CharacterAnimator* animator) override {
        if (animator != nullptr) animator->Clear();
    }
    void SetBodySpeed(int, CharacterAnimator* animator, float speed) override {
        if (animator != nullptr) animator->SetSpeed(speed);
    }
    void PlayBodySet(int, CharacterAnimator* animator, int32_t setId) override {
        if (animator != nullptr) animator->Play(setId, 0);
    }
    void AdvanceBody(int, CharacterAnimator* animator, float dt) override {
        if (animator != nullptr) animator->Advance(dt);
    }
    void PlaceBody(int, CharacterAnimator* animator, const Matrix4& world) override {
        if (animator != nullptr) animator->SetTransform(world);
    }
    // Draws nothing itself: the model's root becomes a child of node and appears when that node is
    // rendered. PlaceBody has to set the transform before that.
    void RenderBody(int, CharacterAnimator* animator, SceneNode* node) override {
        SceneNode* root = animator != nullptr ? animator->GetModelInstance().GetRoot() : nullptr;
        if (root != nullptr && node != nullptr) node->AddChild(root);
    }

    // Binds node 0 of the scene to the model. A resource that is not loaded, is of another type or
    // has no nodes leaves the model unchanged.
    void BindModel(int, AnimatedModel* animated, const Resource* scene) override {
        if (animated == nullptr || scene == nullptr || !scene->loaded) return;
        if (GetResourceIdType(scene->id) != kSceneResourceType) return;
        // LoadFromScene needs a non-const scene, hence the const_cast. The downcast relies on the
        // type check above.
        SceneResource* file = static_cast<SceneResource*>(const_cast<Resource*>(scene));
        if (file->GetNodeCount() > 0) animated->LoadFromScene(file, 0);
    }
    void RestartModel(int, AnimatedModel* animated) override {
        if (animated != nullptr) animated->SelectClip(0);
    }
    void AnimateModel(int, AnimatedModel* animated, float frames) override {
        if (animated != nullptr) animated->Animate(frames, false);
    }
    void PlaceModel(int, AnimatedModel* animated, const Matrix4& world) override {
        // A model has no root to place until a scene is bound, so the root is checked as well as
        // the model.
        if (animated != nullptr && animated->GetRoot() != nullptr) animated->GetRoot()->SetLocalMatrix(world);
    }
    void RenderModel(int, AnimatedModel* animated, SceneNode* node) override {
        SceneNode* root = animated != nullptr ? animated->GetRoot() : nullptr;
        if (root != nullptr && node != nullptr) node->AddChild(root);
    }

    // Returns null when there is no effects resource or the name is not found. Callers can keep
    // that null, as the other effect calls accept it.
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
    // Stops the effect and hands it to the deferred release instead of deleting it at once. The
    // caller must drop its pointer after this.
    void ReleaseEffect(int, EffectInstance* effect) override {
        if (effect == nullptr) return;
        effect->Stop();
        DeferEffectRelease(effect, 0);
    }
    // A null effect counts as finished, so a boss waiting for an effect that could not be created
    // does not wait forever.
    bool IsEffectFinished(int, EffectInstance* effect) override { return effect == nullptr || effect->IsFinished(); }
    void SetEffectTransform(int, EffectInstance* effect, const Vector4& position, const Quaternion& rotation) override {
        if (effect != nullptr) effect->SetTransform(Transform(position, rotation));
    }
    // Fire and forget: the caller gets no pointer and has nothing to release. Unlike
    // ReleaseEffect, this does not stop the effect before handing it over, since that would end it
    // as it starts.
    void SpawnEffect(int slot, EffectsResource* effects, const char* name, const Vector4& position) override {
        EffectInstance* effect = CreateEffect(slot, effects, name);
        if (effect == nullptr) return;
        effect->SetPosition(position);
        DeferEffectRelease(effect, 0);
    }

    void Rumble(int player, float strength, float seconds) override { RumbleSlot(player, strength, seconds); }
    void ShakeCamera(int player, float strength, float seconds) override {
        if (GameCamera* camera = GetPlayerCamera(player)) camera->Shake(strength, seconds);
    }
    void SetCameraScripted(int player, bool scripted) override {
        if (GameCamera* camera = GetPlayerCamera(player)) camera->SetScripted(scripted);
    }
    void SetCameraFixedFraming(int player, bool fixed) override {
        GameCamera* camera = GetPlayerCamera(player);
        // The framing flag belongs to the lens, not the camera, so both must exist.
        if (camera != nullptr && camera->GetLens() != nullptr) camera->GetLens()->fixedFraming = fixed;
    }
    void SwingCamera(int player) override {
        if (GameCamera* camera = GetPlayerCamera(player)) camera->SwingTruck();
    }
    void SetModeLevel(int player, int level) override {
        // The cast wraps a negative level to a huge one: -1 becomes 4294967295. Callers must pass
        // zero or more.
        if (PlayerMode* mode = GetPlayerMode(player)) mode->SetModeQuiet(static_cast<uint32_t>(level));
    }

    // Copies the few facts a boss needs, so that boss code need not know the beat classes. On
    // false, out is left untouched.
    bool ReadBeat(const BeatInstance* beat, BossBeatFacts* out) override {
        if (beat == nullptr) return false;
        const Vector4 at = beat->GetPosition();
        out->x = at.x;
        out->y = at.y;
        out->type = beat->GetTemplate()->GetType();
        out->group = beat->GetParams().GetInt(1);
        return true;
    }

    void PutBeatBack(BeatInstance* beat) override {
        if (beat == nullptr) return;
        beat->Reset();
        // An update of zero seconds lets the beat act on its reset state at once without moving
        // its time forward.
        beat->Update(0.0f);
    }

    void SpawnBeat(int player, const char* templateName, float x, float y, uint8_t flag) override {
        BeatManager* manager = GetBeatManager(player);
        if (manager == nullptr) return;
        manager->SpawnBeat(0.0f, manager->FindTemplate(templateName), x, y, flag, nullptr);
    }
};

// One shared instance is enough because the class has no fields.
GameBossServices g_services;

}  // namespace

BossServices& GetGameBossServices() { return g_services; }
