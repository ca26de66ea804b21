// The statistics screen on its demo file (images made groups) with fonts
// that have sizes and no pages, so that no renderer is needed: the page it
// puts in the scroll box, scrolling while a direction is held, the arrows,
// the extra characters of a mounted "dlc1", and closing on any menu event.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/FontFileWriter.h"
#include "authoring/PackageTocWriter.h"
#include "engine/anim/AnimResource.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/Widget.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourcePackage.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"
#include "game/levels/GameFonts.h"
#include "game/save/SaveGame.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/ScrollBox.h"
#include "game/ui/StatsScreen.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/CharacterResource.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tests/game/sound/SoundManagerFixture.h"
#include "tools/mkdata/DemoStatsMenu.h"

namespace {

// Drives the real statistics screen without a renderer: the fixture writes a menu, two fonts and a
// small package to a temporary folder, loads the screen and then steps it by hand at 60 updates a
// second. Start builds the page from the save and fills the scroll box, key events set a scroll
// speed, and Update moves the box while the screen is idle. The screen goes from intro to idle to
// outro, and asks for the next screen through a switcher that here just records the id. Save data
// and mounted packages must therefore be in place before Start.
constexpr float kStep = 1.0f / 60.0f;
constexpr float kLineHeight = 30.0f;
// Height of the scroll box in the demo menu, used to work out how far the page can scroll.
constexpr float kBoxHeight = 480.0f;

// Global because the switcher lambda captures nothing. SetUp empties it, since it keeps its
// contents from one test to the next.
std::vector<std::string> g_switches;

// Works on its own copy of the definition. Only the type of an image changes, so names stay and
// FindWidget still finds the arrows, while no material has to be loaded.
MenuFileDef WithoutImages(MenuFileDef def) {
    def.materials.clear();
    for (MenuWidgetDef& widget : def.widgets)
        if (widget.type == kWidgetImage) widget.type = kWidgetGroup;
    return def;
}

// One 24-pixel size of the given line height, no pages.
std::string PagelessFont(const char* name, float lineHeight) {
    FontFileDef def;
    def.name = name;
    FontSizeDef size;
    size.pixelSize = 24;
    size.lineHeight = lineHeight;
    def.sizes.push_back(size);
    std::string bytes;
    std::string error;
    // EXPECT and not ASSERT, because a function that returns a value cannot use gtest's fatal
    // checks. On failure the caller gets whatever bytes there are.
    EXPECT_TRUE(BuildFontFile(def, &bytes, &error)) << error;
    return bytes;
}

InputEvent Key(uint32_t key, bool down = true) {
    InputEvent event = {};
    event.type = down ? kInputKeyDown : kInputKeyUp;
    event.key = key;
    return event;
}

class StatsScreenTest : public SoundManagerTest {
protected:
    void SetUp() override {
        // The files are written before the base class is set up and before anything is loaded. The
        // two fonts differ in line height, 20 and 30, so a page laid out with the wrong font would
        // show in the row positions.
        m_temp.WriteFile("data/Menus/Stats.qzmenu", MenuBytes(WithoutImages(DemoStatsMenu())));
        m_temp.WriteFile("data/Fonts/populaire.qzfnt", PagelessFont("populaire", 20));
        m_temp.WriteFile("data/Fonts/hitchcock.qzfnt", PagelessFont("hitchcock", kLineHeight));
        // Gives the package some content before its table is written. It is only prepared here;
        // the test that needs it mounts it, so the others see the page without the extra
        // characters.
        m_temp.WriteFile("data/dlc1/readme.txt", "extra");
        std::string error;
        ASSERT_TRUE(WritePackageToc(m_temp.Join("data/dlc1"), &error)) << error;
        SoundManagerTest::SetUp();
        AnimResource::RegisterType();
        FontResource::RegisterType();
        InitMenuSystem();
        // The custom widgets must be known before the screen loads, because the menu file refers
        // to them by name and the screen needs a real ScrollBox to fill.
        RegisterCustomWidget("ScrollBox", CreateScrollBox);
        RegisterCustomWidget("ProceduralImage", CreateProceduralImage);
        InitGameFonts();
        ResetSaveGameData(*SaveGame::GetData());
        // Fourteen reaches past the eight fixed characters to C13, whose row tells whether the
        // extra content is on.
        MakeCharacters(14);
        SetKeyboardInputActive(true);
        g_switches.clear();
        SetScreenSwitcher([](MenuId id) { g_switches.push_back(std::to_string(id)); });
        m_screen.Load();
        // The tests call Start straight away, so the menu and the fonts must have finished loading
        // by then.
        PumpLoads();
    }
    void TearDown() override {
        // Takes things down roughly in the reverse order of SetUp: the screen lets go of its menu
        // before the fonts and the menu system go, and the resource types are unregistered after
        // their users.
        m_screen.Stop();
        m_screen.Unload();
        SetScreenSwitcher(nullptr);
        DestroyCharacterList();
        ResetSaveGameData(*SaveGame::GetData());
        PumpLoads();
        ShutdownGameFonts();
        ShutdownMenuSystem();
        FontResource::UnregisterType();
        AnimResource::UnregisterType();
        SoundManagerTest::TearDown();
    }
    void MakeCharacters(int count) {
        std::vector<int32_t> costumes(count, 1);
        CreateCharacterList(costumes.data(), count);
        for (int i = 0; i < count; ++i) snprintf(GetCharacterList()->records[i].name, kCharacterTextSize, "C%d", i);
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) m_screen.Update(kStep);
    }
    void StartIdle() {
        m_screen.Start();
        // Gives the intro at most 120 steps, two seconds, so a screen that never becomes idle
        // fails the check below instead of hanging. That ASSERT leaves only this helper, not the
        // test that called it.
        for (int i = 0; i < 120 && m_screen.GetState() != kStatsIdle; ++i) m_screen.Update(kStep);
        ASSERT_EQ(m_screen.GetState(), kStatsIdle);
    }
    bool Visible(const char* name) { return !m_screen.GetMenu()->FindWidget(name)->IsHidden(); }
    ScrollBox& Box() { return *m_screen.GetBox(); }

