#pragma once
// The character select screen (id 21, "Menus/CharacterSelect.qzmenu"),
// pushed by the level map: left and right step through the characters in a
// fixed order, skipping those the character list does not offer; up and
// down step through the shown character's costumes. A locked character or a
// costume not found yet shows as a black silhouette and cannot be chosen.
// Confirming stores the choice for player 0, unlocks the costume and writes
// the save game; back pops without a change. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/menu/MenuListener.h"
#include "game/ui/MenuScreen.h"

class Menu;
class MenuResource;
class Resource;

constexpr const char* kCharacterSelectMenuFile = "Menus/CharacterSelect.qzmenu";
// The text colour of the selected costume's name.
constexpr float kCostumeHighlightColour[4] = {0.156f, 0.494f, 0.506f, 1.0f};
// Costume names shown, "costume1" to "costume9".
constexpr int kShownCostumeCount = 9;

enum CharacterSelectState : int32_t {
    kCharacterSelectIntro = 0,
    kCharacterSelectActive = 1,
    kCharacterSelectSwitching = 2,  // "cycleCharacter" plays
    kCharacterSelectOutro = 3,
};

// The key of a selection's image in the two procedural images.
inline int32_t CharacterImageKey(int character, int costume) {
    return static_cast<int32_t>((static_cast<uint32_t>(character) << 16) + (static_cast<uint32_t>(costume) & 0xFFFFu));
}

// Rebuilds the selection order for the list's character count: 0, 1, 2, 3,
// 4, 6, 7, 5, then each index in turn, leaving out the indices at or above
// the count, so that every listed character has its place.
void BuildCharacterOrder();
const DynArray<int32_t>& GetCharacterOrder();

class CharacterSelectScreen : public MenuScreen, public MenuListener {
public:
    CharacterSelectScreen() : MenuScreen(kMenuCharacterSelect) {}
    ~CharacterSelectScreen() override = default;

    void Init() override {}
    void Shutdown() override {}
    // The menu file and every costume's selector and platform image, in the
    // menu pool.
    void Load() override;
    // Player 0's character and costume, from the intro.
    void Start() override;
    void Stop() override;
    void Unload() override;
    // Intro and switch end in the looped "idle"; at the outro's end a
    // confirmed choice is stored, unlocked and written, then the pop.
    void Update(float dt) override;
    void PostUpdate(float) override {}
    void RenderOverlay(bool smallView) override;
    // Only while active (false otherwise): the cursor keys step, accept
    // confirms a choice that can be made, back leaves; the rest goes to the
    // menu.
    bool OnButtonDown(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;
    void OnInputModeChanged(bool keyboard) override;

    // The menu's events are not used.
    void OnEvent(int32_t, Widget*) override {}

    // A package left the character list while this screen is current: the
    // order again, and character 0 when the shown one is gone.
    void OnCharactersChanged();

    CharacterSelectState GetState() const { return m_screenState; }
    int GetCharacter() const { return m_character; }
    int GetCostume() const { return m_costume; }
    bool CanConfirm() const { return m_canConfirm; }
    bool IsCancelled() const { return m_cancelled; }
    int GetPreloadedCount() const { return m_preloadedModels.Num(); }
    Menu* GetMenu() const { return m_menu; }

private:
    void Refresh(int character, int costume);
    void SelectCharacter(int character);
    void CycleCharacter(int direction);
    void CycleCostume(int direction);
    void UpdateSelectionState();
    void PlaySwitch();
    void BeginOutro(bool cancelled);
    void ShowButtonPrompts(bool keyboard);
    // The step of a direction or accept or back; false for other input.
    bool OnMenuInput(bool up, bool down, bool left, bool right, bool accept, bool back);

    MenuResource* m_menuResource = nullptr;
    DynArray<Resource*> m_preloadedModels;
    Menu* m_menu = nullptr;
    CharacterSelectState m_screenState = kCharacterSelectIntro;
    bool m_cancelled = false;
    bool m_canConfirm = false;
    int32_t m_character = 0;
    int32_t m_costume = 0;
    bool m_left = false;  // the pop has been asked for this visit
};
