// The error popup and the autosave indicator on menus loaded through the
// resource manager, driven in fixed steps of 1/60 s: the notice stack, the
// pending question, the answers reaching the screen and the save game, the
// texts, the prompts, and menus built only once their files are in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/menu/MenuAnimation.h"
#include "engine/menu/TextWidget.h"
#include "engine/platform/ErrorBox.h"
#include "game/ui/AutosaveIndicator.h"
#include "game/ui/EmptyScreen.h"
#include "game/ui/ErrorPopup.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/engine/menu/MenuTestSupport.h"

namespace {

// Plays short scripts of raised notices and questions, button presses and fixed steps against the
// error popup, then compares its state, stack, text and prompts with expected values. The fixture
// lays small menu files in a data directory, and LoadPopupMenus builds the menus from them.
// UpdatePopups moves the popup and the autosave indicator on together, so no test depends on real
// time. A recording screen and recording save actions write to one shared log, which shows the
// order of the calls as well as the calls. The tests share the popup's state, so the fixture
// clears it and frees the menus before their directory goes.
constexpr float kStep = 1.0f / 60.0f;

// VisiblePrompts lists the visible names in this order, so the expected strings of the prompt test
// must keep to it: a button group first, then the input group.
const char* const kPrompts[] = {"buttonsDefault1",    "buttonsDefault2", "buttonsController1",
                                "buttonsController2", "inputGeneral",    "inputChoices"};

// An alpha animation of the root over frames 0 to length.
MenuAnimationDef RootAlpha(const char* name, float from, float to, int32_t length) {
    MenuAnimationDef animation;
    animation.name = name;
    animation.hasData = true;
    // The clip below refers to this list by index, so its curve 0 is the one line made here,
    // running over the same number of frames as the clip.
    animation.data.curves = {LineCurve(from, to, length)};
    AnimClipDef clip;
    clip.name = name;
    clip.type = 1;
    clip.curve = 0;
    clip.length = length;
    // At this rate one kStep is one frame, so step counts can be read as frames: S5 ends inside a
    // 12-frame intro, and S20 outlasts a 12-frame outro.
    clip.framesPerSecond = 60;
    animation.data.clips = {clip};
    animation.bindings = {{0, 0, 3}};
    return animation;
}

// The popup's widgets; "intro" and "outro" of 12 frames when withFades,
// and an "idle" loop of 30 frames either way.
MenuFileDef PopupMenuDef(bool withFades) {
    MenuFileDef def;
    // The root has to come first: the other widgets name their parent by index, and 0 is the
    // root's, while -1 gives the root no parent.
    def.widgets.push_back(WidgetOf(kWidgetGroup, "root", -1));
    def.widgets.push_back(WidgetOf(kWidgetText, "errorTextField", 0));
    for (const char* prompt : kPrompts) def.widgets.push_back(WidgetOf(kWidgetGroup, prompt, 0));
    // Alpha stays at 1 from end to end, so the idle loop changes nothing visible.
    def.animations.push_back(RootAlpha("idle", 1.0f, 1.0f, 30));
    // Leaving both clips out checks that the popup does not wait for an animation that its menu
    // lacks.
    if (withFades) {
        def.animations.push_back(RootAlpha("intro", 0.0f, 1.0f, 12));
        def.animations.push_back(RootAlpha("outro", 1.0f, 0.0f, 12));
    }
    return def;
}

// The indicator: "save" looping over 20 frames, or no animation.
MenuFileDef AutosaveMenuDef(bool withSave) {
    MenuFileDef def;
    def.widgets.push_back(WidgetOf(kWidgetGroup, "root", -1));
    // The 20 frames set how long a finishing indicator may take to hide; the loops that wait for
    // it allow 60 steps, three times as much.
    if (withSave) def.animations.push_back(RootAlpha("save", 0.25f, 1.0f, 20));
    return def;
}

// A function's static, so the lambdas of the save actions can reach it without capturing anything.
// It outlives each test and has to be cleared before a script whose log is compared.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Stands in for the screen that receives the answers. Each override adds the kind of answer and
// its number to the log, so "closed 2" can be told from "accepted 2".
class RecordingScreen : public EmptyScreen {
public:
    RecordingScreen() : EmptyScreen(kMenuMainMenu) {}
    void OnNoticeClosed(int id) override { Log().push_back("closed " + std::to_string(id)); }
    void OnQuestionAccepted(int id) override { Log().push_back("accepted " + std::to_string(id)); }
    void OnQuestionDeclined(int id) override { Log().push_back("declined " + std::to_string(id)); }
};
RecordingScreen g_screen;
// The popup is given this function rather than the screen itself; the scenario without a screen
// passes nullptr in its place.
MenuScreen* RecordingScreenSource() { return &g_screen; }

// The entries go by position: disable saving, delete and reset, create, release storage. Swapping
// two of them would still compile where their types match, but the log would then name the wrong
// action.
const ErrorPopup::SaveActions kRecordingSave = {
    [] { Log().push_back("disable saving"); },
    [] {
        // This action and the next report success, so the scenarios follow the path on which a
        // reset is followed by a create and then by the screen's answer.
        Log().push_back("delete and reset");
        return true;
    },
    [] {
        Log().push_back("create");
        return true;
    },
    [] { Log().push_back("release storage"); },
};

// The separator goes before every item but the first, so an empty log gives an empty string and
// two entries give "closed 3, closed 2".
std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

// The popup menus on a private data directory, the recording screen and
// save actions installed; everything is put back afterwards.
class PopupTest : public testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        ErrorPopup::Clear();
        ErrorPopup::SetAnswerScreenSource(RecordingScreenSource);
        ErrorPopup::SetSaveActions(kRecordingSave);
        // The prompts depend on the active device, so each test starts from the keyboard.
        SetKeyboardInputActive(true);
    }
    // Also runs after tests that never loaded a menu or have already freed theirs, so
    // FreePopupMenus must accept being called with nothing loaded.
    void TearDown() override {
        ErrorPopup::Clear();
        AutosaveIndicator::Finish();
        // Finish only lets the current loop play out, so steps are needed before the indicator is
        // hidden. The limit keeps a stuck indicator from hanging the run.
        for (int i = 0; i < 60 && AutosaveIndicator::GetState() != kAutosaveHidden; ++i) UpdatePopups(kStep);
        // The menus go before the data directory they were loaded from.
        FreePopupMenus();
        m_data.reset();
        ErrorPopup::SetAnswerScreenSource(nullptr);
        ErrorPopup::SetSaveActions(ErrorPopup::GetDefaultSaveActions());
        SetKeyboardInputActive(true);
    }

    // Only writes the files and sets up the directory; the caller decides when LoadPopupMenus
    // builds the menus, which lets a test raise something first.
    void StartData(bool withFades, bool withSave = true) {
        m_data = std::make_unique<MenuDataDir>(std::vector<std::pair<std::string, MenuFileDef>>{
            {"Menus/Error.qzmenu", PopupMenuDef(withFades)}, {"Menus/AutoSaveLoad.qzmenu", AutosaveMenuDef(withSave)}});
    }

    // A missing menu gives "(no menu)" and a field without text gives "", so a failure shows which
    // it was. The cast relies on PopupMenuDef making errorTextField a text widget.
    static std::string Text() {
        Menu* menu = ErrorPopup::GetMenu();
        if (menu == nullptr) return "(no menu)";
        auto* text = static_cast<TextWidget*>(menu->FindWidget("errorTextField"));
        return text->GetText() != nullptr ? text->GetText() : "";
    }
    // Lists the notices from the bottom up, so the last number is the one on screen: N2 then N3
    // gives "2 3", but N10 then N3 gives "3 10".
    static std::string Stack() {
        std::string out;
        for (int i = 0; i < ErrorPopup::GetNoticeCount(); ++i)
            out += (out.empty() ? "" : " ") + std::to_string(ErrorPopup::GetNotice(i));
        return out;
    }
    // Uses the menu without a null check, so it may be called only once the menus are loaded.
    static std::string VisiblePrompts() {
        std::string out;
        for (const char* prompt : kPrompts)
            if (!ErrorPopup::GetMenu()->FindWidget(prompt)->IsHidden())
                out += (out.empty() ? "" : " ") + std::string(prompt);
        return out;
    }

    // Runs the steps, separated by spaces: N<id> and Q<id> raise a notice or
    // a question, A and D press accept and back, S<n> runs n fixed steps and
    // W<state> steps until the popup is in that state (false when it never is).
    static bool Run(const std::string& steps) {
        std::istringstream in(steps);
        for (std::string step; in >> step;) {
            // A and D carry no number and get 0, which their branches do not use.
            int value = step.size() > 1 ? std::atoi(step.c_str() + 1) : 0;
            switch (step[0]) {
                case 'N':
                    ErrorPopup::ShowNotice(value);
                    break;
                case 'Q':
                    ErrorPopup::ShowQuestion(value);
                    break;
                case 'A':
                    ErrorPopup::Accept();
                    break;
                case 'D':
                    ErrorPopup::Decline();
                    break;
                case 'S':
                    for (int i = 0; i < value; ++i) UpdatePopups(kStep);
                    break;
                case 'W': {
                    // A popup already in the wanted state takes no step at all. Otherwise the wait
                    // ends after 600 steps, ten seconds of popup time, instead of looping for
                    // ever.
                    int count = 0;
                    while (ErrorPopup::GetState() != value && count++ < 600) UpdatePopups(kStep);
                    // The loop can also end at its limit, so the state is checked again before the
                    // script goes on.
                    if (ErrorPopup::GetState() != value) return false;
                    break;
                }
                // An unknown letter fails the script, so a mistyped step cannot pass unnoticed.
                default:
                    return false;
            }
        }
        return true;
    }

    // Holds the directory for as long as menus may load from it; the scenario loops replace it for
    // each case.
    std::unique_ptr<MenuDataDir> m_data;
};

