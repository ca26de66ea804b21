// The screen stack: requests carried out at the next frame update, the
// calls each change makes on the screens, and the ids, growth, focus and
// shutdown around them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/MenuManager.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "tests/game/app/ScreenStackTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace {
// Drives MenuManager by requests and frames and compares what the recording screens in its table
// wrote down. The fixture starts the manager, BringUp builds a stack and clears the log, and a
// request then only waits: Frame carries it out, and Settle runs frames until the top screen is
// active and the loading overlay hidden. Tables of scenarios go through Make and are compared with
// m_log, so a missing, extra or misplaced call fails. Settling between requests matters, as one
// made too early replaces the last or starts another change.
enum RequestKind { kSwitch, kPush, kPop };
struct Request {
    RequestKind kind;
    MenuId id;
};

// Forwards one request of a table to the manager, which holds it until the next frame. A pop takes
// no id, so the rows write 0 there and it is ignored.
void Make(const Request& request) {
    switch (request.kind) {
        case kSwitch:
            MenuManager::SwitchTo(request.id);
            break;
        case kPush:
            MenuManager::Push(request.id);
            break;
        case kPop:
            MenuManager::Pop();
            break;
    }
}

// Turns a missing screen into kMenuNone, so the tables can state "no previous screen" as an id and
// no null pointer is followed.
MenuId IdOf(const MenuScreen* screen) { return screen != nullptr ? screen->GetMenuId() : kMenuNone; }
}  // namespace

TEST_F(ScreenStackTest, RequestsCarriedOutAtTheNextFrame) {
    struct Scenario {
        const char* label;
        std::vector<MenuId> stack;                // brought up first: a switch, then pushes
        std::vector<std::vector<Request>> turns;  // each made in one frame, then settled
        // The whole log of the turns, in order. The screens count their fixed steps instead of
        // logging them, so only the calls of the change appear: a started screen shows one update
        // and one postupdate with time 0.
        std::vector<std::string> calls;
        MenuId current;
        MenuId previous;
        int depth;
        std::vector<std::string> logged;
    } scenarios[] = {
        {"a switch stops and unloads every stacked screen, top first",
         {kMenu, kWorld, kLevels},
         {{{kSwitch, kOptions}}},
         {"levels stop", "levels unload", "world stop", "world unload", "menu stop", "menu unload", "options load",
          "options start", "options update 0", "options postupdate 0"},
         kOptions,
         kLevels,
         1,
         {}},
        {"a push tells the covered screen",
         {kMenu},
         {{{kPush, kWorld}}},
         {"menu covered", "world load", "world start", "world update 0", "world postupdate 0"},
         kWorld,
         kMenu,
         2,
         {}},
        {"a pop resumes the screen below without loading or starting it",
         {kMenu, kWorld},
         {{{kPop, 0}}},
         {"world stop", "world unload", "menu resumed", "menu update 0", "menu postupdate 0"},
         kMenu,
         kWorld,
         1,
         {}},
        {"a push over the in-game screen and the pop back",
         {kGame},
         {{{kPush, kOptions}}, {{kPop, 0}}},
         {"game covered", "options load", "options start", "options update 0", "options postupdate 0", "options stop",
          "options unload", "game resumed", "game update 0", "game postupdate 0"},
         kGame,
         kOptions,
         1,
         {}},
        {"a later request of the frame replaces an earlier one",
         {kMenu},
         {{{kPush, kWorld}, {kSwitch, kOptions}}},
         {"menu stop", "menu unload", "options load", "options start", "options update 0", "options postupdate 0"},
         kOptions,
         kMenu,
         1,
         {}},
        {"a pop clears a push asked for before it in the frame",
         {kMenu, kWorld},
         {{{kPush, kLevels}, {kPop, 0}}},
         {"world stop", "world unload", "menu resumed", "menu update 0", "menu postupdate 0"},
         kMenu,
         kWorld,
         1,
         {}},
        {"a pop of the only screen is ignored",
         {kMenu},
         {{{kPop, 0}}},
         {},
         kMenu,
         kMenuNone,
         1,
         {"MenuManager: pop with 1 screens on the stack ignored"}},
        {"a pop of the only screen also drops a push asked for before it",
         {kMenu},
         {{{kPush, kWorld}, {kPop, 0}}},
         {},
         kMenu,
         kMenuNone,
         1,
         {"MenuManager: pop with 1 screens on the stack ignored"}},
        {"a pop on an empty stack is ignored",
         {},
         {{{kPop, 0}}},
         {},
         kMenuNone,
         kMenuNone,
         0,
         {"MenuManager: pop with 0 screens on the stack ignored"}},
        {"requests for ids without a screen are ignored",
         {kMenu},
         {{{kSwitch, kMenuUnused}, {kPush, kMenuNone}, {kSwitch, -1}, {kPush, 99}}},
         {},
         kMenu,
         kMenuNone,
         1,
         {"MenuManager: no screen 18 to switch to", "MenuManager: no screen 24 to push",
          "MenuManager: no screen -1 to switch to", "MenuManager: no screen 99 to push"}},
        {"an ignored request leaves the one before it",
         {kMenu},
         {{{kPush, kWorld}, {kSwitch, kMenuUnused}}},
         {"menu covered", "world load", "world start", "world update 0", "world postupdate 0"},
         kWorld,
         kMenu,
         2,
         {"MenuManager: no screen 18 to switch to"}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.label);
        // A fresh manager and fresh screens for each row, as the stack and the previous screen
        // would otherwise carry over. The test framework's own SetUp comes before the first row
        // and its TearDown after the last, so the calls stay paired.
        TearDown();
        SetUp();
        BringUp(scenario.stack);
        CapturedLog captured;
        for (const std::vector<Request>& turn : scenario.turns) {
            // All requests of a turn are made before a frame runs, so they compete for one change:
            // after a push of world and a switch to options, only options is loaded.
            for (const Request& request : turn) Make(request);
            Settle();
        }
        // Nothing is left over for later frames.
        for (int i = 0; i < 60; ++i) Frame();
        EXPECT_EQ(m_log, scenario.calls);
        EXPECT_EQ(MenuManager::GetCurrentMenuId(), scenario.current);
        EXPECT_EQ(IdOf(MenuManager::GetPreviousMenu()), scenario.previous);
        EXPECT_EQ(MenuManager::GetStackDepth(), scenario.depth);
        // Each start logs its screen and fixed step, in the order of the
        // starts; the rest as listed.
        std::vector<std::string> starts;
        std::vector<std::string> others;
        for (const std::string& line : CapturedLog::Lines()) {
            size_t at = line.find(" started at step ");
            if (at == std::string::npos) {
                others.push_back(line);
            } else {
                // The id stands between "screen ", 7 characters long, and the marker: in "screen 9
                // started at step 40" the marker is at 8, so one character is read from 7 on, the
                // 9.
                MenuId id = static_cast<MenuId>(std::stoi(line.substr(7, at - 7)));
                starts.push_back(std::string(NameOf(id)) + " start");
            }
        }
        EXPECT_EQ(others, scenario.logged);
        std::vector<std::string> started;
        // Picks the starts out of the expected calls by their 6-character ending " start". The
        // length is tested first, since size() - 6 would wrap round for a shorter string.
        for (const std::string& call : scenario.calls)
            if (call.size() > 6 && call.compare(call.size() - 6, 6, " start") == 0) started.push_back(call);
        EXPECT_EQ(starts, started);
    }
}

