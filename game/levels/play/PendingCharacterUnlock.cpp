/*
 * Looks up the current level's character and checks it against the save, changing neither.
 */
#include "game/levels/play/PendingCharacterUnlock.h"

#include "game/levels/CharacterUnlocks.h"
#include "game/levels/CurrentWorld.h"
#include "game/save/SaveGame.h"

bool IsCharacterUnlockPending(int* character) {
    int unlocked = -1;
    if (!HasCurrentWorld() || !GetCharacterUnlockedByLevel(GetCurrentWorldIndex(), GetCurrentLevelIndex(), &unlocked))
        return false;
    if (SaveGame::IsCharacterUnlocked(unlocked)) return false;
    // Written only on success; otherwise the caller's value stays.
    if (character != nullptr) *character = unlocked;
    return true;
}