// These two texts are shared by several scenarios or stand beside others in the table;
// TextsOfEveryNumber spells them out again on its own.
const std::string kStorageLost = "Storage device disconnected!\nYour progress can no longer\nbe saved.";
const std::string kController = "Controller disconnected.\nReconnect it or continue\nusing the keyboard.";

TEST_F(PopupTest, ScenariosOfNoticesAndQuestions) {
    struct Case {
        const char* name;
        bool withFades;
        bool withScreen;
        const char* steps;
        PopupState state;
        // Bottom to top, as Stack gives it.
        const char* stack;
        // The question still pending at the end, or 0 for none.
        int question;
        // The text field keeps its last text after the popup hides, so hidden cases expect the
        // text of whatever was shown last.
        std::string text;
        const char* log;
    };
    const std::string corrupt = "Save file is corrupt!\nWould you like to reset it\nand continue?";
    const std::string loadFailed = "Could not load your save file.\nDelete it and continue?";
    const std::string noStorage = "None of your progress will\nbe saved.  Continue?";
    // Traced, "N2 N3 Q3 Q4 W2 A W2 A W2" raises two notices and two questions. Q4 takes the place
    // of Q3, and notice 3, the newer, shows first. The first A closes 3, the second closes 2, and
    // only then does question 4 come up, unanswered: the stack is empty, the question is 4 and the
    // log reads "closed 3, closed 2". A replaced question is dropped without a declined entry.
    const Case cases[] = {
        {"a duplicate needs one acknowledgement", true, true, "N2 N2 W2 A W0", kPopupHidden, "", 0, "Save failed!",
         "closed 2"},
        {"under notice 10 a new notice slips below", true, true, "N10 W2 N3 S1", kPopupIdle, "3 10", 0, kController,
         ""},
        {"accepting notice 10 shows the one below with an intro", true, true, "N10 W2 N3 A W1", kPopupIntro, "3", 0,
         kStorageLost, "closed 10"},
        {"a new notice shows at once over another", true, true, "N2 W2 N3", kPopupIntro, "2 3", 0, kStorageLost, ""},
        {"the covered notice comes back", true, true, "N2 W2 N3 W2 A W2", kPopupIdle, "2", 0, "Save failed!",
         "closed 3"},
        {"back on a notice does nothing", true, true, "N2 W2 D S20", kPopupIdle, "2", 0, "Save failed!", ""},
        {"accept and back during the intro do nothing", true, true, "N2 S1 A D W2", kPopupIdle, "2", 0, "Save failed!",
         ""},
        {"accept during the outro does nothing", true, true, "N2 N9 W2 A S1 A W2", kPopupIdle, "2", 0, "Save failed!",
         "closed 9"},
        {"a question waits for the notices and the newer one wins", true, true, "N2 N3 Q3 Q4 W2 A W2 A W2", kPopupIdle,
         "", 4, loadFailed, "closed 3, closed 2"},
        {"accepting question 4 deletes and creates the save", true, true, "N2 Q4 W2 A W2 A W0", kPopupHidden, "", 0,
         loadFailed, "closed 2, delete and reset, create, accepted 4"},
        {"accepting question 1 disables saving", true, true, "Q1 W2 A W0", kPopupHidden, "", 0, noStorage,
         "disable saving, accepted 1"},
        {"accepting question 2 disables saving", true, true, "Q2 W2 A W0", kPopupHidden, "", 0,
         "Failed to create save file.\nConitinue without saving\nany of your progress?", "disable saving, accepted 2"},
        {"accepting question 3 resets the save", true, true, "Q3 W2 A W0", kPopupHidden, "", 0, corrupt,
         "delete and reset, create, accepted 3"},
        {"declining question 3 gives up the storage device", true, true, "Q3 W2 D W0", kPopupHidden, "", 0, corrupt,
         "release storage, declined 3"},
        {"declining question 1 gives up the storage device", true, true, "Q1 W2 D W0", kPopupHidden, "", 0, noStorage,
         "release storage, declined 1"},
        {"question 6 has no save action", true, true, "Q6 W2 A W0", kPopupHidden, "", 0,
         "Save file already exists.\nOverwrite it?", "accepted 6"},
        {"question 7 has no save action", true, true, "Q7 W2 D W0", kPopupHidden, "", 0,
         "You need to be playing online\nfor that.  Switch to online mode?", "declined 7"},
        {"a notice covers a question, which comes back", true, true, "Q1 W2 N2 W2 A W2", kPopupIdle, "", 1, noStorage,
         "closed 2"},
        {"a question replaces the one on screen", true, true, "Q1 W2 Q3 W2 A W0", kPopupHidden, "", 0, corrupt,
         "delete and reset, create, accepted 3"},
        {"without a screen the action still runs", true, false, "Q2 W2 A W0 N3 W2 A W0", kPopupHidden, "", 0,
         kStorageLost, "disable saving"},
        {"without fades the intro passes at the next step", false, true, "N2 S1", kPopupIdle, "2", 0, "Save failed!",
         ""},
        {"without fades the outro passes at the next step", false, true, "N2 S1 A S1", kPopupHidden, "", 0,
         "Save failed!", "closed 2"},
        {"with fades the intro takes its frames", true, true, "N2 S5", kPopupIntro, "2", 0, "Save failed!", ""},
    };
    for (const Case& c : cases) {
        StartData(c.withFades);
        LoadPopupMenus();
        // Cleared after loading, so the log and the popup hold only what the case's own script
        // causes.
        Log().clear();
        ErrorPopup::Clear();
        // With no screen the answers have nowhere to go, but the save action must still run: Q2
        // accepted logs "disable saving" and no "accepted 2".
        ErrorPopup::SetAnswerScreenSource(c.withScreen ? RecordingScreenSource : nullptr);
        EXPECT_TRUE(Run(c.steps)) << c.name;
        EXPECT_EQ(ErrorPopup::GetState(), c.state) << c.name;
        EXPECT_EQ(Stack(), c.stack) << c.name;
        EXPECT_EQ(ErrorPopup::GetQuestion(), c.question) << c.name;
        EXPECT_EQ(Text(), c.text) << c.name;
        EXPECT_EQ(Joined(Log()), c.log) << c.name;
        // Input is held during the intro as well as when idle, and let go once the popup is
        // hidden.
        EXPECT_EQ(ErrorPopup::IsBlockingInput(), c.state != kPopupHidden) << c.name;
        // Freed here because the next case may need a menu with or without fades, and the new one
        // must be built from its own files.
        FreePopupMenus();
        m_data.reset();
    }
}

