/*
 * Keeps sign-in state in a fixed table, where a slot's device number counts only while its
 * signed-in flag is set.
 */
#include "game/zavuzi/InputSlots.h"

#include "engine/platform/PlatformServices.h"

namespace {

struct InputSlot {
    bool signedIn = false;
    int device = -1;
};
InputSlot g_slots[kInputSlotCount];

bool ValidSlot(int slot) { return slot >= 0 && slot < kInputSlotCount; }

}  // namespace

void SignInSlotWithoutDevice(int slot) {
    if (!ValidSlot(slot)) return;
    g_slots[slot].signedIn = true;
    g_slots[slot].device = -1;
}

void DropPlayerForDevice(int device) {
    for (InputSlot& slot : g_slots) {
        // Signing out leaves the old device number behind, so the flag must be tested too.
        if (slot.signedIn && slot.device == device) {
            slot.signedIn = false;
            return;
        }
    }
}

int GetSlotDevice(int slot) { return ValidSlot(slot) && g_slots[slot].signedIn ? g_slots[slot].device : -1; }

LocalUserProfile* GetSlotUserProfile(int slot) {
    if (!ValidSlot(slot) || !g_slots[slot].signedIn) return nullptr;
    // The lookup takes no slot: signed-in slots all get the same local user.
    return PlatformServices::GetLocalUser();
}
