#include "game/ui/Hud.h"

namespace {
Hud::RewardPopupObserver g_rewardPopupObserver = nullptr;
}

namespace Hud {

// The popup itself comes with the HUD's menus.
void ShowRewardPopup(int reward) {
    if (g_rewardPopupObserver != nullptr) g_rewardPopupObserver(reward);
}

void SetRewardPopupObserver(RewardPopupObserver observer) { g_rewardPopupObserver = observer; }

}  // namespace Hud