TEST_F(PopupTest, TextsOfEveryNumber) {
    // Besides numbers past either end, 5 and 11 are gaps inside the range; all of them must give
    // "invalid" rather than a null pointer or a neighbour's text.
    const std::pair<int, const char*> notices[] = {
        {0, "invalid"},
        {1, "You've logged out, so we've\nsent you back to the title menu."},
        {2, "Save failed!"},
        {3, "Storage device disconnected!\nYour progress can no longer\nbe saved."},
        {4, "Could not retrieve scores.\nCheck network connection\nand try again."},
        {6,
         "Network connection lost!\nLeaderboards will not be\navailable until you reconnect\nfrom the leaderboards "
         "menu."},
        {7, "This feature is only available\nwhen playing online."},
        {8, "Online service is disabled due\nto parental control restrictions.\n"},
        {9, "Graphics changes will not take\neffect until you restart."},
        {10, "Controller disconnected.\nReconnect it or continue\nusing the keyboard."},
        {12, "Could not create save file.\nQuit the game to free enough\nspace and try again."},
        {5, "invalid"},
        {11, "invalid"},
        {13, "invalid"},
        {-1, "invalid"},
    };
    for (const auto& notice : notices) EXPECT_STREQ(ErrorPopup::GetNoticeText(notice.first), notice.second);
    // Here too 5 is a gap between valid numbers, and 0, 8 and -3 lie outside them.
    const std::pair<int, const char*> questions[] = {
        {0, "invalid"},
        {1, "None of your progress will\nbe saved.  Continue?"},
        {2, "Failed to create save file.\nConitinue without saving\nany of your progress?"},
        {3, "Save file is corrupt!\nWould you like to reset it\nand continue?"},
        {4, "Could not load your save file.\nDelete it and continue?"},
        {6, "Save file already exists.\nOverwrite it?"},
        {7, "You need to be playing online\nfor that.  Switch to online mode?"},
        {5, "invalid"},
        {8, "invalid"},
        {-3, "invalid"},
    };
    for (const auto& question : questions) EXPECT_STREQ(ErrorPopup::GetQuestionText(question.first), question.second);
}

