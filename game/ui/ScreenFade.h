#pragma once
// A full-screen colour over the 1280 x 720 logical screen that a screen fades
// in from or out to, one alpha step per fixed step. A value type that screens
// embed; main thread only.
//
// The end of a fade is noticed when it is drawn, so that a screen waits until
// the last step has been seen: a fade that is updated but never drawn never
// reports done.

#include <cstdint>

#include "engine/core/Color.h"

enum FadeMode : int32_t {
    kFadeIn = 0,      // alpha falls from 255 to 0: the picture comes out of the colour
    kFadeSteady = 1,  // nothing changes
    kFadeOut = 2,     // alpha rises from 0 to 255: the picture goes into the colour
};

class ScreenFade {
public:
    // Copies the colour, then applies the mode as SetMode does.
    ScreenFade(int32_t mode_, int32_t step_, const Color& color_);

    // Fade-in starts at alpha 255, fade-out at 0, steady keeps the alpha;
    // not done in every mode.
    void SetMode(int32_t mode_);
    int32_t GetMode() const { return mode; }
    // All four channels, then the current mode again (so a fade-in or
    // fade-out replaces the given alpha).
    void SetColor(const Color& color_);
    // Alpha units per update.
    void SetStep(int32_t step_) { step = step_; }
    // Done once drawn at its end; always in steady mode.
    bool IsDone() const { return done || mode == kFadeSteady; }

    // Once per fixed step: one alpha step towards the end of the fade.
    void Update();
    // Inside a 2D scene of the logical screen: notes the end of the fade,
    // then covers the screen in the colour (nothing is drawn without a
    // current scene, so that headless frames still reach the end).
    void Draw();

    Color color;
    int32_t mode;
    int32_t step;
    bool done = false;
};