    StatsScreen m_screen;
};

TEST_F(StatsScreenTest, ThePageFillsTheScrollBoxInTwoColumns) {
    // Set before Start, because the page and the favourite are worked out from the save at that
    // point.
    SaveGame::GetCharacterRecord(1)->playSeconds = 10.0f;
    m_screen.Start();
    ASSERT_NE(m_screen.GetBox(), nullptr);
    ScrollBox& box = Box();
    EXPECT_EQ(box.font, GetHitchcockFont());
    EXPECT_EQ(m_screen.GetFavourite(), 1);
    ASSERT_GT(box.lines.Num(), 2);
    ASSERT_EQ(box.lines.Num() % 2, 0);
    const ScrollBoxLine& label = box.lines[0];
    const ScrollBoxLine& value = box.lines[1];
    EXPECT_STREQ(label.text, "Levels Completed - Easy");
    EXPECT_STREQ(value.text, "0/100");
    EXPECT_EQ(label.x, 0.0f);
    // The value is right-aligned, so its x is the right edge of the box and the text grows to the
    // left from there.
    EXPECT_EQ(value.x, box.size[0]);
    EXPECT_EQ(label.align, kTextAlignLeft);
    EXPECT_EQ(value.align, kTextAlignRight);
    for (const ScrollBoxLine& line : box.lines) {
        EXPECT_EQ(line.color, 0xFFFFFFFFu);
        EXPECT_EQ(line.lineFont, GetHitchcockFont());
        EXPECT_EQ(line.size, 24.0f);
    }
    EXPECT_EQ(box.lines[2].y, kLineHeight);
    const ScrollBoxLine& last = box.lines[box.lines.Num() - 2];
    EXPECT_STREQ(last.text, "Things Kicked");
    // The page ends one line below the last row. Here it has 53 rows and 6 blank lines, so 59 * 30
    // = 1770, less the 480 of the box, leaves 1290 to scroll.
    EXPECT_EQ(box.GetMaxScroll(), last.y + kLineHeight - kBoxHeight);
    // The package's characters are on the page only while it is mounted.
    bool extra = false;
    for (const ScrollBoxLine& line : box.lines) extra = extra || std::string(line.text) == "C13 Playtime";
    EXPECT_FALSE(extra);
    m_screen.Stop();

    // Mounted between Stop and Start without loading the screen again: starting must look for the
    // package anew. The flag is still false from the check above, so it can be used again.
    ASSERT_NE(ResourceManager::AddPackage("dlc1")->root, nullptr);
    m_screen.Start();
    for (const ScrollBoxLine& line : Box().lines) extra = extra || std::string(line.text) == "C13 Playtime";
    EXPECT_TRUE(extra);
}

