#pragma once
// The rewards page (id 14, "Menus/Rewards.qzmenu"): the 90 rewards in nine
// categories of ten. Moving the focus over the category buttons shows the
// focused category's ten goals, each ticked when the save has earned it.
// Back leaves for the main menu after the outro. Reads the save game's
// reward flags; writes nothing. Main thread only.

#include <cstdint>

#include "engine/menu/MenuListener.h"
#include "game/ui/MenuScreen.h"

class Menu;
class MenuResource;
class Widget;

constexpr const char* kRewardsMenuFile = "Menus/Rewards.qzmenu";
constexpr int kRewardsMenuMusic = 184;
constexpr int kRewardsPerCategory = 10;

enum RewardsState : int32_t {
    kRewardsIntro = 0,
    kRewardsActive = 1,  // the only state that takes input
    kRewardsOutro = 2,
};

// The first reward of the category a widget of that name shows: the
// perfects (0) for any name that is no category's.
int GetRewardCategoryBase(const char* widgetName);
// The goal as the page words it (the first six say "in one Level").
const char* GetRewardsPageText(int reward);

class RewardsScreen : public MenuScreen, public MenuListener {
public:
    RewardsScreen() : MenuScreen(kMenuRewards) {}
    // Frees nothing: the object outlives the resources; Stop and Unload do.
    ~RewardsScreen() override = default;

    void Init() override {}
    void Shutdown() override {}
    void Load() override;
    // Builds the menu; the first button's focus shows its category.
    void Start() override;
    void Stop() override;
    void Unload() override;
    // The menu; the intro's end starts "idle", the outro's end switches to
    // the main menu.
    void Update(float dt) override;
    void PostUpdate(float) override {}
    // The menu in the 1280 x 720 projection.
    void RenderOverlay(bool smallView) override;
    // Only while active (false otherwise): back leaves, the rest goes to the menu.
    bool OnButtonDown(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;
    void OnInputModeChanged(bool keyboard) override;

    // MenuListener: the new focus's highlight and category.
    void OnFocusMoved(Widget* from, Widget* to) override;

    RewardsState GetState() const { return static_cast<RewardsState>(m_screenState); }
    Menu* GetMenu() const { return m_menu; }

private:
    void ShowCategory(const Widget* widget);
    void BeginOutro();
    void ShowButtonPrompts(bool keyboard);

    MenuResource* m_menuResource = nullptr;
    Menu* m_menu = nullptr;
    int32_t m_screenState = kRewardsIntro;
};
