#pragma once
// The statistics page (id 12, "Menus/Stats.qzmenu"): one long page of
// lifetime statistics in the "statisticsText" scroll box, rebuilt from the
// save game at every start, with the favourite character's card. Holding up
// or down scrolls it at four line heights a second while idle; any menu
// event (the menu's back on Escape) closes it, back to the main menu.
// Reads the save game; writes nothing. Main thread only.

#include <cstdint>

#include "engine/menu/MenuListener.h"
#include "game/ui/MenuScreen.h"

class Menu;
class MenuResource;
class ScrollBox;

constexpr const char* kStatsMenuFile = "Menus/Stats.qzmenu";
constexpr int kStatsMenuMusic = 184;
// Line heights a second while a direction is held.
constexpr float kStatsScrollLines = 4.0f;

enum StatsState : int32_t {
    kStatsIntro = 0,
    kStatsIdle = 1,  // the only state that scrolls
    kStatsOutro = 2,
};

class StatsScreen : public MenuScreen, public MenuListener {
public:
    StatsScreen() : MenuScreen(kMenuStats) {}
    // Frees nothing: the object outlives the resources; Stop and Unload do.
    ~StatsScreen() override = default;

    void Init() override {}
    void Shutdown() override {}
    void Load() override;
    // Builds the menu and the page, shows the favourite's card, starts the intro.
    void Start() override;
    void Stop() override;
    void Unload() override;
    // The menu; then the intro's end starts "idle", idle scrolls, the
    // outro's end switches to the main menu.
    void Update(float dt) override;
    void PostUpdate(float) override {}
    // The menu in the 1280 x 720 projection; nothing in the small view.
    void RenderOverlay(bool smallView) override;
    // Up and down set the scroll speed in every state, their release stops
    // it; other input goes to the menu.
    bool OnButtonDown(const InputEvent& event) override;
    bool OnButtonUp(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;
    bool OnPadButtonUp(const InputEvent& event) override;
    void OnInputModeChanged(bool keyboard) override;

    // MenuListener: every event closes the page.
    void OnEvent(int32_t, Widget*) override { Close(); }
    // Stops "idle" and plays the outro.
    void Close();

    StatsState GetState() const { return static_cast<StatsState>(m_state); }
    float GetScrollSpeed() const { return m_scrollSpeed; }
    Menu* GetMenu() const { return m_menu; }
    ScrollBox* GetBox() const { return m_box; }
    int GetFavourite() const { return m_favourite; }

private:
    bool Press(bool up, bool down);
    bool Release(bool up, bool down);
    float LineHeight() const;
    void ShowArrows();
    void ShowButtonPrompts(bool keyboard);

    MenuResource* m_resource = nullptr;
    Menu* m_menu = nullptr;
    ScrollBox* m_box = nullptr;  // borrowed from the menu
    int32_t m_state = kStatsIntro;
    float m_scrollSpeed = 0.0f;
    int32_t m_favourite = 0;
};
