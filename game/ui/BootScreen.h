#pragma once
// The boot screen (id 0, "Menus/Boot.qzmenu"), the first screen of every
// start: the maker's logo "vortel" once, its sound three seconds in, then
// the product commercials when the logo is over. It takes no input. The
// file's "ratings" and "kiosk" sequences are not played here. Main thread only.

#include <cstdint>

#include "game/ui/MenuScreen.h"

class Menu;
class MenuResource;

// Seconds into the logo that its sound plays.
constexpr float kBootSoundDelay = 3.0f;
constexpr int kBootSoundGroup = 14;
constexpr int kBootSound = 169;

enum BootState : int32_t {
    kBootIdle = 0,
    kBootLogo = 2,
};

class BootScreen : public MenuScreen {
public:
    BootScreen() : MenuScreen(kMenuBoot) {}
    ~BootScreen() override;

    void Init() override {}
    void Shutdown() override {}
    // The menu file and sound group 14, unless the menu is held already.
    void Load() override;
    // The menu ready and the group's bank in.
    bool IsLoaded() override;
    void Start() override;
    void Stop() override;
    void Unload() override;
    // The sound and the menu; the logo's sound once it has run 3 s, and the
    // commercials once no animation plays (then without the sound).
    void Update(float dt) override;
    void PostUpdate(float) override {}
    void RenderOverlay(bool smallView) override;
    // Keys and buttons pass by (the defaults report them not handled).

    Menu* GetMenu() const { return m_menu; }
    BootState GetState() const { return static_cast<BootState>(m_state); }
    // Seconds until the logo's sound; -1 once played.
    float GetSoundDelay() const { return m_soundDelay; }

private:
    MenuResource* m_menuResource = nullptr;
    Menu* m_menu = nullptr;
    float m_soundDelay = -1.0f;
    int32_t m_state = kBootIdle;
};
