#pragma once
// The leaderboards (id 15, "Menus/Leaderboards.qzmenu"): the local score
// tables, one board of up to ten rows of rank, name and score at a time.
// The player steps through nine board kinds (Q / E, the pad's section
// actions) and through the worlds or levels of kinds 1 and 4 to 8 (A / D,
// the pad's page actions); the arrows move a highlighted row and page past
// either end. Rows are read through the platform services, one page of ten
// per request, with a refresh indicator while a request is out. Pushed over
// the main menu and the pause overlay; pops itself when the player backs
// out. Reads the save game's world unlocks; writes nothing. Main thread only.

#include <cstdint>

#include "engine/menu/MenuListener.h"
#include "engine/platform/PlatformServicesListener.h"
#include "game/ui/MenuScreen.h"

class LeaderboardDescriptor;
struct LeaderboardRow;
class Menu;
class MenuResource;

constexpr const char* kLeaderboardsMenuFile = "Menus/Leaderboards.qzmenu";

// Board kinds: totals, the world totals, gold, Perfects, then the level
// boards of worlds 0 to 4.
constexpr int kBoardKindTotal = 0;
constexpr int kBoardKindWorlds = 1;
constexpr int kBoardKindGold = 2;
constexpr int kBoardKindPerfects = 3;
constexpr int kBoardKindFirstLevels = 4;
constexpr int kBoardKindCount = 9;
constexpr int kLeaderboardPageRows = 10;
// Names wider than this are squeezed to it.
constexpr float kLeaderboardNameWidth = 340.0f;

enum LeaderboardsState : int32_t {
    kLeaderboardsIntro = 0,   // "intro" plays; input is not taken
    kLeaderboardsActive = 1,  // "idle" loops; the only state that takes input
    kLeaderboardsOutro = 2,   // "outro" plays, then the screen pops itself
};

enum LeaderboardsRefresh : int32_t {
    kRefreshNone = 0,
    kRefreshIntro = 1,  // "scoresRefreshIntro" plays
    kRefreshIdle = 2,   // "scoresRefreshIdle" loops
    kRefreshOutro = 3,  // "scoresRefreshOutro" plays
};

// The platform's board of a kind and a world or level of it (ignored for
// kinds 0, 2 and 3); null for anything else or when the platform has none.
LeaderboardDescriptor* GetBoardOfKind(int kind, int subIndex);
// How many boards a kind has: 5 for the world totals, 20 for the level
// boards, 1 for the others.
int CountBoardsOfKind(int kind);

class LeaderboardsScreen : public MenuScreen, public MenuListener, public PlatformServicesListener {
public:
    LeaderboardsScreen() : MenuScreen(kMenuLeaderboards) {}
    // Frees nothing: the object outlives the resources; Stop and Unload do.
    ~LeaderboardsScreen() override = default;

    void Init() override {}
    void Shutdown() override {}
    // The menu file inside the menu pool.
    void Load() override;
    // Builds the menu, shows the total game score board and asks for its
    // first page; starts listening to the platform services.
    void Start() override;
    // Cancels the request that is out, stops listening, deletes the menu.
    void Stop() override;
    void Unload() override;
    // The menu, then the screen's and the indicator's states; the outro's
    // end pops the screen.
    void Update(float dt) override;
    void PostUpdate(float) override {}
    // The menu in the 1280 x 720 projection, also for the small view.
    void RenderOverlay(bool smallView) override;
    // Only while active: the board changes, back and the row moves are
    // taken (while the indicator runs, back only cancels it and row moves
    // are not taken); other input goes to the menu. False in other states.
    bool OnButtonDown(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;
    // The keyboard's or the gamepad's button prompts.
    void OnInputModeChanged(bool keyboard) override;

    // MenuListener: the menu's events change nothing here.
    void OnEvent(int32_t, Widget*) override {}
    // PlatformServicesListener: the rows of the request that is out; an
    // answer to any other request is ignored.
    void OnLeaderboardReadDone(LeaderboardReadRequest* request) override;
    void OnLeaderboardReadFailed(LeaderboardReadRequest* request) override;

    LeaderboardsState GetState() const { return static_cast<LeaderboardsState>(m_screenState); }
    LeaderboardsRefresh GetRefreshState() const { return static_cast<LeaderboardsRefresh>(m_refreshState); }
    int GetBoardKind() const { return m_boardKind; }
    int GetSubIndex() const { return m_subIndex; }
    int GetSelectedRow() const { return m_selectedRow; }
    int GetRowCount() const { return m_rowCount; }
    int GetFirstPosition() const { return m_firstPosition; }
    int GetFirstRank() const { return m_firstRank; }
    bool HasMoreBelow() const { return m_hasMoreBelow; }
    LeaderboardReadRequest* GetPendingRequest() const { return m_pendingRequest; }
    Menu* GetMenu() const { return m_menu; }

private:
    enum Action { kNoAction, kKindPrev, kKindNext, kBoardPrev, kBoardNext, kBack, kRowUp, kRowDown };
    bool TakeAction(Action action, bool fromPad);
    void RequestScores(int delta);
    void ShowRefreshPrompts();
    bool SelectBoardKind(int kind);
    bool SelectSubIndex(int index);
    void MoveSelection(int direction);
    void HighlightRow(int row);
    void StartRefreshOutro();
    void CancelRefresh();
    void DropPendingRequest();
    void ClearRows();
    void ResetPaging();
    void BeginOutro();
    void ShowRow(int row, const LeaderboardRow& entry);
    void SetVisible(const char* name, bool visible);
    void Play(const char* animation, bool looped);
    bool IsFinished(const char* animation);

    int32_t m_refreshState = kRefreshNone;
    MenuResource* m_menuResource = nullptr;
    Menu* m_menu = nullptr;
    int32_t m_screenState = kLeaderboardsIntro;
    LeaderboardReadRequest* m_pendingRequest = nullptr;
    int32_t m_boardKind = 0;
    int32_t m_subIndex = 0;
    int32_t m_selectedRow = -1;
    int32_t m_firstPosition = 0;
    int32_t m_previousFirstPosition = 0;
    int32_t m_firstRank = -1;
    int32_t m_previousFirstRank = -1;
    int32_t m_rowCount = 0;
    uint32_t m_scope = 1;
    float m_rowColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_selectedRowColour[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    bool m_hasMoreBelow = true;
    bool m_pagingDown = false;
    bool m_pagingUp = false;
};
