// The leaderboards screen on the demo menu and a score file from the
// authoring writer, read through the real platform services with the local
// user signed in on slot 0 and stepped by the test: the board kinds and
// their boards, the rows, the highlighted row and its paging, the refresh
// indicator, answers that come too late, failures and leaving. Sounds and
// the screen's pop are recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "authoring/ScoreFileWriter.h"
#include "engine/anim/AnimResource.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuFormat.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/TextWidget.h"
#include "engine/platform/Events.h"
#include "engine/platform/Gamepad.h"
#include "engine/platform/LocalUserProfile.h"
#include "game/levels/LevelTable.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameStorage.h"
#include "game/sound/SoundId.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/LeaderboardsScreen.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/GamepadAccess.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/engine/platform/ServicesTestSupport.h"
#include "tests/game/sound/SoundManagerFixture.h"
#include "tools/mkdata/DemoLeaderboardsMenu.h"

namespace {

// One frame at 60 Hz. The step counts in the tests read as time through it: 60 steps are one
// second, and Settle's limit of 300 is five.
constexpr float kStep = 1.0f / 60.0f;
constexpr int kBackSound = 205;
constexpr int kMoveSound = 206;
constexpr uint32_t kKeyQ = 81;
constexpr uint32_t kKeyE = 69;
constexpr uint32_t kKeyA = 65;
constexpr uint32_t kKeyD = 68;
constexpr uint32_t kKeyEscape = 27;
constexpr uint32_t kKeyUp = 273;
constexpr uint32_t kKeyDown = 274;
constexpr uint32_t kKeyX = 88;
constexpr int kNoticeNoScores = 4;

// The platform's board list as the game registers it.
constexpr uint32_t kBoards = 108;
// First of five world boards, 3 to 7, behind the single boards 0 (total), 1 (gold) and 2
// (perfect).
constexpr uint32_t kWorldBoard = 3;
// First of the level boards, 20 to a world: level l of world w is board 8 + 20 * w + l. Level 8 of
// world 4 is 8 + 80 + 8 = 96, and the last one, 107, fills the list of 108.
constexpr uint32_t kLevelBoard = 8;

// Both recorders are file globals because the lambdas that SetUp installs capture nothing. SetUp
// empties them, so no count carries over from one test to the next.
std::vector<int> g_sounds;  // event indices
int g_pops = 0;

// Counts plays since g_sounds was last cleared. The observer records event indices, so the sound
// id is mapped to its event before comparing. Settle clears the list, which means a count has to
// be read before Settle or Press runs.
int Heard(int soundId) {
    int count = 0;
    for (int event : g_sounds) count += event == SoundIdToEvent(soundId) ? 1 : 0;
    return count;
}

InputEvent Key(uint32_t key) {
    InputEvent event = {};
    event.type = kInputKeyDown;
    event.key = key;
    return event;
}

// Device 0 is the one PagingPad answers for. The button number is an index into its button table,
// so the PadButtonIndex values go in here.
InputEvent PadButton(int button) {
    InputEvent event = {};
    event.type = kInputGamepadButtonDown;
    event.button = button;
    event.gamepad = 0;
    return event;
}

// Buttons 0 .. 6: section previous and next, page previous and next, back, up, down.
class PagingPad : public GamepadAccess {
public:
    PagingPad() {
        pad.connected = 1;
        // Clears the whole table first, so a button outside the seven below carries no menu
        // action.
        for (GamepadButton& button : pad.buttons) button.action = kPadActionNone;
        // The order has to match PadButtonIndex: kPadBack is 4, and entry 4 here is the back
        // action. Reordering one without the other makes the tests press the wrong action.
        const PadMenuAction actions[] = {kPadActionSectionPrev, kPadActionSectionNext, kPadActionPagePrev,
                                         kPadActionPageNext,    kPadActionBack,        kPadActionUp,
                                         kPadActionDown};
        for (int i = 0; i < 7; ++i) pad.buttons[i].action = actions[i];
    }
    Gamepad* GetGamepad(int device) override { return device == 0 ? &pad : nullptr; }
    void SetRumble(Gamepad&, int, float) override {}
    Gamepad pad;
};
enum PadButtonIndex { kPadKindPrev, kPadKindNext, kPadBoardPrev, kPadBoardNext, kPadBack, kPadUp, kPadDown };

// Without a renderer there are no shaders: the backdrop becomes a group.
MenuFileDef WithoutImages(MenuFileDef def) {
    // Works on its own by-value copy of the definition. An image widget is retyped, not erased, so
    // it keeps its name and its place in the widget list while no longer needing one of the
    // cleared materials.
    def.materials.clear();
    for (MenuWidgetDef& widget : def.widgets)
        if (widget.type == kWidgetImage) widget.type = kWidgetGroup;
    return def;
}

// "Player n" scoring 1,000,000 - 1000 n for n = 1 .. count.
void AddScores(ScoreFileWriter& file, uint32_t board, int count, const char* prefix = "Player") {
    // Scores fall as n rises, so "Player n" ends up at rank n: n = 1 scores 999,000 and n = 10
    // scores 990,000. Keep count at 1000 or less, since the unsigned subtraction reaches 0 there
    // and would wrap beyond it.
    for (int n = 1; n <= count; ++n)
        file.Add(board, std::string(prefix) + " " + std::to_string(n), 1000000u - 1000u * static_cast<uint64_t>(n));
}

class LeaderboardsScreenTest : public SoundManagerTest {
protected:
    // Extends the base fixture's project with events for sounds 184, 204, 205 and 206. The events
    // are keyed by SoundIdToEvent, the same mapping Heard uses to find kBackSound and kMoveSound.
    AudioProjectDef Project() const override {
        AudioProjectDef project = ManagerProject();
        project.events.push_back({SoundIdToEvent(184), "menu", -1, 2000, 1, 2});
        for (SoundId sound : {204, 205, 206}) project.events.push_back({SoundIdToEvent(sound), "menu", -1, 200, 4, 1});
        return project;
    }

