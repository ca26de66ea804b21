/*
 * Settles which caller advances the sound manager in a frame. UpdateFrameSound goes first and
 * records in a flag whether the sound was stepped; UpdateSoundInStep reads that flag, so the
 * frame's fixed steps have to come after it.
 */
#include "game/ui/FrameSound.h"

#include "game/sound/SoundManager.h"
#include "game/ui/MenuMusic.h"

namespace {

bool g_soundUpdatedByFrame = false;

void UpdateSoundManager(float dt) {
    if (SoundManager* sound = GetSoundManager()) sound->Update(dt);
}

}  // namespace

bool DoStepsUpdateSound(MenuId id) {
    switch (id) {
        case kMenuBoot:
        case kMenuProducts:
        case kMenuCutscene:
        case kMenuGame:
        case kMenuLevelResults:
        case kMenuTitle:
        case kMenuCredits:
        case kMenuKeyPalaceUnlock:
        case kMenuCharacterUnlocked:
        case kMenuAutosaveNotification:
            return true;
        default:
            return false;
    }
}

void UpdateFrameSound(MenuId current, float dt) {
    // Cleared before the early returns, which leave the sound to the screen's fixed steps; a stale
    // flag would silence those updates.
    g_soundUpdatedByFrame = false;
    // The in-game screen steps the sound itself, even with the menu music on.
    if (current == kMenuGame) return;
    if (IsMenuMusicActive()) {
        UpdateMenuMusic(dt);
        g_soundUpdatedByFrame = true;
        return;
    }
    if (DoStepsUpdateSound(current)) return;
    UpdateSoundManager(dt);
    g_soundUpdatedByFrame = true;
}

bool IsSoundUpdatedByFrame() { return g_soundUpdatedByFrame; }

void UpdateSoundInStep(float dt) {
    if (!g_soundUpdatedByFrame) UpdateSoundManager(dt);
}