TEST_F(PopupTest, ButtonPromptsFollowTheDeviceAndWhatIsShown) {
    // The script runs under the first device and the prompts are read under the second. Where the
    // two differ, a case shows that a refresh swaps the group: Q1 raised with the keyboard goes
    // from buttonsDefault2 to buttonsController2, while inputChoices stays.
    struct Case {
        const char* steps;
        bool keyboardFirst;
        bool keyboardAfter;
        const char* visible;
    };
    const Case cases[] = {
        {"N2", true, true, "buttonsDefault1 inputGeneral"},
        {"N2", false, false, "buttonsController1 inputGeneral"},
        {"N2 W2", true, false, "buttonsController1 inputGeneral"},
        {"N2 W2", false, true, "buttonsDefault1 inputGeneral"},
        {"Q1", true, true, "buttonsDefault2 inputChoices"},
        {"Q1", false, false, "buttonsController2 inputChoices"},
        {"Q1 W2", true, false, "buttonsController2 inputChoices"},
        {"Q1 W2", false, true, "buttonsDefault2 inputChoices"},
        // The question behind a notice: the notice's prompts.
        {"Q1 W2 N3 W2", true, false, "buttonsController1 inputGeneral"},
    };
    StartData(true);
    LoadPopupMenus();
    for (const Case& c : cases) {
        // The menus stay loaded for all cases, so this is what removes the previous case's notice
        // or question.
        ErrorPopup::Clear();
        SetKeyboardInputActive(c.keyboardFirst);
        ASSERT_TRUE(Run(c.steps)) << c.steps;
        SetKeyboardInputActive(c.keyboardAfter);
        // Changing the device is followed by an explicit refresh, with no step in between that
        // could update the prompts instead.
        ErrorPopup::RefreshButtonPrompts();
        EXPECT_EQ(VisiblePrompts(), c.visible) << c.steps << " keyboard " << c.keyboardFirst << c.keyboardAfter;
    }
    // Set directly, as the Part's table gives them.
    const std::pair<bool, const char*> direct[] = {{true, "buttonsDefault2 inputChoices"},
                                                   {false, "buttonsDefault1 inputGeneral"}};
    // The last case may leave another device active, and both direct expectations are for the
    // keyboard's groups.
    SetKeyboardInputActive(true);
    for (const auto& d : direct) {
        ErrorPopup::ShowButtonPrompts(d.first);
        EXPECT_EQ(VisiblePrompts(), d.second);
    }
}