    void SetUp() override {
        std::string bytes;
        std::string error;
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(BuildMenuFile(WithoutImages(DemoLeaderboardsMenu()), &bytes, &error)) << error;
        m_temp.WriteFile(std::string("data/") + kLeaderboardsMenuFile, bytes);
        SoundManagerTest::SetUp();
        AnimResource::RegisterType();
        InitMenuSystem();
        // The tests unlock worlds in the save game, so each one starts from the defaults and
        // unlocks just what it needs. TearDown resets them again.
        ResetSaveGameDefaults();
        ErrorPopup::Clear();
        SetKeyboardInputActive(true);
        SoundManager::SetPlayObserver([](const SoundPlayRequest& request) { g_sounds.push_back(request.eventIndex); });
        SetScreenPopper([] { ++g_pops; });
        g_sounds.clear();
        g_pops = 0;
    }
    // Undoes the set-up from the top down. The screen goes first because its pending request and
    // its listener entry live in the services; the services go before the data directory that
    // holds their score file; the menu system and the resource type go after the screen that used
    // them.
    void TearDown() override {
        m_screen.Stop();
        m_screen.Unload();
        DropPlayerForDevice(-1);
        m_services.reset();
        m_dir.reset();
        SetGamepadAccess(nullptr);
        SetScreenPopper(nullptr);
        SoundManager::SetPlayObserver(nullptr);
        ErrorPopup::Clear();
        ResetSaveGameDefaults();
        PumpLoads();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        SoundManagerTest::TearDown();
    }