// Four line heights a second while held, only while idle; releasing the
// other direction keeps it going; the arrows hide at the ends.
TEST_F(StatsScreenTest, HoldingADirectionScrollsUntilTheEnd) {
    m_screen.Start();
    EXPECT_FALSE(Visible("arrowUp"));
    EXPECT_TRUE(Visible("arrowDown"));
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyDown)));
    // The speed is set at once, even during the intro, but it is not applied until the screen is
    // idle. A key held through the intro thus starts to scroll without a second press.
    EXPECT_EQ(m_screen.GetScrollSpeed(), 4 * kLineHeight);
    Steps(3);
    ASSERT_EQ(m_screen.GetState(), kStatsIntro);
    EXPECT_EQ(Box().GetScroll(), 0.0f) << "the intro does not scroll";
    for (int i = 0; i < 120 && m_screen.GetState() != kStatsIdle; ++i) m_screen.Update(kStep);
    ASSERT_EQ(m_screen.GetState(), kStatsIdle);

    // The step that reaches idle may already have scrolled, so the distance is measured from here.
    // Sixty steps at 120 units a second move 2 each, 120 in all, with a small tolerance for
    // rounding.
    const float before = Box().GetScroll();
    Steps(60);
    EXPECT_NEAR(Box().GetScroll() - before, 4 * kLineHeight, 0.01f);
    EXPECT_TRUE(Visible("arrowUp"));
    // Only the release of the key that set the direction may stop the scrolling, so letting go of
    // Up leaves the speed at 120.
    m_screen.OnButtonUp(Key(kMenuKeyUp, false));
    EXPECT_EQ(m_screen.GetScrollSpeed(), 4 * kLineHeight);
    // Capped at a minute of steps; the 1290 units of this page take under 11 seconds.
    for (int i = 0; i < 60 * 60 && !Box().IsAtBottom(); ++i) m_screen.Update(kStep);
    ASSERT_TRUE(Box().IsAtBottom());
    // The key is still held, so these steps push against the end. The position must equal the
    // maximum exactly, without overshoot.
    Steps(30);
    EXPECT_EQ(Box().GetScroll(), Box().GetMaxScroll());
    EXPECT_FALSE(Visible("arrowDown"));
    EXPECT_TRUE(Visible("arrowUp"));
    EXPECT_TRUE(m_screen.OnButtonUp(Key(kMenuKeyDown, false)));
    EXPECT_EQ(m_screen.GetScrollSpeed(), 0.0f);

    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyUp)));
    EXPECT_EQ(m_screen.GetScrollSpeed(), -4 * kLineHeight);
    Steps(30);
    // Thirty steps are half a second, so 60 units back from the bottom, which is two line heights.
    EXPECT_NEAR(Box().GetMaxScroll() - Box().GetScroll(), 2 * kLineHeight, 0.01f);
    EXPECT_TRUE(Visible("arrowDown"));
    EXPECT_TRUE(m_screen.OnButtonUp(Key(kMenuKeyUp, false)));
    EXPECT_EQ(m_screen.GetScrollSpeed(), 0.0f);
}

TEST_F(StatsScreenTest, AnyMenuEventClosesThePageForTheMainMenu) {
    StartIdle();
    // Escape reaches the menu, whose back event closes the page.
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyEscape)));
    EXPECT_EQ(m_screen.GetState(), kStatsOutro);
    // The switch waits for the outro to end; asking for it at once would cut the animation off.
    EXPECT_TRUE(g_switches.empty());
    for (int i = 0; i < 120 && g_switches.empty(); ++i) m_screen.Update(kStep);
    EXPECT_EQ(g_switches, std::vector<std::string>{"3"});

    // The screen can be started again after it has closed, without another Load. This time the
    // event goes straight to OnEvent with no key involved, so the closing does not depend on
    // Escape.
    m_screen.Stop();
    StartIdle();
    m_screen.OnEvent(42, nullptr);
    EXPECT_EQ(m_screen.GetState(), kStatsOutro);
}

}  // namespace