// No menu is loaded and nothing is raised, so the popup itself is hidden and only the error box
// can make the answer change.
TEST_F(PopupTest, AnEngineErrorBoxHoldsTheInput) {
    EXPECT_FALSE(ErrorPopup::IsBlockingInput());
    ErrorBox* box = ErrorBox::CreateWithText("disk on fire");
    EXPECT_TRUE(ErrorPopup::IsBlockingInput());
    // Taking the box away must release the input again; left in place it would also hold it in
    // later tests.
    ErrorBox::Remove(box);
    EXPECT_FALSE(ErrorPopup::IsBlockingInput());
}

// Nothing raised before the menus exist waits for a file: it shows, prompts
// and intro included, once the menu is built.
TEST_F(PopupTest, RaisedBeforeTheMenuShowsOnceBuilt) {
    StartData(true);
    // The question is raised first, yet the notice must show before it, as it does when the menus
    // are loaded.
    ErrorPopup::ShowQuestion(3);
    ErrorPopup::ShowNotice(2);
    UpdatePopups(kStep);
    EXPECT_EQ(ErrorPopup::GetMenu(), nullptr);
    // With no menu the intro lasts beyond the step. A loaded menu that merely lacks an intro clip
    // goes to idle at its next step instead.
    EXPECT_EQ(ErrorPopup::GetState(), kPopupIntro);
    // Accept does nothing before the popup is idle.
    ErrorPopup::Accept();
    // The notice is still on the stack, so an accept that came too early has not closed it unseen.
    EXPECT_EQ(Stack(), "2");

    LoadPopupMenus();
    ASSERT_NE(ErrorPopup::GetMenu(), nullptr);
    EXPECT_EQ(Text(), "Save failed!");
    EXPECT_EQ(VisiblePrompts(), "buttonsDefault1 inputGeneral");
    // Building the menu must start the clip for the state the popup is already in, not just fill
    // in the text.
    EXPECT_TRUE(ErrorPopup::GetMenu()->IsAnimationPlaying("intro"));
    // The first A closes the notice and brings up the question that waited behind it; the second
    // accepts the question.
    EXPECT_TRUE(Run("W2 A W2 A W0"));
    EXPECT_EQ(Joined(Log()), "closed 2, delete and reset, create, accepted 3");
}