    // The score file on disk, then the services with the user signed in.
    // (The sound services' set-up resets the user directories, so the data
    // directory comes after it.)
    void StartServices(const ScoreFileWriter& file) {
        m_dir = std::make_unique<ServicesDataDir>();
        WriteBytesTo(m_dir->Join("scores.dat"), file.Build());
        m_services = std::make_unique<ServicesSession>(m_game.settings);
        SignInSlotWithoutDevice(0);
    }
    // As the screen stack enters it: loaded, started, one update of 0 s.
    void Enter() {
        m_screen.Load();
        PumpLoads();
        m_screen.Start();
        m_screen.Update(0.0f);
    }
    // Fixed steps with the services' update before each, as a frame runs them.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            PlatformServices::Update();
            m_screen.Update(kStep);
        }
    }
    // Entered, its rows in, the intro and the indicator's outro over.
    void EnterSettled() {
        Enter();
        Settle();
        // A fatal assertion in a helper ends the helper, not the test that called it. It is what
        // reports a Settle that ran into its step limit, because Settle itself gives up silently.
        ASSERT_EQ(m_screen.GetState(), kLeaderboardsActive);
    }
    // Steps until the screen is active and the indicator is gone, which also delivers any
    // outstanding answer. If both already hold it takes no step, yet it still clears the recorded
    // sounds.
    void Settle() {
        for (int i = 0;
             i < 300 && (m_screen.GetState() != kLeaderboardsActive || m_screen.GetRefreshState() != kRefreshNone); ++i)
            Steps(1);
        g_sounds.clear();
    }
    // Returns whether the screen took the key, then settles. By that time the request has been
    // answered and the sounds are wiped, so tests that look at either call OnButtonDown
    // themselves.
    bool Press(uint32_t key) {
        bool taken = m_screen.OnButtonDown(Key(key));
        Settle();
        return taken;
    }

    // A name missing from the menu fails the test as well as returning false, so a misspelt widget
    // cannot pass for a hidden one.
    bool Shown(const std::string& name) {
        Widget* widget = m_screen.GetMenu()->FindWidget(name.c_str());
        EXPECT_NE(widget, nullptr) << name;
        return widget != nullptr && !widget->IsHidden();
    }
    TextWidget* TextOf(const std::string& name) { return AsTextWidget(m_screen.GetMenu()->FindWidget(name.c_str())); }
    // A missing widget, a widget without text and an empty text all give "", so an expectation of
    // "" does not tell them apart.
    std::string Text(const std::string& name) {
        TextWidget* text = TextOf(name);
        return text != nullptr && text->GetText() != nullptr ? text->GetText() : "";
    }
    // Joins the three columns of row n, counted from 1 like the widget names: "1|Ada|1,234,567"
    // for a filled row, "||" for a cleared one.
    std::string Row(int n) {
        const std::string r = std::to_string(n);
        return Text("rank" + r) + "|" + Text("name" + r) + "|" + Text("score" + r);
    }
    // The row whose three texts are magenta; -1 unless exactly one is, and
    // every other row with text is white. Rows without text show no colour.
    int HighlightedRow() {
        int found = -1;
        for (int n = 1; n <= 10; ++n) {
            if (Text("rank" + std::to_string(n)).empty()) continue;
            int magenta = 0;
            int white = 0;
            for (const char* column : {"rank", "name", "score"}) {
                const WidgetColor& c = TextOf(column + std::to_string(n))->colors[0];
                magenta += c.r == 1.0f && c.g == 0.0f && c.b == 1.0f && c.a == 1.0f;
                white += c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f;
            }
            if (magenta == 3) {
                if (found >= 0) return -1;
                found = n - 1;
            } else if (white != 3) {
                return -1;
            }
        }
        return found;
    }
    // Turns the pending request's board handle into its index in the board list. No request gives
    // -1 rather than 0, because 0 is the total score board.
    int RequestedBoard() {
        LeaderboardReadRequest* request = m_screen.GetPendingRequest();
        return request != nullptr ? PlatformServices::GetLeaderboardIndex(request->board) : -1;
    }

    // Members are destroyed in reverse order, so the screen goes before the services and the
    // services before the directory, the same order TearDown keeps.
    std::unique_ptr<ServicesDataDir> m_dir;
    GameServicesSettings m_game;
    std::unique_ptr<ServicesSession> m_services;
    LeaderboardsScreen m_screen;
};

}  // namespace

// Walks once round the kinds with E from kind 0, so the last table row, kind 0, proves the wrap
// from 8. The score file has no entries; titles and requested boards are what count here.
TEST_F(LeaderboardsScreenTest, NineBoardKindsWrapWithTheirTitlesAndLockedWorldsStillAsked) {
    ScoreFileWriter file(kBoards, 10);
    StartServices(file);
    SaveGame::UnlockWorld(0);
    SaveGame::UnlockWorld(2);
    ASSERT_FALSE(SaveGame::IsWorldUnlocked(1));
    Enter();
    EXPECT_EQ(RequestedBoard(), 0) << "the first page is asked for at the start";
    EXPECT_EQ(m_screen.GetPendingRequest()->scope, 0u);
    EXPECT_EQ(m_screen.GetPendingRequest()->first, 0u);
    EXPECT_EQ(m_screen.GetPendingRequest()->count, 10u);
    Settle();

    // A kind is not a board index: kinds 2 and 3 read boards 1 and 2, while kind 1 starts at board
    // 3. Kinds 4 to 8 stand for worlds 0 to 4, so kind 6 is world 2 and asks for 8 + 40 = 48.
    const struct {
        int kind;
        std::string title;
        std::string subtitle;
        int board;
    } kinds[] = {
        {1, "Total World Score", GetWorldInfo(0).fullName, kWorldBoard},
        {2, "Total Gold Bar Count", "", 1},
        {3, "Total Perfect Count", "", 2},
        {4, GetWorldInfo(0).fullName, GetLevelInfo(0, 0).name, kLevelBoard},
        {5, "????", "????", kLevelBoard + 20},
        {6, GetWorldInfo(2).fullName, GetLevelInfo(2, 0).name, kLevelBoard + 40},
        {7, "????", "????", kLevelBoard + 60},
        {8, "????", "????", kLevelBoard + 80},
        {0, "Total Game Score", "", 0},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind);
        g_sounds.clear();
        EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyE)));
        EXPECT_EQ(Heard(kMoveSound), 1);
        EXPECT_EQ(m_screen.GetBoardKind(), k.kind);
        EXPECT_EQ(m_screen.GetSubIndex(), 0);
        EXPECT_EQ(Text("leaderboardTitle"), k.title);
        EXPECT_EQ(Text("leaderboardSubtitle"), k.subtitle);
        // The arrows belong to kinds with several boards to page through: the world scores and the
        // five level kinds.
        const bool arrows = k.kind == 1 || k.kind >= 4;
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(Shown("subtitle" + std::to_string(n)), arrows) << n;
        EXPECT_EQ(RequestedBoard(), k.board) << "a locked world's board is asked for too";
        Settle();
    }
    EXPECT_TRUE(Press(kKeyQ));
    EXPECT_EQ(m_screen.GetBoardKind(), 8) << "Q from the first kind wraps to the last";
    EXPECT_TRUE(Press(kKeyE));
    EXPECT_EQ(m_screen.GetBoardKind(), 0);
}

