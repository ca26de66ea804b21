#pragma once
// Screen fades in tests: a fade notices its end only when it is drawn, so a
// test that wants a screen past its fade runs fixed steps and frames
// together, as the main loop does (one step, then the frame's drawing).
// Without a current render scene a fade's draw draws nothing, so headless
// tests use these too. For tests of the game's screens (game/ui).

#include <functional>

#include "game/ui/ScreenFade.h"

// Rounds of update() then draw() until done() holds, checked before each
// round: the rounds run, or -1 when done() still fails after maxRounds.
inline int RunUpdatesAndDraws(const std::function<void()>& update, const std::function<void()>& draw,
                              const std::function<bool()>& done, int maxRounds) {
    for (int round = 0; round <= maxRounds; ++round) {
        if (done()) return round;
        if (round == maxRounds) break;
        update();
        draw();
    }
    return -1;
}

// The same for one fade: the rounds until it reports done (0 for a steady
// fade), or -1.
inline int RunFadeToEnd(ScreenFade& fade, int maxRounds = 1000) {
    return RunUpdatesAndDraws([&] { fade.Update(); }, [&] { fade.Draw(); }, [&] { return fade.IsDone(); }, maxRounds);
}

// Exactly rounds rounds of one update and one draw.
inline void StepFade(ScreenFade& fade, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        fade.Update();
        fade.Draw();
    }
}
