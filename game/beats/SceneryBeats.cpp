/*
 * Gives four beat types their own motion, drawing and touch response on top of the common
 * template. Types 57 and 60 write their own positions and depths, while 95 and 96 leave their
 * motion to StepBeatMotion. Type 96 keeps two places apart: the moving position of its body, and a
 * fixed one that CreateInstance stores in the params and RenderInstance reads back for the model.
 * The player is looked up anew where it is needed, and a missing one only switches off the test
 * that depends on it.
 */
#include "game/beats/SceneryBeats.h"

#include "engine/effects/EffectInstance.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Transform.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneNode.h"
#include "game/beats/BeatFamilyRules.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BeatMotion.h"
#include "game/beats/BeatRenderQueue.h"
#include "game/beats/BeatSpawnRequest.h"
#include "game/levels/AnimatedModel.h"
#include "game/levels/GameRandom.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "game/zavuzi/PlayUi.h"
#include "game/zavuzi/PlayerSlots.h"

namespace {

// Depths of drifting scenery: behind from -5.0 in 10 steps of 0.75, in front from 3.5 in 5 steps of 0.7.
constexpr float kBehindDepth = -5.0f;
constexpr float kBehindStep = 0.75f;
constexpr int kBehindSteps = 10;
constexpr float kFrontDepth = 3.5f;
constexpr float kFrontStep = 0.7f;
constexpr int kFrontSteps = 5;
constexpr float kHeldDepth = 3.2f;
constexpr float kIdleTurnDegrees = 45.0f;
// The runner this far past a cartridge has left it behind.
constexpr float kCartridgeBehind = 4.0f;
constexpr int kLoopRunningState = 17;
constexpr uint32_t kPacerFillColor = 0x40008080u;
constexpr uint32_t kPacerBorderColor = 0x40808000u;

}  // namespace

// The two words are copied out once, and OnContact reads only these copies, so a later change to
// the params does not change where the cartridge leads.
BeatType95Instance::BeatType95Instance(const BeatSpawnRequest& request)
    : BeatInstance(request), retroWorld(request.params.GetInt(1)), retroLevel(request.params.GetInt(2)) {}

BeatInstance* BeatType57Template::CreateInstance(int playerIndex, const BeatSpawnRequest& request) {
    auto* instance = new GenericBeatInstance(request);
    // Without a manager for the player the piece is still made and returned, only not registered.
    if (BeatManager* manager = GetBeatManager(playerIndex)) manager->RegisterInstance(instance);
    return instance;
}

void BeatType57Template::UpdateInstance(BeatInstance* instance, float dt) {
    Vector4 at = instance->GetPosition3();
    // A depth of 0 means that none has been drawn yet. No draw below can give 0, so each piece
    // draws once.
    if (at.z == 0.0f) {
        // The side is drawn before the step, so the ten places behind do not outweigh the five in
        // front. Step 9 behind gives -5.0 - 9 * 0.75 = -11.75, step 4 in front 3.5 + 4 * 0.7 =
        // 6.3.
        if (GameRand() % 2 != 0)
            at.z = kBehindDepth - kBehindStep * static_cast<float>(GameRand() % kBehindSteps);
        else
            at.z = kFrontDepth + kFrontStep * static_cast<float>(GameRand() % kFrontSteps);
        instance->SetPosition3(at, false);
    }
    Vector4 v = instance->GetVelocity();
    // The z of 0 is not the piece's depth. SetPosition has to leave the depth alone, since a depth
    // back at 0 would be drawn anew on the next update.
    instance->SetPosition(Vector4(at.x + v.x * dt, at.y + v.y * dt, 0.0f, 0.0f), false);
}

// Empty, so that a touch does not mark the piece done and it drifts on.
void BeatType57Template::OnContact(BeatInstance*, int) {}

void BeatType57Template::OnHit(BeatInstance*, int) {}

void BeatType60Template::UpdateInstance(BeatInstance* instance, float) {
    Vector4 at = instance->GetPosition();
    // The depth is written on every update, whatever the placement gave; x and y go back as they
    // were read, and neither velocity nor dt plays a part.
    instance->SetPosition3(Vector4(at.x, at.y, kHeldDepth, 0.0f), false);
}

// There is no guard check, so the piece is done even when the player is hit or respawning.
void BeatType60Template::OnContact(BeatInstance* instance, int) { instance->SetDone(true); }

void BeatType60Template::OnHit(BeatInstance* instance, int) { instance->SetDone(true); }

