#pragma once
// The floating popups of the players: a text and/or an icon over the level
// with its own lifetime. Until the players' popup lists exist an entry is
// only handed to the observer: nothing is kept and the icon takes no
// reference. Main thread only.

#include "engine/math/Vector4.h"

class Material;

struct PlayerPopup {
    int player;
    float lifetime;    // seconds
    const char* text;  // or null; valid during the call only
    Material* icon;    // or null
    Vector4 position;  // x, y, z in the level
    float angle;
    float scale;
    int flag;
};

// Appends the popup to the player's list (0..3).
void AddPlayerPopupText(int player, float lifetime, const char* text, Material* icon, const Vector4& position,
                        float angle, float scale, int flag);

// For tests: told of every popup added; null for none.
using PlayerPopupObserver = void (*)(const PlayerPopup& popup);
void SetPlayerPopupObserver(PlayerPopupObserver observer);
