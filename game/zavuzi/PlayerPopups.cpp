/*
 * Owns the popup lists of the players, including the text copies and icon references in them.
 * PlayerPopup has no destructor, so an entry must pass through FreeEntry before it leaves a list.
 * UpdatePlayerPopups and ClearPlayerPopups both do so.
 */
#include "game/zavuzi/PlayerPopups.h"

#include <cstring>

#include "engine/render/Material.h"
#include "game/zavuzi/PlayerSlots.h"

namespace {

struct PopupLists {
    // At program exit the texts go with the lists; the icons are left to
    // their owners, which may be gone by then.
    ~PopupLists() {
        for (DynArray<PlayerPopup>& list : lists)
            for (PlayerPopup& popup : list) delete[] popup.text;
    }
    DynArray<PlayerPopup> lists[kPlayerCount];
};

PopupLists g_popups;
PlayerPopupObserver g_popupObserver = nullptr;

// Null becomes an empty string, so every entry has an array to delete. The size includes the
// terminator: "Go" takes 3 bytes.
char* CopyText(const char* text) {
    if (text == nullptr) text = "";
    size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

void FreeEntry(PlayerPopup& popup) {
    delete[] popup.text;
    popup.text = nullptr;
    if (popup.icon != nullptr) popup.icon->Release();
    popup.icon = nullptr;
}

}  // namespace

// player indexes the lists unchecked, so it must be in range.
void AddPlayerPopupText(int player, float lifetime, const char* text, Material* icon, const Vector4& position,
                        float angle, float scale, int flag) {
    if (icon != nullptr) icon->AddRef();
    PlayerPopup popup{player, lifetime, CopyText(text), icon, position, angle, scale, flag, CountdownTimer(lifetime)};
    DynArray<PlayerPopup>& list = g_popups.lists[player];
    list.Append(popup);
    if (g_popupObserver != nullptr) {
        // Changes this local alone; the list entry keeps its own copy.
        popup.text = text;
        g_popupObserver(popup);
    }
}

void ClearPlayerPopups(int player) {
    DynArray<PlayerPopup>& list = g_popups.lists[player];
    for (PlayerPopup& popup : list) FreeEntry(popup);
    // The storage stays for the next entries.
    list.Empty();
}

const DynArray<PlayerPopup>& GetPlayerPopups(int player) { return g_popups.lists[player]; }

void UpdatePlayerPopups(int player, float dt) {
    DynArray<PlayerPopup>& list = g_popups.lists[player];
    for (PlayerPopup& popup : list) popup.timer.Update(dt);
    for (int i = 0; i < list.Num();) {
        // Compares with exactly 0, so it relies on the timer stopping there.
        if (list[i].timer.GetRemaining() == 0.0f) {
            FreeEntry(list[i]);
            // i stays, because the next entry moves into this place.
            list.RemoveIndex(i);
        } else {
            ++i;
        }
    }
}

void SetPlayerPopupObserver(PlayerPopupObserver observer) { g_popupObserver = observer; }