void BeatType60Template::OnIdle(BeatInstance* instance, int) {
    instance->SetRotation(Vector4(0.0f, 0.0f, kIdleTurnDegrees, 0.0f));
}

void BeatType95Template::UpdateInstance(BeatInstance* instance, float dt) {
    // The motion comes first, so the test below uses this update's place: a cartridge now at x 20
    // is done once the runner is beyond 24, not at 24 itself.
    StepBeatMotion(instance, dt);
    const PhysicsPlayer* player = GetPlayer(instance->GetPlayerIndex());
    if (player != nullptr && player->GetPosition2D().x > instance->GetPosition().x + kCartridgeBehind)
        instance->SetDone(true);
}

void BeatType95Template::OnContact(BeatInstance* instance, int playerIndex) {
    // The done test keeps a contact that lasts several updates from starting the transition again.
    if (IsBeatPlayerGuarded(playerIndex) || instance->IsDone()) return;
    if (!Tuning::DebugPerfectMode) {
        // The cast holds because the template's base names BeatType95Instance as its instance
        // type; any other way of making instances for this template has to keep to that type.
        const auto* cartridge = static_cast<const BeatType95Instance*>(instance);
        GetPlayUi().StartRetroTransition(cartridge->retroWorld, cartridge->retroLevel);
    }
    instance->SetDone(true);
}

void BeatType95Template::OnHit(BeatInstance*, int) {}

BeatInstance* BeatType96Template::CreateInstance(int, const BeatSpawnRequest& request) {
    auto* instance = new BeatType96Instance(request);
    // A step of zero time runs the motion code once without letting time pass, before the place is
    // read for the model.
    StepBeatMotion(instance, 0.0f);
    Vector4 at = instance->GetPosition3();
    BeatParams& params = instance->GetParams();
    // The placement's own params are lost from here on, so whatever needs them must come earlier.
    // RenderInstance reads words 1 to 3 without looking at the type, so they must stay in the
    // order x, y, z.
    params = BeatParams();
    params.type = 96;
    params.SetFloat(1, at.x);
    params.SetFloat(2, at.y);
    params.SetFloat(3, at.z);
    return instance;
}

void BeatType96Template::UpdateInstance(BeatInstance* instance, float dt) {
    const PhysicsPlayer* player = GetPlayer(instance->GetPlayerIndex());
    // The whole step is skipped, but the velocity stays set, so the pacer runs on by itself when
    // the state changes. Without a player it does not wait.
    if (player != nullptr && player->GetMoveState() == kLoopRunningState) return;
    StepBeatMotion(instance, dt);
}

void BeatType96Template::RenderInstance(BeatInstance* instance, BeatRenderQueue* queue) {
    AnimatedModel* part = instance->GetCurrentPart();
    if (instance->IsVisible() && part != nullptr && part->GetRoot() != nullptr) {
        SceneNode* root = part->GetRoot();
        // Starting from the root's own matrix keeps its turn and scale; only the translation in
        // elements 12 to 14 is replaced.
        Matrix4 placed = root->GetLocalMatrix();
        const BeatParams& made = instance->GetParams();
        placed.m[12] = made.GetFloat(1);
        placed.m[13] = made.GetFloat(2);
        placed.m[14] = made.GetFloat(3);
        root->SetLocalMatrix(placed);
        if (queue != nullptr) queue->AddNode(root);
    }
    // The effects get the identity, not the model's stored place, and are drawn even when the
    // model is hidden or has no part.
    Transform identity;
    identity.SetIdentity();
    for (int i = 0; i < instance->GetEffectCount(); ++i) {
        EffectInstance* effect = instance->GetEffect(i);
        effect->SetTransform(identity);
        effect->Render();
    }
    if (Tuning::DebugCollisionDraw && instance->GetBody() != nullptr)
        PhysicsWorld::DebugDrawBody(instance->GetBody(), kPacerFillColor, kPacerBorderColor);
}

void BeatType96Template::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    // Contact can repeat, so success is set only once. The beat is not marked done, and the pacer
    // keeps running.
    if (!instance->IsSuccess()) instance->SetSuccess(true);
}

void BeatType96Template::OnHit(BeatInstance* instance, int playerIndex) { OnContact(instance, playerIndex); }

void BeatType96Template::OnActivate(BeatInstance* instance, int playerIndex) {
    BeatTemplate::OnActivate(instance, playerIndex);
    // Set after the common activate so that this velocity is the one that stands. The run speed is
    // read once here, and a later change of it is not followed.
    instance->SetVelocity3(Vector4(GetBeatRunSpeed(), 0.0f, 0.0f, 0.0f));
}
