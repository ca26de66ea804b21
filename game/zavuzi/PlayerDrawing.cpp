/*
 * Draws one runner from a filled frame: models first, then the state and mode effects, then the
 * optional collision boxes. DrawPlayer only reads the frame and passes its pointers to the scene,
 * while small helpers settle the fill colour, the number of mode effects and whether the block
 * model appears.
 */
#include "game/zavuzi/PlayerDrawing.h"

#include "engine/math/Transform.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsPlayer.h"

namespace {

constexpr int kModeEffectCount = 5;
constexpr float kBodyDrawDrop = 0.1f;

// Move states 2, 4 to 8, 10, 11, 14 to 16 and 19 to 21, one bit each.
constexpr uint32_t kBlockModelMoveStates = (1u << 2) | (1u << 4) | (1u << 5) | (1u << 6) | (1u << 7) | (1u << 8) |
                                           (1u << 10) | (1u << 11) | (1u << 14) | (1u << 15) | (1u << 16) | (1u << 19) |
                                           (1u << 20) | (1u << 21);

constexpr uint32_t kOutline = PackPlayerColor(0, 0, 0, 255);
// Packs to 0xFF800000: blue 128 lands in bits 16 to 23 and alpha 255 in the top byte.
constexpr uint32_t kBlockingFill = PackPlayerColor(0, 0, 128, 255);
constexpr uint32_t kKickingFill = PackPlayerColor(128, 0, 0, 255);
constexpr uint32_t kLoopFill = PackPlayerColor(255, 0, 255, 225);
constexpr uint32_t kPlainFill = PackPlayerColor(64, 64, 64, 255);
constexpr uint32_t kPlayerBodyFill = PackPlayerColor(196, 128, 64, 255);

// The first match wins, so a runner blocking inside a loop gets the blocking fill, not the loop
// fill.
uint32_t HitBoxFill(const PlayerDrawFrame& frame) {
    if (frame.actState == kActStateBlocking) return kBlockingFill;
    if (frame.actState == kActStateKicking || frame.actState == kActStateSlideKicking) return kKickingFill;
    if (frame.loopTypeNow != 0 || frame.loopTypePrevious != 0) return kLoopFill;
    return kPlainFill;
}

}  // namespace

int PlayerModeEffectsShown(bool bossLevel, int modeLevel, int musicLevel) {
    int shown = bossLevel ? musicLevel : modeLevel;
    if (shown < 0) return 0;
    return shown > kModeEffectCount ? kModeEffectCount : shown;
}

bool ShowsBlockModel(int actState, int moveState) {
    if (actState != kActStateBlocking) return false;
    // States above 23 leave here, which also keeps the shift below within the 32 bits of the mask;
    // state 4 finds its bit set, state 3 does not.
    if (moveState > 23) return true;
    return moveState >= 0 && (kBlockModelMoveStates & (1u << moveState)) != 0;
}

void DrawPlayer(const PlayerDrawFrame& frame, PlayerRenderScene& scene) {
    // With animation id -1 no model is added, yet the effects below are still drawn.
    if (frame.animationId != -1) {
        if (frame.mainModel != nullptr) scene.AddModel(frame.mainModel);
        if (frame.blockModel != nullptr && ShowsBlockModel(frame.actState, frame.moveState))
            scene.AddModel(frame.blockModel);
    }
    if (frame.stateEffect != nullptr) scene.RenderEffect(frame.stateEffect);
    if (frame.modeEffects != nullptr) {
        for (int i = 0; i < frame.modeEffectsShown && i < kModeEffectCount; ++i)
            if (frame.modeEffects[i] != nullptr) scene.RenderEffect(frame.modeEffects[i]);
    }
    if (!Tuning::DebugCollisionDraw || frame.hitBody == nullptr) return;
    Transform t;
    Transform::FromMatrix(t, frame.world);
    // Only this local copy is lowered, and both bodies are drawn with it.
    t.position.y -= kBodyDrawDrop;
    scene.DrawBody(frame.hitBody, t, HitBoxFill(frame), kOutline);
    if (frame.playerBody != nullptr && frame.playerBodyActive)
        scene.DrawBody(frame.playerBody, t, kPlayerBodyFill, kOutline);
}