TEST_F(ScreenStackTest, IdsBeforeAndDuringTheFirstChange) {
    EXPECT_EQ(MenuManager::GetCurrentMenuId(), kMenuNone);
    EXPECT_EQ(MenuManager::GetPreviousMenu(), nullptr);
    EXPECT_EQ(MenuManager::GetActiveMenu(), nullptr);
    EXPECT_FALSE(MenuManager::IsGameRunning()) << "no current screen to ask";
    EXPECT_EQ(MenuManager::GetMenu(kMenuUnused), nullptr);
    EXPECT_EQ(MenuManager::GetMenu(kMenuNone), nullptr);
    EXPECT_EQ(MenuManager::GetMenu(-1), nullptr);
    EXPECT_EQ(MenuManager::GetMenu(kWorld), &Screen(kWorld));

    MenuManager::SwitchTo(kWorld);
    EXPECT_EQ(MenuManager::GetCurrentMenuId(), kMenuNone) << "a request waits for the next frame";
    // The frame that carries out the switch answers -1 instead of a step count. The screen is
    // current from here on but becomes active only once it is started.
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(MenuManager::GetCurrentMenuId(), kWorld);
    EXPECT_EQ(MenuManager::GetPreviousMenu(), nullptr);
    EXPECT_EQ(MenuManager::GetActiveMenu(), nullptr) << "loaded, not started";
    Settle();
    EXPECT_EQ(MenuManager::GetActiveMenu(), &Screen(kWorld));
}