TEST_F(LeaderboardsScreenTest, BoardsOfAKindWrapAndKindsOfOneBoardLetTheKeysGoOn) {
    ScoreFileWriter file(kBoards, 10);
    StartServices(file);
    SaveGame::UnlockWorld(0);
    PagingPad pads;
    SetGamepadAccess(&pads);
    EnterSettled();

    // Kinds of one board: the pad's page actions are taken and do nothing,
    // the keys go to the menu (which takes neither).
    for (int kind : {0, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        while (m_screen.GetBoardKind() != kind) Press(kKeyE);
        // No Settle follows these presses, so the request and sound checks below see their direct
        // effect.
        for (int button : {kPadBoardPrev, kPadBoardNext}) EXPECT_TRUE(m_screen.OnPadButtonDown(PadButton(button)));
        for (uint32_t key : {kKeyA, kKeyD}) EXPECT_FALSE(m_screen.OnButtonDown(Key(key)));
        EXPECT_EQ(m_screen.GetSubIndex(), 0);
        EXPECT_EQ(m_screen.GetPendingRequest(), nullptr) << "no board change, no request";
        EXPECT_EQ(Heard(kMoveSound), 0);
    }

    // A row uses either a key or a pad button: button -1 means the key, and key 0 goes with a
    // button. The ends show the sizes, five worlds (4 to 0) and twenty levels (19 to 0). Kind 4
    // going back from 0 lands on 19, board 8 + 19 = 27.
    const struct {
        int kind;
        uint32_t key;
        int button;
        int from;
        int to;
        int board;
    } moves[] = {
        {1, kKeyD, -1, 0, 1, kWorldBoard + 1},
        {1, kKeyD, -1, 4, 0, kWorldBoard},
        {1, kKeyA, -1, 0, 4, kWorldBoard + 4},
        {1, 0, kPadBoardPrev, 3, 2, kWorldBoard + 2},
        {4, kKeyA, -1, 0, 19, kLevelBoard + 19},
        {4, kKeyD, -1, 19, 0, kLevelBoard},
        {8, 0, kPadBoardNext, 7, 8, kLevelBoard + 80 + 8},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << "kind " << m.kind << " from " << m.from << " to " << m.to);
        while (m_screen.GetBoardKind() != m.kind) Press(kKeyE);
        while (m_screen.GetSubIndex() != m.from) Press(kKeyD);
        // Drops what was recorded while walking to the starting board, so the single move sound
        // counted below belongs to the tested press.
        g_sounds.clear();
        EXPECT_TRUE(m.button >= 0 ? m_screen.OnPadButtonDown(PadButton(m.button)) : m_screen.OnButtonDown(Key(m.key)));
        EXPECT_EQ(m_screen.GetSubIndex(), m.to);
        EXPECT_EQ(RequestedBoard(), m.board);
        EXPECT_EQ(Heard(kMoveSound), 1);
        Settle();
    }
    // The pad's section actions change the kind like Q and E.
    while (m_screen.GetBoardKind() != 0) Press(kKeyE);
    EXPECT_TRUE(m_screen.OnPadButtonDown(PadButton(kPadKindPrev)));
    EXPECT_EQ(m_screen.GetBoardKind(), 8);
    // Sent without settling after the previous press: a change of kind is accepted while the last
    // board's request is still out.
    EXPECT_TRUE(m_screen.OnPadButtonDown(PadButton(kPadKindNext)));
    EXPECT_EQ(m_screen.GetBoardKind(), 0);
    EXPECT_EQ(Text("leaderboardSubtitle"), "");
}

