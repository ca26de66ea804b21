#pragma once
// The in-level heads-up display.

namespace Hud {

// Resets the HUD's globals, at game start-up.
void Init();
// Shows the popup of reward 0 to 89 with its text, unless a reward popup is
// already showing. The save game reaches it through its reward notice hook.
void ShowRewardPopup(int reward);

}  // namespace Hud
