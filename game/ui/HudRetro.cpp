// The retro HUD's result: the win or lose animation, the win counter that
// changes halfway through it, and the character unlock announced after it
// until player 0 accepts.

#include <cstdio>

#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/platform/Input.h"
#include "game/save/SaveGame.h"
#include "game/ui/Hud.h"
#include "game/ui/Hud_local.h"
#include "game/zavuzi/PlayerInput.h"

namespace {

constexpr float kWinCountFrame = 90.0f;
constexpr float kUnlockSoundFrame = 44.0f;
constexpr int kWinCountSound = 11;
constexpr int kUnlockSound = 201;
// The win that unlocks the retro character.
constexpr int kUnlockWins = 25;
constexpr int kRetroCharacter = 5;

void SetWinCount(Menu* retro, int32_t count) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    retro->SetWidgetText("winCount", text);
}

// A null animation counts as not playing, so a menu file without one of the animations lets the
// states move on instead of waiting for ever.
bool IsPlaying(const MenuAnimation* animation) { return animation != nullptr && !animation->IsStopped(); }

void StartUnlockAnnouncement(Menu* retro) {
    bool pad = IsPrimaryGamepadConnected();
    retro->SetWidgetVisible("buttonsDefault", !pad);
    retro->SetWidgetVisible("buttonsController", pad);
    GetHudData().retroUnlockState = 3;
    retro->PlayAnimationOnce(retro->FindAnimation("unlockMGIntro"));
}

}  // namespace

void ClearHudRetroResult() {
    HudData& hud = GetHudData();
    hud.resultAnimation = nullptr;
    hud.winCountUpdated = false;
    hud.unlockSoundPlayed = false;
    hud.retroUnlockState = 0;
}

void UpdateHudRetro(float dt) {
    Menu* retro = HudMenu(kHudRetro);
    if (retro == nullptr) return;
    HudData& hud = GetHudData();
    retro->Update(dt);
    if (IsPlaying(hud.resultAnimation)) {
        // The flag makes this run once per result, so the sound and the unlock are not repeated on
        // later frames. Equal counts, as when the number of wins has not changed, skip the step
        // altogether. The unlock tests for exactly 25: going from 24 to 25 unlocks, going from 25
        // to 26 does not.
        if (hud.resultAnimation->time > kWinCountFrame && !hud.winCountUpdated && hud.winsAfter != hud.winsBefore) {
            hud.winCountUpdated = true;
            SetWinCount(retro, hud.winsAfter);
            PlayHudSound(kWinCountSound);
            if (hud.winsAfter == kUnlockWins) SaveGame::UnlockCharacter(kRetroCharacter);
        }
        // While the result still plays, the unlock states below must wait.
        return;
    }
    // Reached on the first update after the result has stopped; clearing the pointer keeps it from
    // running again. The announcement needs a win (state 2) whose count really changed to 25, and
    // anything else ends in state 0.
    if (hud.resultAnimation != nullptr) {
        hud.resultAnimation = nullptr;
        if (hud.retroUnlockState == 2 && hud.winCountUpdated && hud.winsAfter == kUnlockWins)
            StartUnlockAnnouncement(retro);
        else
            hud.retroUnlockState = 0;
    }
    if (hud.retroUnlockState == 3) {
        MenuAnimation* intro = retro->FindAnimation("unlockMGIntro");
        if (IsPlaying(intro)) {
            if (!hud.unlockSoundPlayed && intro->time > kUnlockSoundFrame) {
                hud.unlockSoundPlayed = true;
                PlayHudSound(kUnlockSound);
            }
        } else {
            retro->PlayAnimationLooped(retro->FindAnimation("unlockMGIdle"));
            hud.retroUnlockState = 4;
        }
    } else if (hud.retroUnlockState == 4) {
        if (WasAcceptPressed(0)) {
            // The idle animation is looped and would not end by itself, so it is stopped before
            // the outro starts.
            if (MenuAnimation* idle = retro->FindAnimation("unlockMGIdle")) idle->Stop();
            retro->PlayAnimationOnce(retro->FindAnimation("unlockMGOutro"));
            hud.retroUnlockState = 5;
        }
    } else if (hud.retroUnlockState == 5) {
        if (!IsPlaying(retro->FindAnimation("unlockMGOutro"))) hud.retroUnlockState = 0;
    }
}

namespace Hud {

void ShowRetroResult(bool won) {
    Menu* retro = HudMenu(kHudRetro);
    if (retro == nullptr) return;
    HudData& hud = GetHudData();
    retro->SetWidgetVisible("retroWin", won);
    retro->SetWidgetVisible("retroLose", !won);
    // The old count goes in first; UpdateHudRetro replaces it with winsAfter during the animation.
    SetWinCount(retro, hud.winsBefore);
    hud.resultAnimation = retro->FindAnimation(won ? "win" : "lose");
    hud.retroUnlockState = won ? 2 : 1;
    hud.winCountUpdated = false;
    hud.unlockSoundPlayed = false;
    if (hud.resultAnimation != nullptr) {
        hud.resultAnimation->Stop();
        retro->PlayAnimationOnce(hud.resultAnimation);
    }
}

bool IsRetroResultDone() {
    Menu* retro = HudMenu(kHudRetro);
    // Without a retro menu the result counts as done, so a caller that waits for it is not held
    // up.
    return retro == nullptr || retro->AreAnimationsStopped();
}

}  // namespace Hud
