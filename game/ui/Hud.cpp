#include "game/ui/Hud.h"

namespace Hud {

// The popup itself comes with the HUD's menus.
void ShowRewardPopup(int) {}

}  // namespace Hud
