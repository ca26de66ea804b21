#pragma once
// Who steps the sound manager, so that the sound layer advances once a
// frame by the real time (stepped twice, fades and beat-timed sounds would
// run at double speed against the mixer). Outside the in-game screen, while
// the menu music is active, its per-frame update does; otherwise the screens
// that update the sound manager in their fixed steps do, and for any other
// screen (options, settings or leaderboards over the paused level, for
// instance) the frame update does itself. Main thread only.

#include "game/ui/MenuId.h"

// The screens whose fixed steps update the sound manager: the in-game,
// boot, products, cutscene, level results, title, credits, key palace
// unlock, character unlocked and autosave notification screens.
bool DoStepsUpdateSound(MenuId id);
// Once per frame from the frame update, after the front-end beat clock, with
// the current screen and the real frame time: the menu music's update, or
// the sound manager's for a screen whose steps leave it alone.
void UpdateFrameSound(MenuId current, float dt);
// This frame's UpdateFrameSound stepped the sound manager.
bool IsSoundUpdatedByFrame();
// What those screens call in their fixed steps: the sound manager's update,
// unless the frame update stepped it this frame.
void UpdateSoundInStep(float dt);
