#include "game/app/PlayHooks.h"

#include "game/app/GameViewport.h"
#include "game/app/MenuManager.h"
#include "game/app/MenuScreen.h"
#include "game/save/SaveGame.h"
#include "game/tuning/GameOptions.h"
#include "game/ui/DebugPlot.h"
#include "game/ui/ErrorPopup.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/InputFront.h"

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
        if (DebugPlot* plot = GetDebugPlot()) plot->StartFlash();
    }
};

AppInputFront g_appInputFront;

}  // namespace

void InstallPlayHooks() {
    SetInputFront(&g_appInputFront);
    SetSavedCharacterSource(SaveGame::GetSelectedCharacter);
}

void RemovePlayHooks() {
    SetInputFront(nullptr);
    SetSavedCharacterSource(nullptr);
}
