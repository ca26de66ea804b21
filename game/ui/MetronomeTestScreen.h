#pragma once
// A timing check without a menu file: a tick on every second beat of the
// front-end beat clock, a dot circling the screen centre once per two beats
// at 160 BPM, a flash fading right after each tick and a line with the
// elapsed time and the phase. Watching the dot while listening to the tick
// shows whether picture and sound keep time with the clock. Main thread only.

#include <cstdint>

#include "engine/math/Vector4.h"
#include "game/ui/MenuScreen.h"
#include "game/zavuzi/clock/BeatListener.h"

class MetronomeTestScreen;

// Ticks the screen on the front-end beat clock while it runs.
class MetronomeBeatListener : public BeatListener {
public:
    void OnTick(uint32_t count) override;
    void SetScreen(MetronomeTestScreen* screen) { m_screen = screen; }

private:
    MetronomeTestScreen* m_screen = nullptr;
};

// What one overlay frame draws for an elapsed time.
struct MetronomeFrame {
    float phase;         // turns of the dot since the tick
    Vector4 dot;         // centre of the dot
    uint8_t flashAlpha;  // of the central flash
};
MetronomeFrame ComputeMetronomeFrame(float elapsed);

// The tick's sound id.
constexpr int kMetronomeTickSound = 8;

class MetronomeTestScreen : public MenuScreen {
public:
    MetronomeTestScreen();

    void Init() override {}
    void Shutdown() override {}
    void Load() override {}
    void Start() override;
    void Stop() override;
    void Unload() override {}
    void Update(float dt) override { m_elapsed += dt; }
    void PostUpdate(float) override {}
    void RenderOverlay(bool smallView) override;

    // Seconds since the last tick.
    float GetElapsed() const { return m_elapsed; }
    void OnTickSounded() { m_elapsed = 0.0f; }

private:
    float m_elapsed = 0.0f;
};

// The one listener the screen registers.
MetronomeBeatListener& GetMetronomeBeatListener();
