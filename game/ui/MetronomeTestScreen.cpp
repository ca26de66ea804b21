/*
 * Measures the time since the last sounded tick and draws it as a moving dot, a flash and a line
 * of text. The beat listener sets the screen's elapsed time back to 0, Update adds the step times,
 * and RenderOverlay passes the sum to ComputeMetronomeFrame, which depends on nothing else. Start
 * and Stop add the one shared listener to the menu beat clock and remove it again.
 */
#include "game/ui/MetronomeTestScreen.h"

#include <cmath>

#include "engine/math/Matrix4.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderScene.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/clock/BeatClock.h"

namespace {
MetronomeBeatListener g_listener;

// One turn per 0.75 s: two beats at 160 BPM.
constexpr float kTurnsPerSecond = 1.3333334f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kOrbit = 100.0f;
constexpr float kDotRadius = 10.0f;
constexpr float kFlashRadius = 40.0f;
constexpr uint32_t kWhite = 0xffffffffu;
}  // namespace

MetronomeBeatListener& GetMetronomeBeatListener() { return g_listener; }

void MetronomeBeatListener::OnTick(uint32_t count) {
    // Odd counts pass, so the elapsed time normally spans two beats.
    if (count % 2 != 0) return;
    if (SoundManager* sound = GetSoundManager()) sound->PlaySound(SoundIdToEvent(kMetronomeTickSound), 1.0f);
    // The reset does not depend on a sound manager: without one the picture still follows the
    // beat.
    if (m_screen) m_screen->OnTickSounded();
}

MetronomeFrame ComputeMetronomeFrame(float elapsed) {
    MetronomeFrame frame;
    frame.phase = kTurnsPerSecond * elapsed;
    // The added quarter turn puts the dot at (640, 260) for phase 0; at phase 0.25 the angle is pi
    // and the dot is at (540, 360).
    const float angle = frame.phase * kTwoPi + kHalfPi;
    frame.dot = Vector4(640.0f + kOrbit * std::cos(angle), 360.0f - kOrbit * std::sin(angle), 0.0f, 1.0f);
    // Falls with the square of the phase: 0.75 at phase 1/16, which gives alpha 191, and 0 from
    // phase 1/8, about 0.094 s after the tick.
    const float flash = std::fmax(0.0f, 1.0f - 64.0f * frame.phase * frame.phase);
    const float alpha = flash * 255.0f;
    frame.flashAlpha = alpha >= 255.0f ? 255 : alpha <= 0.0f ? 0 : static_cast<uint8_t>(alpha);
    return frame;
}

MetronomeTestScreen::MetronomeTestScreen() : MenuScreen(kMenuMetronomeTest) {}

void MetronomeTestScreen::Start() {
    // Set before the listener joins the clock, so the first tick already finds its screen.
    g_listener.SetScreen(this);
    if (BeatClock* clock = SoundManager::GetMenuBeatClock()) clock->AddBeatListener(&g_listener);
    m_elapsed = 0.0f;
}

void MetronomeTestScreen::Stop() {
    if (BeatClock* clock = SoundManager::GetMenuBeatClock()) clock->RemoveBeatListener(&g_listener);
}

void MetronomeTestScreen::RenderOverlay(bool) {
    const MetronomeFrame frame = ComputeMetronomeFrame(m_elapsed);
    ::RenderScene scene;
    scene.projection.SetOrthographic(0.0f, 1280.0f, 0.0f, 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    DrawDisc(frame.dot, kDotRadius, kWhite);
    DrawDisc(Vector4(640.0f, 360.0f, 0.0f, 1.0f), kFlashRadius,
             0x00ffffffu | (static_cast<uint32_t>(frame.flashAlpha) << 24));
    {
        TextRenderer text(FontResource::GetDefault(), 24.0f);
        text.DrawFormat(Vector4(20.0f, 600.0f, 0.0f, 1.0f), "%0.2f = %0.2f", m_elapsed, frame.phase);
        text.Flush();
    }
    scene.End();
}
