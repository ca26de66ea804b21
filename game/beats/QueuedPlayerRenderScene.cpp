/*
 * Hands a runner's models to the beat queue, which must not be null here, and passes its effects
 * and bodies on for drawing within the call itself.
 */
#include "game/beats/QueuedPlayerRenderScene.h"

#include "engine/effects/EffectInstance.h"
#include "engine/math/Transform.h"
#include "game/beats/BeatRenderQueue.h"
#include "game/zavuzi/PhysicsWorld.h"

void QueuedPlayerRenderScene::AddModel(SceneNode* root) { m_queue->AddNode(root); }

void QueuedPlayerRenderScene::RenderEffect(EffectInstance* effect) { effect->Render(); }

void QueuedPlayerRenderScene::DrawBody(const b2Body* body, const Transform& transform, uint32_t fill,
                                       uint32_t outline) {
    PhysicsWorld::DebugDrawPlayerBody(body, &transform, fill, outline);
}