TEST_F(LeaderboardsScreenTest, RowsShowRankNameAndScoreAndHighlightTheFirst) {
    ScoreFileWriter file(kBoards, 20);
    file.Add(0, "Ada", 1234567);
    file.Add(0, "Bo", 1000);
    file.Add(0, "Cy", 7);
    AddScores(file, 1, 10);
    AddScores(file, 2, 14);
    StartServices(file);
    EnterSettled();

    // Kind 3 reads board 2, which holds 14 scores, and shows 10 because that is a page. Visiting
    // the empty kind 1 straight after three rows makes the check for old text meaningful.
    const struct {
        int kind;
        int rows;
    } boards[] = {{0, 3}, {1, 0}, {2, 10}, {3, 10}};
    for (const auto& b : boards) {
        SCOPED_TRACE(testing::Message() << "kind " << b.kind);
        while (m_screen.GetBoardKind() != b.kind) Press(kKeyE);
        EXPECT_EQ(m_screen.GetRowCount(), b.rows);
        EXPECT_EQ(Shown("empty"), b.rows == 0);
        EXPECT_EQ(m_screen.GetSelectedRow(), b.rows > 0 ? 0 : -1);
        EXPECT_EQ(HighlightedRow(), b.rows > 0 ? 0 : -1);
        for (int n = b.rows + 1; n <= 10; ++n) EXPECT_EQ(Row(n), "||") << "row " << n << " keeps old text";
    }
    // The board of kind 1 is world 0's: empty. Kind 2 holds the gold board.
    while (m_screen.GetBoardKind() != 0) Press(kKeyE);
    // Scores are grouped in thousands, and a score below 1,000 gets no comma.
    EXPECT_EQ(Row(1), "1|Ada|1,234,567");
    EXPECT_EQ(Row(2), "2|Bo|1,000");
    EXPECT_EQ(Row(3), "3|Cy|7");
    while (m_screen.GetBoardKind() != 2) Press(kKeyE);
    EXPECT_EQ(Row(1), "1|Player 1|999,000");
    EXPECT_EQ(Row(10), "10|Player 10|990,000");
    EXPECT_FALSE(Shown("headerKravnit"));
    for (const char* scope : {"scoresTop", "scoresFriends", "scoresGlobal"}) EXPECT_FALSE(Shown(scope)) << scope;
}

