#pragma once
// The world map (id 4, "Menus/WorldMap.qzmenu"): the five worlds on one
// picture with a selection the player moves along the path between the
// unlocked ones, the save game's total best score and gold, a one-time
// reveal of a world unlocked since the last visit, and the chosen world
// handed to the level map. The main menu's play button and the level map's
// back lead here. It writes only the revealed flag of the save image; the
// save game writes it to disk with its next save. Main thread only.

#include "engine/menu/MenuListener.h"
#include "game/ui/MenuScreen.h"

class Menu;
class MenuResource;

enum WorldMapState : int {
    kWorldMapIntro = 0,      // "intro" plays; input is not taken
    kWorldMapRevealing = 1,  // a newly unlocked world's reveal plays
    kWorldMapIdle = 2,       // "idle" loops; the only state that takes input
    kWorldMapLeaving = 3,    // "outro" plays, then the level map or the main menu
};

constexpr const char* kWorldMapMenuPath = "Menus/WorldMap.qzmenu";

// Sounds by id: the reveal, and the first of the five worlds' own sounds
// played with the accept sound.
constexpr int kWorldRevealSound = 201;
constexpr int kFirstWorldSound = 195;
// The front-end music: the world map's intro and the track it hands over to.
constexpr int kWorldMapIntroMusic = 185;
constexpr int kWorldMapMusic = 186;

class WorldMapScreen : public MenuScreen, public MenuListener {
public:
    WorldMapScreen() : MenuScreen(kMenuWorldMap) {}
    // Nothing is released here: the object outlives the renderer and the
    // resources at exit.
    ~WorldMapScreen() override = default;

    // The selection, kept between visits and zero at program start; sets
    // the previous selection too. The save game's reset and creation and the
    // results screen set it; a world that is locked stays selected until
    // the player moves.
    static void SetSelectedWorld(int world);
    static int GetSelectedWorld();

    void Init() override {}
    void Shutdown() override {}
    // The menu file inside the menu pool, and the menu sounds unless they
    // are requested already.
    void Load() override;
    // Builds the menu, shows the totals, the covers, arrows and selection of
    // the save game, plays "intro", and starts the front-end music when it
    // is not running, then the world map's intro into its track.
    void Start() override;
    void Stop() override;
    void Unload() override;
    // The menu, then the state: the intro's end starts the reveal or "idle";
    // the reveal's end sets the world's revealed flag; the outro's end opens
    // the selected world's level map or the main menu.
    void Update(float dt) override;
    void PostUpdate(float) override {}
    // The menu in the 1280 x 720 screen (854 x 480 for the small view).
    void RenderOverlay(bool smallView) override;
    // Only while idle: accept, back and the four directions (a move toward a
    // locked world is silent but taken); other keys and buttons go to the
    // menu. False in every other state.
    bool OnButtonDown(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;
    // The keyboard's or the gamepad's button prompts.
    void OnInputModeChanged(bool keyboard) override;

    // Selects w (also as the previous selection) and shows its eyes, name
    // and highlight only; widgets the menu lacks are skipped.
    void SelectWorld(int w);

    WorldMapState GetState() const { return m_state; }
    // The world whose reveal is due or playing; -1 for none.
    int GetRevealWorld() const { return m_revealWorld; }
    bool IsGoingBack() const { return m_goingBack; }
    Menu* GetMenu() const { return m_menu; }

private:
    enum Action { kNone, kAccept, kBack, kUp, kDown, kLeft, kRight };
    bool TakeAction(Action action);
    void Leave(bool goingBack);
    void ShowTotals();
    void ShowPath();
    void Play(const char* animation, bool looped);

    WorldMapState m_state = kWorldMapIntro;
    MenuResource* m_menuResource = nullptr;
    Menu* m_menu = nullptr;
    bool m_goingBack = false;
    int m_revealWorld = -1;
};
