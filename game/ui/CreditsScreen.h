#pragma once
// The credits (id 10, "Menus/Credits.qzmenu"): the credits text rolls up
// through the menu's scroll box "creditsText" over the length of the
// menu's "idle", with the credits music, until the player accepts or
// "idle" ends. Pushed by the options screen (it pops back there) and
// switched to after the closing cutscene (it leads on to the main menu).
// Main thread only.

#include <cstdint>

#include "game/ui/MenuScreen.h"

class Menu;
class MenuResource;
class ScrollBox;
class SoundCue;

constexpr const char* kCreditsMenuFile = "Menus/Credits.qzmenu";
constexpr int kCreditsSoundGroup = 28;
constexpr int kCreditsMusic = 210;

enum CreditsState : int32_t {
    kCreditsIntro = 0,      // "intro" plays; input is swallowed
    kCreditsScrolling = 1,  // "idle" plays once and the text rolls; the music plays
    kCreditsOutro = 2,      // "outro" plays, then the main menu or a pop
};

class CreditsScreen : public MenuScreen {
public:
    CreditsScreen() : MenuScreen(kMenuCredits) {}
    // Frees nothing: the object outlives the resources; Stop and Unload do.
    ~CreditsScreen() override = default;

    void Init() override {}
    void Shutdown() override {}
    // The menu file inside the menu pool and the credits sound group.
    void Load() override;
    // Builds the menu and the credits text, plays "intro".
    void Start() override;
    // Deletes the menu, stops the music.
    void Stop() override;
    // Releases the menu file and the credits sound group.
    void Unload() override;
    // The sound manager (nothing else steps it while the credits run), the
    // menu, then the state; the text rolls while scrolling.
    void Update(float dt) override;
    void PostUpdate(float) override {}
    // The menu in the 1280 x 720 projection; nothing in the small view.
    void RenderOverlay(bool smallView) override;
    // Swallowed outside the scrolling state; while scrolling accept ends
    // the credits and other keys go to the menu (pad buttons other than
    // accept are not taken).
    bool OnButtonDown(const InputEvent& event) override;
    bool OnButtonUp(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;
    bool OnPadButtonUp(const InputEvent& event) override;
    // The keyboard's or the gamepad's prompts.
    void OnInputModeChanged(bool keyboard) override;

    CreditsState GetState() const { return static_cast<CreditsState>(m_state); }
    ScrollBox* GetScrollBox() const { return m_scrollBox; }
    SoundCue* GetMusicCue() const { return m_music; }
    Menu* GetMenu() const { return m_menu; }

private:
    void EnterState(int32_t state);
    void BuildText();
    void StopMusic();
    void Play(const char* animation);

    MenuResource* m_menuResource = nullptr;
    Menu* m_menu = nullptr;
    int32_t m_state = kCreditsIntro;
    ScrollBox* m_scrollBox = nullptr;  // the menu's
    SoundCue* m_music = nullptr;       // the sound manager's
};
