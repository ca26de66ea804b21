#pragma once
// Drawing set-ups the screens share: the overlay's projection of the
// logical screen, a scene root drawn with a layer of the shared effects, and
// proportional labels. No state of their own; main thread only.

class Projection;
class SceneRoot;
class TextLabel;

// The 1280 x 720 logical screen, (0, 0) at the top-left corner, y growing
// downwards; depth 0 to 200.
void SetScreenProjection(Projection& projection);

// Effect layers of RenderSceneRoot: the shared effect pools, or none.
constexpr int kEffectLayerForeground = 0;
constexpr int kEffectLayerBackground = 1;
constexpr int kEffectLayerNone = 3;

// Inside a render scene: hangs the shared effect pool of the layer under the
// root (none for kEffectLayerNone or a pool that does not exist), then
// draws the tree depth first, a hidden node with its whole subtree and its
// effects skipped. The caller clears the root before it fills it again.
void RenderSceneRoot(SceneRoot& root, int effectLayer);

// Proportional text: no cells, 2 pixels after each character, then the size.
void SetupProportionalLabel(TextLabel& label, float pixels);