// Freed menus are built again from fresh requests; what was raised in
// between shows on them, and a write under way plays its loop.
TEST_F(PopupTest, MenusBuiltAgainShowWhatWasRaisedMeanwhile) {
    StartData(true);
    LoadPopupMenus();
    ASSERT_NE(ErrorPopup::GetMenu(), nullptr);
    FreePopupMenus();
    EXPECT_EQ(ErrorPopup::GetMenu(), nullptr);

    ErrorPopup::ShowNotice(9);
    AutosaveIndicator::Show();
    // With the menus freed, a step must still be harmless to both the popup and the indicator.
    UpdatePopups(kStep);
    EXPECT_EQ(AutosaveIndicator::GetState(), kAutosaveShowing);
    LoadPopupMenus();
    EXPECT_EQ(Text(), "Graphics changes will not take\neffect until you restart.");
    EXPECT_TRUE(Run("W2 A W0"));
    EXPECT_EQ(Joined(Log()), "closed 9");
    AutosaveIndicator::Finish();
    // Without a save animation Finish would hide the indicator at once, so this state shows that
    // the rebuilt menu is playing its loop. TearDown plays it out.
    EXPECT_EQ(AutosaveIndicator::GetState(), kAutosaveFinishing);
}

TEST(PopupFiles, AMissingMenuFileFollowsTheResourceManagersRule) {
    ExpectFatalRun(
        [] {
            // Only the indicator's file is written, so loading must stop at the popup's file, and
            // the expected message names it.
            MenuDataDir data({{"Menus/AutoSaveLoad.qzmenu", AutosaveMenuDef(true)}});
            LoadPopupMenus();
        },
        "resource: failed to load required file Menus/Error.qzmenu");
}

