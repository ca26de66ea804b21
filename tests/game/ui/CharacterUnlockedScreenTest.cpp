// The character unlocked screen on its demo menu (images made groups, so
// that it needs no renderer) over the level table, driven in fixed steps of
// 1/60 s: whose card it shows, the unlock it leaves to the level completion,
// the intro's sound, what leaves the idle state, and the loop cue playing on
// into the results screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimResource.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/Widget.h"
#include "game/levels/CurrentWorld.h"
#include "game/save/Achievements.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameStorage.h"
#include "game/sound/SoundCue.h"
#include "game/sound/SoundGroup.h"
#include "game/sound/SoundId.h"
#include "game/ui/CharacterUnlockedScreen.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tests/game/sound/SoundManagerFixture.h"
#include "tools/mkdata/DemoCharacterUnlockedMenu.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kLoop = 167;
constexpr uint32_t kKeySpace = 32;
const char* const kPrefixes[] = {"nsr", "dpl", "gtf", "retroMG", "hx", "clg"};
const char* const kSuffixes[] = {"Background", "Shadow", "Icon", "Name"};

int g_introSounds = 0;
std::vector<MenuId> g_switches;
std::vector<int> g_achievements;

MenuFileDef WithoutImages(MenuFileDef def) {
    def.materials.clear();
    for (MenuWidgetDef& widget : def.widgets)
        if (widget.type == kWidgetImage) widget.type = kWidgetGroup;
    return def;
}

InputEvent Key(uint32_t key) {
    InputEvent event = {};
    event.type = kInputKeyDown;
    event.key = key;
    return event;
}

class CharacterUnlockedScreenTest : public SoundManagerTest {
protected:
    AudioProjectDef Project() const override {
        AudioProjectDef project = ManagerProject();
        project.events.push_back({SoundIdToEvent(kCharacterUnlockedSound), "unlocked", -1, 200, 4, 1});
        project.events.push_back({SoundIdToEvent(kLoop), "loop", -1, 500, 1, 2});
        return project;
    }

    void SetUp() override {
        m_temp.WriteFile("data/Menus/CharacterUnlocked.qzmenu", MenuBytes(WithoutImages(DemoCharacterUnlockedMenu())));
        SoundManagerTest::SetUp();
        AnimResource::RegisterType();
        InitMenuSystem();
        SetKeyboardInputActive(true);
        ResetSaveGameDefaults();
        // The save counts characters only within the list.
        const int32_t costumes[8] = {1, 1, 1, 1, 1, 1, 1, 1};
        CreateCharacterList(costumes, 8);
        OpenWorldRegistry();
        SetCurrentWorldIndex(0);
        SetCurrentLevelIndex(15);
        g_introSounds = 0;
        g_switches.clear();
        g_achievements.clear();
        SetScreenSwitcher([](MenuId id) { g_switches.push_back(id); });
        SetAchievementObserver([](int number) { g_achievements.push_back(number); });
        SoundManager::SetPlayObserver([](const SoundPlayRequest& request) {
            if (request.eventIndex == SoundIdToEvent(kCharacterUnlockedSound)) ++g_introSounds;
        });
        m_screen.Load();
        PumpLoads();
    }
    void TearDown() override {
        m_screen.Stop();
        m_screen.Unload();
        StopMenuLoopSound();
        UnloadSoundGroup27();
        SoundManager::SetPlayObserver(nullptr);
        SetAchievementObserver(nullptr);
        SetScreenSwitcher(nullptr);
        SetCurrentWorldIndex(-1);
        CloseWorldRegistry();
        DestroyCharacterList();
        PumpLoads();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        SoundManagerTest::TearDown();
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) m_screen.Update(kStep);
    }
    void StartIdle() {
        m_screen.Start();
        for (int i = 0; i < 200 && m_screen.GetState() != kCharacterUnlockedIdle; ++i) m_screen.Update(kStep);
        ASSERT_EQ(m_screen.GetState(), kCharacterUnlockedIdle);
    }
    bool Visible(const std::string& name) { return !m_screen.GetMenu()->FindWidget(name.c_str())->IsHidden(); }

    CharacterUnlockedScreen m_screen;
};

}  // namespace

