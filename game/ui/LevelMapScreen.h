#pragma once
// The level map (id 5): the 20 levels of one world as nodes on a scrolling
// map with the player icon walking between them, and a panel with the
// selected level's name, gold, treasure, key and retro-level state, the
// world's gold and the difficulty. From here the player enters a level (the
// world's cutscene first for level 0), a linked retro level, the character
// select screen, or goes back to the world map. At the end of its intro it
// plays what the last run achieved: a beaten retro level, the opened vault,
// new perfect and perfect+ badges; input waits for them. What the rest of
// the game tells it outlives every visit. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "game/ui/MenuScreen.h"

class LevelMapWidget;
class Menu;
class MenuAnimation;
class MenuResource;
class Resource;

enum LevelMapState : int32_t {
    kLevelMapIntro = 0,
    kLevelMapIdle = 1,
    kLevelMapToWorldMap = 2,
    kLevelMapEnteringLevel = 3,
    kLevelMapToCharacterSelect = 4,
    kLevelMapRetroTransition = 5,
};

// Sounds and tracks of the screen.
constexpr int kSoundCelebration = 203;
constexpr int kSoundRetroWarp = 33;
constexpr int kLevelMapTracks[5] = {188, 189, 190, 192, 191};

class LevelMapScreen : public MenuScreen {
public:
    LevelMapScreen() : MenuScreen(kMenuLevelMap) {}
    // Releases nothing: the object outlives the renderer and the resources,
    // and Stop and Unload have given everything back by then.
    ~LevelMapScreen() override = default;

    // A run's first perfect (or perfect+) of a level at a difficulty, for
    // the map's celebration; ignored for level 19.
    static void NotePerfect(int world, int level, int difficulty);
    static void NotePerfectPlus(int world, int level, int difficulty);
    // A retro level has been completed for the first time.
    static void NoteRetroBeaten();
    // The key palace has been opened.
    static void NoteKeyUnlocked();
    // A new or reset save: world 0, level 0, nothing to celebrate.
    static void ResetSelection();
    // The world map's choice: a new world starts at level 0 with nothing to
    // celebrate; the world shown already keeps its selection.
    static void SetWorld(int world);

    // The notes as they stand; a level not noted reads as world -1.
    struct Note {
        int world;
        int level;
        int difficulty;
    };
    static Note GetPerfectNote();
    static Note GetPerfectPlusNote();
    static bool IsRetroBeatenNoted();
    static bool IsKeyUnlockNoted();
    // The selection was reset and nothing has been selected since.
    static bool IsSelectionReset();
    static int GetWorld();
    static int GetLevel();

    // Registers the three map widget classes.
    void Init() override;
    void Shutdown() override {}
    // The world's map menu, the panel, the background and the node icons;
    // the menu sounds unless they are requested already.
    void Load() override;
    // Builds the map, the panel and the retro-transition menu, selects the
    // remembered level, starts the menu music when it is off and switches
    // to the world's track.
    void Start() override;
    void Stop() override;
    // Releases what Load took; after a level was chosen also stops the menu
    // music and releases the menu sounds.
    void Unload() override;
    void Update(float dt) override;
    void PostUpdate(float) override {}
    void RenderOverlay(bool smallView) override;
    // Around the character select screen: the menus go and come back anew.
    void OnCovered() override;
    void OnResumed() override;
    // Taken only while idle with the icon standing and no celebration
    // playing; every key of the map counts as handled then.
    bool OnButtonDown(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;
    void OnInputModeChanged(bool keyboard) override;

    // The level's node and its panel.
    void SelectLevel(int level);
    // Direction 0 up, 1 down, 2 left, 3 right.
    void Navigate(int direction);
    // Player 0's difficulty (clamped), the nodes, the panel's indicators;
    // animate plays the change.
    void SetDifficulty(int difficulty, bool animate);

    int32_t GetState() const { return m_state; }
    Menu* GetMapMenu() const { return m_mapMenu; }
    Menu* GetHudMenu() const { return m_hudMenu; }
    Menu* GetRetroMenu() const { return m_retroMenu; }
    LevelMapWidget* GetMapWidget() const { return m_mapWidget; }
    int GetCelebrationCount() const { return m_celebrations.Num(); }

private:
    bool AcceptsInput() const;
    void Accept();
    void EnterRetroLevel();
    void StartCelebrations();
    void Celebrate(bool plus, int level);
    void Leave(const char* outro, int32_t state);

    MenuResource* m_mapResource = nullptr;
    MenuResource* m_hudResource = nullptr;
    DynArray<Resource*> m_extraResources;
    Menu* m_mapMenu = nullptr;
    Menu* m_hudMenu = nullptr;
    Menu* m_retroMenu = nullptr;
    LevelMapWidget* m_mapWidget = nullptr;
    int32_t m_state = kLevelMapIntro;
    DynArray<MenuAnimation*> m_celebrations;
};
