#pragma once
// The in-level heads-up display.

namespace Hud {

// Shows the popup of reward 0 to 89 with its text, unless a reward popup is
// already showing.
void ShowRewardPopup(int reward);

// For tests: told of every reward ShowRewardPopup is asked to show; null for none.
using RewardPopupObserver = void (*)(int reward);
void SetRewardPopupObserver(RewardPopupObserver observer);

}  // namespace Hud
