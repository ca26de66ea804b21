#include "game/ui/Hud.h"

namespace Hud {

// The HUD keeps no globals until its menus exist.
void Init() {}

// The popup itself comes with the HUD's menus.
void ShowRewardPopup(int) {}

}  // namespace Hud
