#pragma once
// The character unlocked screen (id 17, "Menus/CharacterUnlocked.qzmenu"):
// the in-game screen switches to it at the end of a level that unlocks a
// character. It shows that character's card (the four elements named by
// the character's prefix), unlocks the character in the save data if the
// level completion has not, and on accept moves on to the level results
// screen, the menu loop cue playing on into it. Main thread only.

#include <cstdint>

#include "engine/menu/MenuListener.h"
#include "game/ui/MenuScreen.h"

class Menu;
class MenuResource;

constexpr const char* kCharacterUnlockedMenuFile = "Menus/CharacterUnlocked.qzmenu";
// The intro's frame at which its sound plays.
constexpr float kCharacterUnlockedSoundFrame = 44.0f;
constexpr int kCharacterUnlockedSound = 201;

enum CharacterUnlockedState : int32_t {
    kCharacterUnlockedIntro = 0,
    kCharacterUnlockedIdle = 1,
    kCharacterUnlockedOutro = 2,
};

// The element prefix of a character the screen can show, or null.
const char* GetUnlockedCharacterPrefix(int character);

class CharacterUnlockedScreen : public MenuScreen, public MenuListener {
public:
    CharacterUnlockedScreen() : MenuScreen(kMenuCharacterUnlocked) {}
    ~CharacterUnlockedScreen() override = default;

    // The current level unlocks a character not unlocked yet: what the level
    // completion asks to decide whether this screen follows the level.
    static bool IsUnlockPending();

    void Init() override {}
    void Shutdown() override {}
    // The menu file in the menu pool and sound group 27, which stays loaded
    // for the results screen (it releases the group).
    void Load() override;
    // The card of the character the current level unlocks (none for a level
    // that unlocks nobody), the unlock when still pending, the intro and the
    // menu loop cue.
    void Start() override;
    // The loop cue plays on.
    void Stop() override;
    void Unload() override;
    // The sound and the loop cue; sound 201 once the intro passes its frame;
    // idle after the intro; the results screen after the outro.
    void Update(float dt) override;
    void PostUpdate(float) override {}
    void RenderOverlay(bool smallView) override;
    // Only while idle (false otherwise): accept starts the outro; the rest
    // goes to the menu.
    bool OnButtonDown(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;
    bool OnPadButtonUp(const InputEvent& event) override;
    void OnInputModeChanged(bool keyboard) override;

    // While idle, codes 3, 9 and 10 start the outro as accept does.
    void OnEvent(int32_t code, Widget* widget) override;

    CharacterUnlockedState GetState() const { return m_screenState; }
    bool IsIntroSoundPlayed() const { return m_introSoundPlayed; }
    Menu* GetMenu() const { return m_menu; }

private:
    void BeginOutro();
    void ShowButtonPrompts(bool keyboard);

    MenuResource* m_menuResource = nullptr;
    Menu* m_menu = nullptr;
    CharacterUnlockedState m_screenState = kCharacterUnlockedIntro;
    bool m_introSoundPlayed = false;
    bool m_left = false;  // the switch has been asked for this visit
};