// The three boards cover the cases for paging down: 15 scores make a full page and a short one of
// 5, 10 make exactly one full page, and 2 make a lone short page.
TEST_F(LeaderboardsScreenTest, TheSelectionMovesWithinAPageAndPagesPastEitherEnd) {
    ScoreFileWriter file(kBoards, 20);
    AddScores(file, 0, 15);
    AddScores(file, kWorldBoard, 10);
    AddScores(file, 1, 2);
    StartServices(file);
    EnterSettled();

    // Down through the first page.
    for (int row = 1; row <= 9; ++row) {
        EXPECT_TRUE(Press(kKeyDown));
        EXPECT_EQ(m_screen.GetSelectedRow(), row);
        EXPECT_EQ(HighlightedRow(), row);
    }
    // Past the tenth row: the next page, its first row selected.
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyDown)));
    EXPECT_EQ(Heard(kMoveSound), 1);
    ASSERT_NE(m_screen.GetPendingRequest(), nullptr);
    EXPECT_EQ(m_screen.GetPendingRequest()->first, 10u);
    Settle();
    EXPECT_EQ(m_screen.GetRowCount(), 5);
    // Positions count from 0 and ranks from 1, so the second page starts at position 10 with rank
    // 11.
    EXPECT_EQ(m_screen.GetFirstPosition(), 10);
    EXPECT_EQ(m_screen.GetFirstRank(), 11);
    EXPECT_EQ(Row(1), "11|Player 11|989,000");
    EXPECT_EQ(HighlightedRow(), 0);
    // The last row of a short page stays selected, silently.
    for (int i = 0; i < 6; ++i) Press(kKeyDown);
    EXPECT_EQ(m_screen.GetSelectedRow(), 4);
    EXPECT_EQ(m_screen.GetPendingRequest(), nullptr);
    m_screen.OnButtonDown(Key(kKeyDown));
    EXPECT_EQ(Heard(kMoveSound), 0);
    // Up past the first row: the page above, its last row selected.
    for (int i = 0; i < 4; ++i) Press(kKeyUp);
    EXPECT_EQ(m_screen.GetSelectedRow(), 0);
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyUp)));
    ASSERT_NE(m_screen.GetPendingRequest(), nullptr);
    EXPECT_EQ(m_screen.GetPendingRequest()->first, 0u);
    Settle();
    EXPECT_EQ(m_screen.GetFirstPosition(), 0);
    EXPECT_EQ(m_screen.GetRowCount(), 10);
    EXPECT_EQ(m_screen.GetSelectedRow(), 9);
    EXPECT_EQ(HighlightedRow(), 9);
    EXPECT_EQ(Row(1), "1|Player 1|999,000");
    // Up from the very first row goes nowhere.
    for (int i = 0; i < 10; ++i) Press(kKeyUp);
    EXPECT_EQ(m_screen.GetSelectedRow(), 0);
    m_screen.OnButtonDown(Key(kKeyUp));
    EXPECT_EQ(m_screen.GetPendingRequest(), nullptr);
    EXPECT_EQ(Heard(kMoveSound), 0);
    EXPECT_EQ(HighlightedRow(), 0);

    // A full board of ten: the page below is empty, the position comes back
    // and paging down stays off until the board changes.
    Press(kKeyE);
    // A full page cannot tell whether more rows follow, so the tenth press asks for position 10
    // and gets an empty answer.
    for (int i = 0; i < 9; ++i) Press(kKeyDown);
    EXPECT_TRUE(Press(kKeyDown));
    EXPECT_EQ(m_screen.GetRowCount(), 0);
    EXPECT_TRUE(Shown("empty"));
    EXPECT_EQ(Row(1), "||");
    EXPECT_EQ(m_screen.GetFirstPosition(), 0);
    EXPECT_FALSE(m_screen.HasMoreBelow());
    EXPECT_EQ(m_screen.GetSelectedRow(), -1);
    for (uint32_t key : {kKeyDown, kKeyUp}) {
        EXPECT_TRUE(m_screen.OnButtonDown(Key(key)));
        EXPECT_EQ(m_screen.GetPendingRequest(), nullptr) << "the arrows do nothing on an empty list";
    }
    // Going to the next kind and back reads the board afresh, which brings its rows back and
    // allows paging down again.
    Press(kKeyE);
    Press(kKeyQ);
    EXPECT_EQ(m_screen.GetRowCount(), 10);
    EXPECT_TRUE(m_screen.HasMoreBelow());

    // A short board: down stops at its last row.
    Press(kKeyE);
    Press(kKeyDown);
    Press(kKeyDown);
    EXPECT_EQ(m_screen.GetSelectedRow(), 1);
    EXPECT_EQ(m_screen.GetPendingRequest(), nullptr);
}

