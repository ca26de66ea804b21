#include "game/app/PlayHooks.h"

#include "game/app/MenuManager.h"
#include "game/levels/DebugPlot.h"
#include "game/levels/GameViewport.h"
#include "game/save/SaveGame.h"
#include "game/tuning/GameOptions.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/GameScreen.h"
#include "game/ui/MenuScreen.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/InputFront.h"
#include "game/zavuzi/PlayUi.h"

namespace {

class AppInputFront : public InputFront {
public:
    InputScreen* GetActiveScreen() override { return MenuManager::GetActiveMenu(); }
    bool IsPopupBlockingInput() override { return ErrorPopup::IsBlockingInput(); }
    void AcceptPopup() override { ErrorPopup::Accept(); }
    void DeclinePopup() override { ErrorPopup::Decline(); }
    void RefreshPopupPrompts(bool keyboard) override { ErrorPopup::RefreshButtonPrompts(keyboard); }
    void ShowPopupNotice(int id) override { ErrorPopup::ShowNotice(id); }
    bool IsWindowed() override { return GameOptions::IsWindowed(); }
    bool IsVibrationEnabled() override { return GameOptions::GetVibration(); }
    bool WindowToGameCoords(Vector4* out, const Vector4& window) override {
        GamePoint game;
        if (!::WindowToGameCoords(game, GamePoint{window.x, window.y})) return false;
        *out = Vector4(game.x, game.y, 0.0f, 0.0f);
        return true;
    }
    void MarkRumble() override {
        if (DebugPlot* plot = GetDebugPlot()) plot->MarkRumble();
    }
};

AppInputFront g_appInputFront;

class AppPlayUi : public PlayUi {
public:
    void StartRetroTransition(int world, int level) override {
        MenuScreen* active = MenuManager::GetActiveMenu();
        if (active != nullptr && active->GetMenuId() == kMenuGame)
            static_cast<GameScreen*>(active)->StartRetroTransition(world, level);
    }
};

AppPlayUi g_appPlayUi;

}  // namespace

void InstallPlayHooks() {
    SetInputFront(&g_appInputFront);
    SetPlayUi(&g_appPlayUi);
    SetSavedCharacterSource(SaveGame::GetSelectedCharacter);
}

void RemovePlayHooks() {
    SetInputFront(nullptr);
    SetPlayUi(nullptr);
    SetSavedCharacterSource(nullptr);
}
