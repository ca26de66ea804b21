/*
 * Connects the lower play and input layers to the screens through two adapter objects and a small
 * table of functions. Player input asks one adapter for the active screen, the popup and the
 * options; gameplay events go through the other to the HUD or the in-game screen. The adapters
 * hold no data of their own, and since the installers pass on plain pointers to them, they live as
 * file-level objects for the whole run. Removal puts null in place of each hook.
 */
#include "game/app/PlayHooks.h"

#include "game/app/MenuManager.h"
#include "game/levels/DebugPlot.h"
#include "game/levels/GameViewport.h"
#include "game/save/SaveGame.h"
#include "game/tuning/GameOptions.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/GameScreen.h"
#include "game/ui/GameScreenServices.h"
#include "game/ui/Hud.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/ScreenTable.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/InputFront.h"
#include "game/zavuzi/PlayUi.h"

namespace {

class AppInputFront : public InputFront {
public:
    // Null while a screen change is under way, so input finds no screen until the new one has
    // started or resumed.
    InputScreen* GetActiveScreen() override { return MenuManager::GetActiveMenu(); }
    bool IsPopupBlockingInput() override { return ErrorPopup::IsBlockingInput(); }
    void AcceptPopup() override { ErrorPopup::Accept(); }
    void DeclinePopup() override { ErrorPopup::Decline(); }
    // The input layer has made the device current already.
    void RefreshPopupPrompts(bool) override { ErrorPopup::RefreshButtonPrompts(); }
    void ShowPopupNotice(int id) override { ErrorPopup::ShowNotice(id); }
    bool IsWindowed() override { return GameOptions::IsWindowed(); }
    bool IsVibrationEnabled() override { return GameOptions::GetVibration(); }
    bool WindowToGameCoords(Vector4* out, const Vector4& window) override {
        GamePoint game;
        // The leading :: picks the global function; without it the name would find this member.
        // When the conversion fails, out is left untouched.
        if (!::WindowToGameCoords(game, GamePoint{window.x, window.y})) return false;
        *out = Vector4(game.x, game.y, 0.0f, 0.0f);
        return true;
    }
    // Shows a rumble as a flash on the debug plot, and does nothing when there is no plot.
    void MarkRumble() override {
        if (DebugPlot* plot = GetDebugPlot()) plot->StartFlash();
    }
};

AppInputFront g_appInputFront;

// Fetched from the table by id, so it is reachable even while another screen is current. The
// result is used unchecked, so the table must hold a GameScreen under this id.
GameScreen* GameScreenObject() { return static_cast<GameScreen*>(GetScreen(kMenuGame)); }

class AppPlayUi : public PlayUi {
public:
    void ShowScorePopup(int player, int32_t points) override { Hud::ShowScorePopup(player, points); }
    void SetLives(int player, int32_t lives) override { Hud::SetLives(player, lives); }
    void ShowMode(int player, uint32_t level) override { Hud::SetMode(player, level); }
    void ShowDanceBonus(int player) override { Hud::ShowDanceBonus(player); }
    void ShowLoopBonus(int rating) override { Hud::ShowLoopBonus(rating); }
    void SetCoin(int player, bool hasTreasure) override { Hud::SetCoin(player, hasTreasure); }
    void ShowCostumePopup(int character, int costume) override { Hud::ShowCostumePopup(character, costume); }
    void ShowTutorialPrompt(Resource* menu) override { Hud::ShowTutorialPrompt(menu); }
    void SetTutorialPromptPosition(Resource* menu, float x, float y) override {
        Hud::SetTutorialPromptPosition(menu, x, y);
    }
    void PlayCollectOutro(int player) override { Hud::PlayCollectOutro(player); }
    void ShowTargetBonus(int ring) override { Hud::ShowTargetBonus(ring); }
    void ShowCheckpoint() override { Hud::ShowCheckpoint(); }
    // This and the next call mark the in-game screen itself, active or not, so the mark is not
    // lost during a change.
    void SetKeyPalacePending() override { GameScreenObject()->SetKeyPalacePending(); }
    void SetCharacterUnlockPending() override { GameScreenObject()->SetCharacterUnlockPending(); }
    void StartRetroTransition(int world, int level) override {
        // Unlike the pending marks, the transition needs the in-game screen to be running; at
        // other times the request is dropped.
        MenuScreen* active = MenuManager::GetActiveMenu();
        if (active != nullptr && active->GetMenuId() == kMenuGame)
            static_cast<GameScreen*>(active)->StartRetroTransition(world, level);
    }
};

AppPlayUi g_appPlayUi;

// The values are matched to the struct's fields by position, so their order must follow its
// declaration.
const ScreenStackHooks kStackHooks = {MenuManager::SwitchTo, MenuManager::IsFocusLost};

}  // namespace

void InstallPlayHooks() {
    SetInputFront(&g_appInputFront);
    ErrorPopup::SetAnswerScreenSource(MenuManager::GetActiveMenu);
    // Also callable alone, for a caller that wants the HUD and in-game answers without the input
    // hooks.
    InstallPlayUi();
    SetScreenStackHooks(&kStackHooks);
    SetSavedCharacterSource(SaveGame::GetSelectedCharacter);
}

void RemovePlayHooks() {
    SetInputFront(nullptr);
    ErrorPopup::SetAnswerScreenSource(nullptr);
    RemovePlayUi();
    SetScreenStackHooks(nullptr);
    SetSavedCharacterSource(nullptr);
}

void InstallPlayUi() { SetPlayUi(&g_appPlayUi); }

void RemovePlayUi() { SetPlayUi(nullptr); }
