#pragma once
// How a runner is drawn into one view: its model (and, while blocking, its
// block model), its state effect, the mode effects up to its level and, with
// "Debug - CollisionDraw", its collision boxes. The player fills a draw view;
// the scene takes what is drawn. Main thread only.

#include <cstdint>

#include "engine/math/Matrix4.h"

class EffectInstance;
class SceneNode;
class b2Body;
struct Transform;

// Packed RGBA, red in the lowest byte, as the physics debug drawing takes it.
constexpr uint32_t PackPlayerColor(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Where a player's drawing goes.
class PlayerRenderScene {
public:
    virtual ~PlayerRenderScene() = default;
    // A model root to draw with the view (not owned; alive until the view is drawn).
    virtual void AddModel(SceneNode* root) = 0;
    virtual void RenderEffect(EffectInstance* effect) = 0;
    // A collision body through transform; colours packed as PackPlayerColor.
    virtual void DrawBody(const b2Body* body, const Transform& transform, uint32_t fill, uint32_t outline) = 0;
};

// What the drawing reads of the player.
struct PlayerDrawFrame {
    Matrix4 world;
    int moveState = 0;
    int actState = 0;
    int animationId = -1;
    uint8_t loopTypeNow = 0;
    uint8_t loopTypePrevious = 0;
    SceneNode* mainModel = nullptr;   // or null
    SceneNode* blockModel = nullptr;  // the second model, or null
    EffectInstance* stateEffect = nullptr;
    EffectInstance* const* modeEffects = nullptr;  // levels 1 to 5, entries may be null
    int modeEffectsShown = 0;                      // 0 to 5 (PlayerModeEffectsShown)
    const b2Body* hitBody = nullptr;               // the current hit box, or null
    const b2Body* playerBody = nullptr;            // the kick and block box, or null
    bool playerBodyActive = false;
};

// How many mode effects a player shows: its mode level, or in a boss level
// the music's level; never more than the five that exist, never below 0.
int PlayerModeEffectsShown(bool bossLevel, int modeLevel, int musicLevel);

// The block model is shown while blocking in these move states.
bool ShowsBlockModel(int actState, int moveState);

void DrawPlayer(const PlayerDrawFrame& frame, PlayerRenderScene& scene);