TEST_F(PopupTest, AutosaveIndicatorStates) {
    struct Case {
        const char* name;
        bool withSave;
        const char* steps;  // S show, F finish, U one fixed step, L until the loop ends
        AutosaveState state;
    };
    // Each script starts from a hidden indicator. The long one steps past the 20 frames of the
    // clip to show that it repeats until Finish. With "S U F S L" the second show is dropped: it
    // neither restarts the loop nor keeps the indicator up once the loop has ended.
    const Case cases[] = {
        {"finish before show does nothing", true, "F", kAutosaveHidden},
        {"show loops", true, "S U U U U U U U U U U U U U U U U U U U U U U U U U U", kAutosaveShowing},
        {"finish lets the loop play out", true, "S U F", kAutosaveFinishing},
        {"hidden after the last loop", true, "S U F L", kAutosaveHidden},
        {"a second show while finishing is ignored", true, "S U F S", kAutosaveFinishing},
        {"and the indicator still hides after that loop", true, "S U F S L", kAutosaveHidden},
        {"a show after hiding shows again", true, "S U F L S", kAutosaveShowing},
        {"without save, finish hides at once", false, "S U F", kAutosaveHidden},
    };
    for (const Case& c : cases) {
        StartData(true, c.withSave);
        LoadPopupMenus();
        std::istringstream in(c.steps);
        for (std::string step; in >> step;) {
            if (step == "S") AutosaveIndicator::Show();
            if (step == "F") AutosaveIndicator::Finish();
            if (step == "U") UpdatePopups(kStep);
            // Gives up after 60 steps; an indicator that never hides then fails the state
            // comparison below.
            if (step == "L")
                for (int i = 0; i < 60 && AutosaveIndicator::GetState() != kAutosaveHidden; ++i) UpdatePopups(kStep);
        }
        EXPECT_EQ(AutosaveIndicator::GetState(), c.state) << c.name;
        // Finishing does not count as shown, even though the last loop is still playing.
        EXPECT_EQ(AutosaveIndicator::IsShown(), c.state == kAutosaveShowing) << c.name;
        // Some cases end while the loop is still running, so it is brought to its end before the
        // menu goes, and the next case starts hidden.
        AutosaveIndicator::Finish();
        UpdatePopups(kStep);
        for (int i = 0; i < 60 && AutosaveIndicator::GetState() != kAutosaveHidden; ++i) UpdatePopups(kStep);
        FreePopupMenus();
        m_data.reset();
    }
}

}  // namespace
