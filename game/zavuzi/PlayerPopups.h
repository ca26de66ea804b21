#pragma once
// The floating popups of the players: per player slot a list of texts and
// icons, over the level or on the screen, each with its own timer. The HUD
// draws the lists; the players manager ages them once per step and removes
// the entries that have run out. Main thread only; player indexes are 0..3.

#include "engine/core/CountdownTimer.h"
#include "engine/core/DynArray.h"
#include "engine/math/Vector4.h"

class Material;

// One entry of a player's list.
struct PlayerPopup {
    int player;
    float lifetime;    // the duration it was added with, seconds
    const char* text;  // the entry's own copy; "" when added without one
    Material* icon;    // one reference held by the entry, or null
    Vector4 position;  // x, y, z: world units, or screen units without the flag
    float angle;       // radians; the HUD turns a world-space icon by minus this
    float scale;       // of the text and the icon
    int flag;          // nonzero: the position is in the world
    CountdownTimer timer;
};

// Appends an entry to the end of the player's list: text (may be null) is
// copied, icon (may be null) gains a reference, the timer starts at lifetime
// seconds.
void AddPlayerPopupText(int player, float lifetime, const char* text, Material* icon, const Vector4& position,
                        float angle, float scale, int flag);
// Deletes every entry of the player's list (text freed, icon released).
void ClearPlayerPopups(int player);
// The player's entries in the order they were added; valid until the list changes.
const DynArray<PlayerPopup>& GetPlayerPopups(int player);
// Ages every entry of the player's list by dt seconds, then deletes those whose
// timer has run out (so one added with lifetime 0 goes at the next call).
void UpdatePlayerPopups(int player, float dt);

// For tests: told of every entry right after it is added, with the text as
// the caller gave it (may be null); null for none.
using PlayerPopupObserver = void (*)(const PlayerPopup& popup);
void SetPlayerPopupObserver(PlayerPopupObserver observer);
