#pragma once
// The title (screen id 9, no menu file): "Press any button" over the 3D
// view of game camera 0 and the title sound. Once any active player presses
// a button in one of this screen's steps, the sound and the picture fade to
// black and the main menu follows. The screens run through the splash
// instead; this one runs when it is asked for. Main thread only.

#include <cstdint>

#include "game/levels/AnimatedModel.h"
#include "game/ui/DebugPalette.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/ScreenFade.h"

// The title sound's id.
constexpr int kTitleSound = 10;

class TitleScreen : public MenuScreen {
public:
    TitleScreen();

    void Init() override;
    void Shutdown() override {}
    void Load() override {}
    void Start() override;
    void Stop() override;
    void Unload() override {}
    // Steps the sound manager (unless the frame did), the colour step and
    // the fade; a press starts the fade-out, its end the switch.
    void Update(float dt) override;
    void PostUpdate(float) override {}
    void RenderOverlay(bool smallView) override;
    // Keys and buttons reach the players' input slots.
    bool OnButtonDown(const InputEvent&) override { return false; }
    bool OnPadButtonDown(const InputEvent&) override { return false; }
    void OnInputModeChanged(bool) override {}

    const ScreenFade& GetFade() const { return m_fade; }
    int32_t GetColorStep() const { return m_colorStep.GetStep(); }
    // Nothing binds a scene by default; tests bind their own.
    AnimatedModel& GetModel() { return m_model; }

private:
    ScreenFade m_fade;
    AnimatedModel m_model;
    // Picks a tint nothing shows.
    ColorCycler m_colorStep;
};