TEST_F(LeaderboardsScreenTest, TheRefreshIndicatorRunsPerRequestAndBackOnlyCancelsIt) {
    ScoreFileWriter file(kBoards, 10);
    AddScores(file, 0, 3);
    AddScores(file, kWorldBoard, 2);
    StartServices(file);
    Enter();
    EXPECT_EQ(m_screen.GetRefreshState(), kRefreshIntro);
    EXPECT_TRUE(Shown("scoresRefresh"));
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Shown("buttonsRefresh" + std::to_string(n)));
    for (int n = 1; n <= 6; ++n) EXPECT_FALSE(Shown("buttonsNormal" + std::to_string(n)));
    // The screen's own intro refuses this key, unlike a later refresh, during which a change of
    // kind is taken.
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kKeyE))) << "input during the intro";

    // The rows held back until the indicator's intro is over: it goes idle.
    std::vector<int> states = {m_screen.GetRefreshState()};
    // Records a state when it differs from the last one, so the list ends up as the sequence of
    // states whatever time each of them lasted.
    auto note = [&] {
        if (m_screen.GetRefreshState() != states.back()) states.push_back(m_screen.GetRefreshState());
    };
    // The screen is updated without the services, so no answer can arrive. Forty steps, about two
    // thirds of a second, carry the indicator through its intro into idle.
    for (int i = 0; i < 40; ++i) {
        m_screen.Update(kStep);
        note();
    }
    EXPECT_TRUE(m_screen.GetMenu()->IsAnimationPlaying("scoresRefreshIdle"));
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        note();
    }
    EXPECT_EQ(states, (std::vector<int>{kRefreshIntro, kRefreshIdle, kRefreshOutro, kRefreshNone}));
    EXPECT_FALSE(m_screen.GetMenu()->IsAnimationPlaying("scoresRefreshIdle"));
    EXPECT_FALSE(Shown("scoresRefresh"));
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(Shown("buttonsRefresh" + std::to_string(n)));
    // Of the normal buttons 1, 3 and 5 come back, while 2, 4 and 6 stay hidden.
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(Shown("buttonsNormal" + std::to_string(n)), n % 2 == 1) << n;
    EXPECT_EQ(m_screen.GetRowCount(), 3);

    // While a request is out: the arrows and other keys are not taken, back
    // cancels the request and its late answer is ignored.
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyE)));
    EXPECT_EQ(m_screen.GetRefreshState(), kRefreshIntro);
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kKeyDown)));
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kKeyX)));
    g_sounds.clear();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyEscape)));
    EXPECT_EQ(m_screen.GetState(), kLeaderboardsActive) << "back during a refresh only cancels it";
    EXPECT_EQ(m_screen.GetRefreshState(), kRefreshOutro);
    EXPECT_EQ(m_screen.GetPendingRequest(), nullptr);
    EXPECT_EQ(Heard(kBackSound), 0);
    EXPECT_TRUE(Shown("empty"));
    // Settling updates the services after the cancellation. The board asked for holds two scores,
    // so an answer let through would fill row 1 and hide "empty".
    Settle();
    EXPECT_EQ(Row(1), "||") << "the cancelled request's answer was shown";
    EXPECT_TRUE(Shown("empty"));

    // Back during the indicator's outro after the rows came keeps them.
    Press(kKeyQ);
    m_screen.OnButtonDown(Key(kKeyE));
    // One step is enough to deliver the answer and start the outro, which sets up back with the
    // rows already in and the indicator still visible.
    Steps(1);
    ASSERT_EQ(m_screen.GetRefreshState(), kRefreshOutro);
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyEscape)));
    EXPECT_EQ(m_screen.GetState(), kLeaderboardsActive);
    EXPECT_FALSE(Shown("empty")) << "\"empty\" over the rows that arrived";
    Settle();
    EXPECT_EQ(Row(2), "2|Player 2|998,000");
    EXPECT_FALSE(Shown("empty"));

    // Back with the indicator at rest: the outro, then the screen pops.
    g_sounds.clear();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyEscape)));
    EXPECT_EQ(m_screen.GetState(), kLeaderboardsOutro);
    EXPECT_EQ(Heard(kBackSound), 1);
    EXPECT_FALSE(Shown("empty"));
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kKeyE)));
    // Stops at the first step that pops the screen, with one second as the limit.
    for (int i = 0; i < 60 && g_pops == 0; ++i) Steps(1);
    EXPECT_GE(g_pops, 1);
}

// The name prefixes tell the boards apart: "Perfect" comes from board 2, which kind 3 reads. Board
// 0 has four rows against its three, so an empty row 4 also shows that the old page was cleared.
TEST_F(LeaderboardsScreenTest, OnlyTheLastRequestsAnswerIsShown) {
    ScoreFileWriter file(kBoards, 10);
    AddScores(file, 0, 4, "Total");
    AddScores(file, 1, 2, "Gold");
    AddScores(file, 2, 3, "Perfect");
    StartServices(file);
    SaveGame::UnlockWorld(0);
    EnterSettled();
    // Three board changes before the services answer: three slots pending,
    // only the last is the screen's.
    m_screen.OnButtonDown(Key(kKeyE));
    m_screen.OnButtonDown(Key(kKeyE));
    m_screen.OnButtonDown(Key(kKeyE));
    EXPECT_EQ(m_screen.GetBoardKind(), 3);
    Settle();
    EXPECT_EQ(m_screen.GetRowCount(), 3);
    EXPECT_EQ(Row(1), "1|Perfect 1|999,000");
    EXPECT_EQ(Row(4), "||");
}

