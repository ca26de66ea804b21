#pragma once
// A runner drawn with the beats of one view: its models into the view's beat
// queue, its effects and bodies straight into the current render scene.
// Main thread only.

#include "game/zavuzi/PlayerDrawing.h"

class BeatRenderQueue;

class QueuedPlayerRenderScene : public PlayerRenderScene {
public:
    explicit QueuedPlayerRenderScene(BeatRenderQueue* queue) : m_queue(queue) {}
    void AddModel(SceneNode* root) override;
    void RenderEffect(EffectInstance* effect) override;
    void DrawBody(const b2Body* body, const Transform& transform, uint32_t fill, uint32_t outline) override;

private:
    BeatRenderQueue* m_queue;
};