// The screens ask through the hooks in game/ui: a pop there is the stack's,
// and the previous screen after it is the popped one; after shutdown the
// hooks are gone.
TEST_F(ScreenStackTest, ScreensPopAndReadThePreviousScreenThroughTheirHooks) {
    BringUp({kMenu, kOptions});
    EXPECT_EQ(GetPreviousScreenId(), kMenu);
    // The stack grows from menu, options to menu, options, settings and shrinks again, so the
    // depth ends at 2 while the previous screen is the popped settings, not the menu beneath.
    PushScreen(kMenuSettings);
    Settle();
    EXPECT_EQ(MenuManager::GetCurrentMenuId(), kMenuSettings);
    PopScreen();
    Settle();
    EXPECT_EQ(MenuManager::GetCurrentMenuId(), kOptions);
    EXPECT_EQ(GetPreviousScreenId(), kMenuSettings);
    EXPECT_EQ(MenuManager::GetStackDepth(), 2);

    // ShutDown also clears the fixture's flag, so TearDown doesn't shut the manager down a second
    // time.
    ShutDown();
    EXPECT_EQ(GetPreviousScreenId(), kMenuNone);
    PopScreen();
}

TEST_F(ScreenStackTest, InitAndShutdownReachEveryScreenInIdOrder) {
    std::vector<std::string> inits, shutdowns;
    // Ids run from 0 to 23 with 18 left out, as that slot has no screen, which makes 23 names.
    for (MenuId id = 0; id < kMenuNone; ++id) {
        if (id == kMenuUnused) continue;
        inits.push_back(std::string(NameOf(id)) + " init");
        shutdowns.push_back(std::string(NameOf(id)) + " shutdown");
    }
    ShutDown();
    EXPECT_EQ(m_log, shutdowns);
    m_log.clear();
    StartUp();
    EXPECT_EQ(m_log, inits);
    EXPECT_NE(MenuManager::GetFrontEndBeatClock(), nullptr);
    EXPECT_TRUE(MenuManager::GetFrontEndBeatClock()->IsRunning());
    // An exact comparison works because 0.375 is 3/8, which a float holds without rounding; it
    // makes 160 beats a minute.
    EXPECT_EQ(MenuManager::GetFrontEndBeatClock()->GetSecondsPerBeat(), 0.375f);
}

// Shutting down with a level under a pushed screen ends both, top first,
// before the screens are shut down.
TEST_F(ScreenStackTest, ShutdownStopsEveryStackedScreen) {
    BringUp({kGame, kOptions});
    ShutDown();
    std::vector<std::string> stops(m_log.begin(), m_log.begin() + 4);
    std::vector<std::string> expected = {"options stop", "options unload", "game stop", "game unload"};
    EXPECT_EQ(stops, expected);
    EXPECT_EQ(m_log[4], "s0 shutdown");
    EXPECT_EQ(MenuManager::GetCurrentMenuId(), kMenuNone);
    EXPECT_EQ(MenuManager::GetStackDepth(), 0);
    EXPECT_EQ(MenuManager::GetFrontEndBeatClock(), nullptr);
}

TEST_F(ScreenStackTest, TheStackGrowsBySixteenThenDoubles) {
    // Pushes are totals, not additions: pushed and next carry on from row to row, so the last row
    // adds only the 17th push, which no longer fits the first 16 places and doubles the capacity
    // to 32.
    struct Row {
        int pushes;
        int capacity;
    } rows[] = {{0, 0}, {1, 16}, {16, 16}, {17, 32}};
    int pushed = 0;
    MenuId next = 0;
    for (const Row& row : rows) {
        for (; pushed < row.pushes; ++pushed, ++next) {
            if (next == kMenuUnused) ++next;
            MenuManager::Push(next);
            // Settled each time, since a second push in the same frame would replace the first and
            // the depth would fall behind.
            Settle();
        }
        EXPECT_EQ(MenuManager::GetStackDepth(), row.pushes);
        EXPECT_EQ(MenuManager::GetStackCapacity(), row.capacity) << row.pushes << " pushes";
    }
    EXPECT_EQ(MenuManager::GetCurrentMenuId(), 16);
}

TEST_F(ScreenStackTest, FocusLossesAreCountedAndOnlyTheFirstPausesTheGame) {
    enum Op { kLose, kGain, kEnterGame };
    // The rows are one continuous run. The losses of steps 1 and 3 are both cleared by the single
    // gain of step 4, so the loss of step 5 counts as a first one and pauses the game. The gain of
    // step 7 clears the focus flag but doesn't set the game running again.
    struct Step {
        Op op;
        bool focusLost;
        bool gameRunning;  // as the current screen answers
    } steps[] = {
        // Lost while a menu screen is current: nothing to pause.
        {kLose, true, false},
        {kEnterGame, true, true},
        // Not the first loss since the last gain.
        {kLose, true, true},
        {kGain, false, true},
        {kLose, true, false},
        {kLose, true, false},
        {kGain, false, false},
    };
    BringUp({kMenu});
    int index = 0;
    for (const Step& step : steps) {
        ++index;
        switch (step.op) {
            case kLose:
                MenuManager::OnFocusLost();
                break;
            case kGain:
                MenuManager::OnFocusGained();
                break;
            case kEnterGame:
                MenuManager::SwitchTo(kGame);
                Settle();
                break;
        }
        EXPECT_EQ(MenuManager::IsFocusLost(), step.focusLost) << "step " << index;
        EXPECT_EQ(MenuManager::IsGameRunning(), step.gameRunning) << "step " << index;
    }
}