TEST_F(LeaderboardsScreenTest, AFailedReadClearsTheRowsAndARefusedOneShowsNoIndicator) {
    ScoreFileWriter file(kBoards, 20);
    AddScores(file, 0, 12);
    StartServices(file);
    EnterSettled();
    // Selects the tenth row, so that the next press asks for the second page and the failure
    // strikes a request that would have moved the position.
    for (int i = 0; i < 9; ++i) Press(kKeyDown);
    m_screen.OnButtonDown(Key(kKeyDown));
    ASSERT_NE(m_screen.GetPendingRequest(), nullptr);
    // The score file goes away under the request: it fails.
    PlatformServices::CloseLeaderboardFile();
    Settle();
    ASSERT_EQ(ErrorPopup::GetNoticeCount(), 1);
    EXPECT_EQ(ErrorPopup::GetNotice(0), kNoticeNoScores);
    EXPECT_EQ(Row(1), "||");
    EXPECT_TRUE(Shown("empty"));
    // The position falls back to that of the page before. Unlike an empty answer, a failure says
    // nothing about where the board ends, so paging down stays possible.
    EXPECT_EQ(m_screen.GetFirstPosition(), 0);
    EXPECT_EQ(m_screen.GetFirstRank(), -1);
    EXPECT_TRUE(m_screen.HasMoreBelow());
    EXPECT_EQ(m_screen.GetSelectedRow(), -1);

    // Without a score file a request is refused: no indicator, and no notice
    // for a user who is not online.
    ErrorPopup::Clear();
    // The key still counts as taken although its request is refused.
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyE)));
    EXPECT_EQ(m_screen.GetPendingRequest(), nullptr);
    EXPECT_EQ(m_screen.GetRefreshState(), kRefreshNone);
    EXPECT_FALSE(Shown("scoresRefresh"));
    EXPECT_TRUE(Shown("buttonsNormal1"));
    EXPECT_EQ(ErrorPopup::GetNoticeCount(), 0);
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyEscape)));
    EXPECT_EQ(m_screen.GetState(), kLeaderboardsOutro) << "back leaves at once with nothing to cancel";

    // A user marked online gets the notice.
    PlatformServices::GetLocalUser()->isOnline = 1;
    // The screen was on its way out, so it is stopped and entered anew. Entering asks for the
    // first page, and that refusal now raises the one notice.
    m_screen.Stop();
    EnterSettled();
    EXPECT_EQ(ErrorPopup::GetNoticeCount(), 1);
    PlatformServices::GetLocalUser()->isOnline = 0;
}

TEST_F(LeaderboardsScreenTest, WithoutASignedInUserNothingIsAsked) {
    ScoreFileWriter file(kBoards, 10);
    AddScores(file, 0, 3);
    StartServices(file);
    // Undoes the sign-in done by StartServices. The board still holds three scores, so the empty
    // list comes from the missing user and not from the file.
    DropPlayerForDevice(-1);
    ASSERT_EQ(GetSlotUserProfile(0), nullptr);
    EnterSettled();
    EXPECT_EQ(m_screen.GetRowCount(), 0);
    EXPECT_EQ(m_screen.GetRefreshState(), kRefreshNone);
    EXPECT_TRUE(Shown("empty"));
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyE)));
    EXPECT_EQ(m_screen.GetPendingRequest(), nullptr);
}

TEST_F(LeaderboardsScreenTest, StopCancelsTheRequestAndLeavesTheListeners) {
    ScoreFileWriter file(kBoards, 10);
    AddScores(file, 0, 3);
    StartServices(file);
    // Counts the screen's entries in the listener list instead of just looking for one, so
    // registering twice would show up as 2.
    auto listens = [&] {
        DynArray<PlatformServicesListener*>& listeners = PlatformServices::GetListeners();
        int count = 0;
        for (int i = 0; i < listeners.Num(); ++i) count += listeners[i] == &m_screen;
        return count;
    };
    Enter();
    EXPECT_EQ(listens(), 1);
    ASSERT_NE(m_screen.GetPendingRequest(), nullptr);
    m_screen.Stop();
    EXPECT_EQ(m_screen.GetPendingRequest(), nullptr);
    EXPECT_EQ(listens(), 0);
    // Runs the services once with the screen stopped, before it is entered again.
    PlatformServices::Update();
    // Back again, as after a second push.
    EnterSettled();
    EXPECT_EQ(listens(), 1);
    EXPECT_EQ(m_screen.GetRowCount(), 3);
}

TEST_F(LeaderboardsScreenTest, ThePromptsFollowTheInputDevice) {
    ScoreFileWriter file(kBoards, 10);
    StartServices(file);
    // Overrides the keyboard mode from SetUp before entering, so the screen starts with the
    // controller prompts. The later call switches them on the running screen, without entering it
    // again.
    SetKeyboardInputActive(false);
    EnterSettled();
    EXPECT_FALSE(Shown("buttonsDefault"));
    EXPECT_TRUE(Shown("buttonsController"));
    m_screen.OnInputModeChanged(true);
    EXPECT_TRUE(Shown("buttonsDefault"));
    EXPECT_FALSE(Shown("buttonsController"));
}
