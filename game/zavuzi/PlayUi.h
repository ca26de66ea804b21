#pragma once
// What the runners, the beats and the level being played show on the screens
// above them: the HUD's counters, banners and popups, the in-game screen's
// notices and its leaving for a retro level. The game's start-up installs the
// screens' answers (game/app/PlayHooks.h); without them every call does
// nothing. Main thread only.

#include <cstdint>

class Resource;

class PlayUi {
public:
    virtual ~PlayUi() = default;

    // The HUD, for player 0 to 3 (see game/ui/Hud.h).
    virtual void ShowScorePopup(int player, int32_t points) = 0;
    virtual void SetLives(int player, int32_t lives) = 0;
    virtual void ShowMode(int player, uint32_t level) = 0;
    virtual void ShowDanceBonus(int player) = 0;
    virtual void ShowLoopBonus(int rating) = 0;
    virtual void SetCoin(int player, bool hasTreasure) = 0;
    virtual void ShowCostumePopup(int character, int costume) = 0;
    virtual void ShowTutorialPrompt(Resource* menu) = 0;
    virtual void SetTutorialPromptPosition(Resource* menu, float x, float y) = 0;
    virtual void PlayCollectOutro(int player) = 0;
    virtual void ShowTargetBonus(int ring) = 0;
    virtual void ShowCheckpoint() = 0;

    // The in-game screen: the notices a completed level leaves for it.
    virtual void SetKeyPalacePending() = 0;
    virtual void SetCharacterUnlockPending() = 0;
    // While the in-game screen is the active one: leave for the retro level.
    virtual void StartRetroTransition(int world, int level) = 0;
};

// Not owned; null for none.
void SetPlayUi(PlayUi* ui);
// The installed one, or one that does nothing.
PlayUi& GetPlayUi();