namespace {
class CountingListener : public BeatListener {
public:
    void OnTick(uint32_t) override { ++ticks; }
    int ticks = 0;
};
}  // namespace

// The stack starts screens from its beat listener; a screen that adds its
// own listener to the same clock in Start hears the beats after that one.
TEST_F(ScreenStackTest, AScreenListensToTheFrontEndClockFromItsStart) {
    CountingListener screenListener;
    BeatClock* clock = MenuManager::GetFrontEndBeatClock();
    // Both lambdas hold references to locals of this test, so the world screen has to stop before
    // the test returns; the switch to the menu below sees to that.
    ScriptOf(kWorld).onStart = [&] { clock->AddBeatListener(&screenListener); };
    ScriptOf(kWorld).onStop = [&] { clock->RemoveBeatListener(&screenListener); };
    MenuManager::SwitchTo(kWorld);
    Settle();
    EXPECT_EQ(screenListener.ticks, 0) << "not told in the beat that started the screen";
    // A beat lasts 375 ms and a frame about 16.7 ms, so the loop ends within 23 frames and exactly
    // one beat passes.
    uint32_t beats = clock->GetTotalBeats();
    while (clock->GetTotalBeats() == beats) Frame();
    EXPECT_EQ(screenListener.ticks, 1);
    // Starting the menu takes another beat of the same clock, so the count would reach 2 if the
    // world screen's listener were still on it.
    MenuManager::SwitchTo(kMenu);
    Settle();
    EXPECT_EQ(screenListener.ticks, 1) << "removed when the screen stopped";
}

// A request carried out while an earlier change waits for its beat starts a
// change of its own: the new top is loaded, polled until loaded and started.
TEST_F(ScreenStackTest, ARequestDuringAChangeStartsOver) {
    struct Scenario {
        const char* label;
        std::vector<MenuId> stack;
        Request first;
        Request second;  // made once the first change only waits for its beat
        std::vector<std::string> calls;
    } scenarios[] = {
        {"a push while a push waits",
         {kMenu},
         {kPush, kWorld},
         {kPush, kOptions},
         {"menu covered", "world load", "world covered", "options load", "options start", "options update 0",
          "options postupdate 0"}},
        {"a push while a pop's resume waits",
         {kMenu, kWorld},
         {kPop, 0},
         {kPush, kOptions},
         {"world stop", "world unload", "menu covered", "options load", "options start", "options update 0",
          "options postupdate 0"}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.label);
        TearDown();
        SetUp();
        BringUp(scenario.stack);
        // IsLoaded answers false 40 times after the load and true on the 41st poll, so a start
        // that waited for it finds more than 40 polls counted.
        constexpr int kSlowLoad = 40;
        ScriptOf(kOptions).notLoadedPolls = kSlowLoad;
        ScriptOf(kOptions).onStart = [&] {
            EXPECT_GT(Screen(kOptions).polls, kSlowLoad) << "started before it was loaded";
        };
        Make(scenario.first);
        while (GetLoadingOverlay()->GetState() != kLoadingFinished) Frame();
        // Loading is finished, but the first change has not started or resumed its screen, as its
        // beat is still to come. That is why the first row lists no world start and the second
        // shows the menu covered without having been resumed.
        Make(scenario.second);
        Settle();
        EXPECT_EQ(m_log, scenario.calls);
        EXPECT_EQ(MenuManager::GetActiveMenu(), &Screen(kOptions));
    }
}

// Screens ask for changes through the hooks of game/ui, which the stack
// installs while it is set up.
TEST_F(ScreenStackTest, ScreensReachTheStackThroughTheSwitchHooks) {
    BringUp({kMenu});
    PushScreen(kOptions);
    Settle();
    EXPECT_EQ(MenuManager::GetStackDepth(), 2);
    // The active screen is asked for, not the current id, because an id changes as soon as the
    // request is carried out while the active screen also has to have been started.
    EXPECT_EQ(IdOf(MenuManager::GetActiveMenu()), kOptions);
    PopScreen();
    Settle();
    EXPECT_EQ(MenuManager::GetStackDepth(), 1);
    EXPECT_EQ(IdOf(MenuManager::GetActiveMenu()), kMenu);
    SwitchToScreen(kWorld);
    Settle();
    EXPECT_EQ(IdOf(MenuManager::GetActiveMenu()), kWorld);
}
