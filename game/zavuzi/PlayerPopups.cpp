#include "game/zavuzi/PlayerPopups.h"

namespace {
PlayerPopupObserver g_popupObserver = nullptr;
}  // namespace

void AddPlayerPopupText(int player, float lifetime, const char* text, Material* icon, const Vector4& position,
                        float angle, float scale, int flag) {
    if (g_popupObserver != nullptr)
        g_popupObserver(PlayerPopup{player, lifetime, text, icon, position, angle, scale, flag});
}

void SetPlayerPopupObserver(PlayerPopupObserver observer) { g_popupObserver = observer; }