// Each level that unlocks a character shows that character's four elements
// and no other's; a level that unlocks nobody shows none.
TEST_F(CharacterUnlockedScreenTest, ShowsTheCardOfTheUnlockedCharacterOnly) {
    const struct {
        int world;
        int level;
        const char* shown;  // null: none
    } cases[] = {
        {0, 15, "nsr"}, {1, 5, "dpl"}, {2, 14, "gtf"}, {3, 6, "hx"}, {4, 9, "clg"}, {0, 3, nullptr}, {5, 15, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("world " + std::to_string(c.world) + " level " + std::to_string(c.level));
        SetCurrentWorldIndex(c.world);
        SetCurrentLevelIndex(c.level);
        m_screen.Start();
        for (const char* prefix : kPrefixes)
            for (const char* suffix : kSuffixes)
                EXPECT_EQ(Visible(std::string(prefix) + suffix), c.shown != nullptr && std::string(c.shown) == prefix)
                    << prefix << suffix;
        EXPECT_EQ(m_screen.GetState(), kCharacterUnlockedIntro);
        m_screen.Stop();
    }
    EXPECT_STREQ(GetUnlockedCharacterPrefix(5), "retroMG");
    EXPECT_EQ(GetUnlockedCharacterPrefix(1), nullptr);
}

// The rule the level completion asks, and the unlock at Start: a character
// the completion unlocked is not unlocked again; one still locked is.
TEST_F(CharacterUnlockedScreenTest, StartUnlocksOnlyWhatIsStillPending) {
    EXPECT_TRUE(CharacterUnlockedScreen::IsUnlockPending());
    SetCurrentLevelIndex(3);
    EXPECT_FALSE(CharacterUnlockedScreen::IsUnlockPending());
    SetCurrentWorldIndex(-1);
    EXPECT_FALSE(CharacterUnlockedScreen::IsUnlockPending());
    SetCurrentWorldIndex(0);
    SetCurrentLevelIndex(15);

    m_screen.Start();
    EXPECT_TRUE(SaveGame::IsCharacterUnlocked(2));
    EXPECT_FALSE(CharacterUnlockedScreen::IsUnlockPending());
    EXPECT_EQ(g_achievements.size(), 1u);
    m_screen.Stop();

    g_achievements.clear();
    m_screen.Start();
    EXPECT_TRUE(g_achievements.empty()) << "unlocked again";
    EXPECT_TRUE(SaveGame::IsCharacterUnlocked(2));
}

// Sound 201 plays once, when the intro passes frame 44, however long the
// intro stays past it; the intro ends in the looped idle.
TEST_F(CharacterUnlockedScreenTest, TheIntroSoundPlaysOncePastItsFrame) {
    m_screen.Start();
    int updates = 0;
    while (updates < 200 && g_introSounds == 0) {
        m_screen.Update(kStep);
        ++updates;
    }
    EXPECT_GE(updates, 44);
    EXPECT_LE(updates, 46);
    EXPECT_TRUE(m_screen.IsIntroSoundPlayed());
    for (int i = 0; i < 200 && m_screen.GetState() != kCharacterUnlockedIdle; ++i) m_screen.Update(kStep);
    EXPECT_EQ(m_screen.GetState(), kCharacterUnlockedIdle);
    EXPECT_TRUE(m_screen.GetMenu()->IsAnimationPlaying("idle"));
    Steps(30);
    EXPECT_EQ(g_introSounds, 1);
    m_screen.Stop();
    // Each visit plays it again.
    StartIdle();
    EXPECT_EQ(g_introSounds, 2);
}

// Accept and the menu's codes 3, 9 and 10 start the outro, but only while
// idle; after the outro the results screen follows, once, and the loop cue
// plays on after Stop.
TEST_F(CharacterUnlockedScreenTest, AcceptAndTheCodesLeaveForTheResultsOnlyWhileIdle) {
    const struct {
        const char* label;
        bool (*leave)(CharacterUnlockedScreen&);
    } ways[] = {
        {"return", [](CharacterUnlockedScreen& s) { return s.OnButtonDown(Key(kMenuKeyReturn)); }},
        {"space", [](CharacterUnlockedScreen& s) { return s.OnButtonDown(Key(kKeySpace)); }},
        {"code 3", [](CharacterUnlockedScreen& s) { return s.OnEvent(3, nullptr), true; }},
        {"code 9", [](CharacterUnlockedScreen& s) { return s.OnEvent(9, nullptr), true; }},
        {"code 10", [](CharacterUnlockedScreen& s) { return s.OnEvent(10, nullptr), true; }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.label);
        g_switches.clear();
        m_screen.Start();
        EXPECT_EQ(GetMenuLoopCue().GetState(), kSoundCuePlaying);
        // During the intro nothing leaves.
        way.leave(m_screen);
        EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyReturn)));
        EXPECT_EQ(m_screen.GetState(), kCharacterUnlockedIntro);
        for (int i = 0; i < 200 && m_screen.GetState() != kCharacterUnlockedIdle; ++i) m_screen.Update(kStep);
        ASSERT_EQ(m_screen.GetState(), kCharacterUnlockedIdle);
        m_screen.OnEvent(5, nullptr);
        EXPECT_EQ(m_screen.GetState(), kCharacterUnlockedIdle);
        EXPECT_TRUE(way.leave(m_screen));
        EXPECT_EQ(m_screen.GetState(), kCharacterUnlockedOutro);
        EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyReturn)));
        Steps(60);
        EXPECT_EQ(g_switches, std::vector<MenuId>{kMenuLevelResults});
        m_screen.Stop();
        EXPECT_EQ(GetMenuLoopCue().GetState(), kSoundCuePlaying) << "the loop cue stopped with the screen";
    }
    // The prompts follow the active device.
    StartIdle();
    EXPECT_TRUE(Visible("buttonsDefault") && !Visible("buttonsController"));
    m_screen.OnInputModeChanged(false);
    EXPECT_TRUE(!Visible("buttonsDefault") && Visible("buttonsController"));
}
