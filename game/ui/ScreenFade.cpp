/*
 * Moves a colour's alpha towards one end in Update and covers the screen with it in Draw. Draw
 * also sets the done flag, so the final alpha is on screen before a waiting screen moves on.
 */
#include "game/ui/ScreenFade.h"

#include "engine/math/Matrix4.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "game/ui/ColorBytes.h"

namespace {
constexpr int kOpaque = 255;
constexpr float kScreenRect[4] = {0.0f, 0.0f, 1280.0f, 720.0f};
}  // namespace

ScreenFade::ScreenFade(int32_t mode_, int32_t step_, const Color& color_) : color(color_), mode(mode_), step(step_) {
    SetMode(mode_);
}

void ScreenFade::SetMode(int32_t mode_) {
    mode = mode_;
    if (mode == kFadeIn) color.SetAlpha(kOpaque);
    if (mode == kFadeOut) color.SetAlpha(0);
    // Cleared even when the same mode is set again, which restarts the fade.
    done = false;
}

void ScreenFade::SetColor(const Color& color_) {
    color = color_;
    SetMode(mode);
}

// Alpha stops exactly at the end: a fade-in with step 100 goes 255, 155, 55, 0. Draw's equality
// tests rely on this.
void ScreenFade::Update() {
    const int alpha = color.GetAlpha();
    if (mode == kFadeIn && alpha > 0) color.SetAlpha(alpha - step > 0 ? alpha - step : 0);
    if (mode == kFadeOut && alpha < kOpaque) color.SetAlpha(alpha + step < kOpaque ? alpha + step : kOpaque);
}

void ScreenFade::Draw() {
    if (mode == kFadeIn && color.GetAlpha() == 0) done = true;
    if (mode == kFadeOut && color.GetAlpha() == kOpaque) done = true;
    if (CurrentRenderScene != nullptr)
        DrawQuad(Matrix4::Identity, kScreenRect, DefaultFlatMaterial, ColorToBytes(color));
}
