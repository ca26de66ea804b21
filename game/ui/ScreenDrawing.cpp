/*
 * Sets up projections, scene roots and labels that callers pass in, changing only those objects.
 */
#include "game/ui/ScreenDrawing.h"

#include "engine/math/Projection.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneRoot.h"
#include "game/levels/EffectPools.h"
#include "game/ui/TextLabel.h"

namespace {
constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;
constexpr float kScreenFar = 200.0f;
constexpr float kProportionalSpacing = 2.0f;
}  // namespace

void SetScreenProjection(Projection& projection) {
    projection.SetOrthographic(0.0f, kScreenWidth, 0.0f, kScreenHeight, 0.0f, kScreenFar);
}

void RenderSceneRoot(SceneRoot& root, int effectLayer) {
    if (effectLayer != kEffectLayerNone) {
        // The pool is attached before Render so that its effects are drawn in the same pass as the
        // tree.
        SceneNode* pool = GetEffectPool(effectLayer);
        if (pool != nullptr) root.GetRoot()->AddChild(pool);
    }
    root.Render();
}

void SetupProportionalLabel(TextLabel& label, float pixels) {
    label.SetCellWidth(0.0f);
    // Fixed width is switched off along with the zero cell width, so characters advance by their
    // own widths.
    label.SetFixedWidth(false);
    label.SetCharSpacing(kProportionalSpacing);
    label.SetSize(pixels);
}
