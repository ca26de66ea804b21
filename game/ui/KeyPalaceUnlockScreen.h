#pragma once
// The key palace unlock (id 16, "Menus/KeyPalaceUnlock.qzmenu"), shown in
// place of the level results when a level ended with the world's key
// palace opened: the current world's background and foreground art (none in
// the retro worlds), the unlock jingle and the menu loop cue; accept, back
// or the menu's codes 9 and 10 leave once it is idle, and the level results
// follow the outro. Sound group 27 stays loaded for the results. Main thread only.

#include <cstdint>

#include "engine/menu/MenuListener.h"
#include "game/sound/SoundId.h"
#include "game/ui/MenuScreen.h"

class Menu;
class MenuResource;

constexpr SoundId kKeyPalaceUnlockSound = 201;

enum KeyPalaceUnlockState : int32_t {
    kKeyUnlockIntro = 0,
    kKeyUnlockIdle = 1,
    kKeyUnlockOutro = 2,
};

class KeyPalaceUnlockScreen : public MenuScreen, public MenuListener {
public:
    KeyPalaceUnlockScreen() : MenuScreen(kMenuKeyPalaceUnlock) {}
    ~KeyPalaceUnlockScreen() override;

    void Init() override {}
    void Shutdown() override {}
    // The menu file and sound group 27.
    void Load() override;
    // The world's pair, the prompts, the intro, the menu loop cue and the jingle.
    void Start() override;
    void Stop() override;
    // The menu file only.
    void Unload() override;
    void Update(float dt) override;
    void PostUpdate(float) override {}
    void RenderOverlay(bool smallView) override;
    // While idle: accept leaves (handled), other input goes to the menu.
    // At other times nothing is handled.
    bool OnButtonDown(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;
    bool OnPadButtonUp(const InputEvent& event) override;
    void OnInputModeChanged(bool keyboard) override;
    void OnEvent(int32_t code, Widget* widget) override;
    // While idle, codes 3 (back), 9 and 10 leave as accept does.
    void OnMenuEvent(int32_t code);

    Menu* GetMenu() const { return m_menu; }
    KeyPalaceUnlockState GetState() const { return static_cast<KeyPalaceUnlockState>(m_state); }

private:
    void Leave();
    void ShowPrompts(bool keyboard);

    MenuResource* m_menuResource = nullptr;
    Menu* m_menu = nullptr;
    int32_t m_state = kKeyUnlockIntro;
};
