// The main menu on its demo file (images made groups, so that it needs no
// renderer) with the sound manager, driven in fixed steps of 1/60 s: the
// buttons' screens after the outro, the input gates, a pushed screen popped
// again, the world previews, the music and the popup answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/SaveFileWriter.h"
#include "engine/anim/AnimResource.h"
#include "engine/menu/ButtonWidget.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/Widget.h"
#include "engine/platform/LocalUserProfile.h"
#include "engine/platform/PlatformServices.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameStorage.h"
#include "game/save/SaveGameUi.h"
#include "game/sound/SoundId.h"
#include "game/ui/MainMenuAltScreen.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ProfileStorageMachine.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tests/engine/platform/ServicesTestSupport.h"
#include "tests/game/sound/SoundManagerFixture.h"
#include "tests/game/ui/WorldMapSaves.h"
#include "tools/mkdata/DemoMainMenu.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kAccept = 204;
constexpr int kMove = 206;
constexpr uint32_t kKeySpace = 32;

std::vector<std::string> g_calls;
std::vector<int> g_sounds;  // sound ids played

void Record(const std::string& call) { g_calls.push_back(call); }
std::string Calls() {
    std::string out;
    for (const std::string& call : g_calls) out += (out.empty() ? "" : " ") + call;
    return out;
}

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

class MainMenuAltScreenTest : public SoundManagerTest {
protected:
    AudioProjectDef Project() const override {
        AudioProjectDef project = ManagerProject();
        for (SoundId sound : {183, 184, 185, 186, 187, 188, 189, 190, 191, 192})
            project.events.push_back({SoundIdToEvent(sound), "menu", -1, 2000, 1, 2});
        for (SoundId sound : {204, 205, 206}) project.events.push_back({SoundIdToEvent(sound), "menu", -1, 200, 4, 1});
        return project;
    }

    void SetUp() override {
        m_temp.WriteFile("data/Menus/MainMenuAlt.qzmenu", MenuBytes(WithoutImages(MainMenuAltMenu())));
        m_temp.WriteFile("data/Menus/MainMenuRunner.qzmenu", MenuBytes(WithoutImages(MainMenuRunnerMenu())));
        SoundManagerTest::SetUp();
        AnimResource::RegisterType();
        InitMenuSystem();
        ResetSaveGameDefaults();
        SetKeyboardInputActive(true);
        g_calls.clear();
        g_sounds.clear();
        SetScreenSwitcher([](MenuId id) { Record("switch " + std::to_string(id)); });
        SetScreenPusher([](MenuId id) { Record("push " + std::to_string(id)); });
        MainMenuAltScreen::SetQuitRequester([](int32_t code) { Record("quit " + std::to_string(code)); });
        SoundManager::SetPlayObserver([](const SoundPlayRequest& request) {
            for (int sound : {kAccept, 205, kMove})
                if (request.eventIndex == SoundIdToEvent(sound)) g_sounds.push_back(sound);
        });
        m_screen.Load();
        PumpLoads();
    }
    void TearDown() override {
        m_screen.Stop();
        m_screen.Unload();
        if (IsMenuMusicActive()) StopMenuMusic();
        UnloadMenuSounds();
        SoundManager::SetPlayObserver(nullptr);
        MainMenuAltScreen::SetQuitRequester(nullptr);
        SetScreenSwitcher(nullptr);
        SetScreenPusher(nullptr);
        ProfileStorageMachine::SetOperations(ProfileStorageMachine::GetDefaultOperations());
        ProfileStorageMachine::SetState(kStorageIdle);
        ResetSaveGameDefaults();
        PumpLoads();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        SoundManagerTest::TearDown();
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) m_screen.Update(kStep);
    }
    // Started and stepped until the intro is over.
    void StartIdle() {
        m_screen.Start();
        for (int i = 0; i < 120 && m_screen.GetState() != kMainMenuIdle; ++i) m_screen.Update(kStep);
        ASSERT_EQ(m_screen.GetState(), kMainMenuIdle);
        g_sounds.clear();
    }
    bool Visible(const char* name) { return !m_screen.GetMenu()->FindWidget(name)->IsHidden(); }
    // The "select" bars shown.
    std::string Highlights() {
        std::string out;
        for (const char* button : {"play", "options", "leaderboards", "stats", "rewards", "quit"})
            if (Visible(("select" + std::string(button)).c_str()))
                out += (out.empty() ? "" : " ") + std::string(button);
        return out;
    }
    // The world picture shown, 0 for none or several.
    int Picture() {
        int shown = 0;
        for (int i = 1; i <= 5; ++i)
            if (Visible(("world" + std::to_string(i)).c_str())) shown = shown == 0 ? i : -1;
        return shown < 0 ? 0 : shown;
    }

    // The pictures of the next passes of the previews, the one shown first.
    std::vector<int> Passes(size_t count) {
        std::vector<int> pictures = {Picture()};
        MenuAnimation* previous = m_screen.GetPreviewAnimation();
        float lastTime = previous != nullptr ? previous->time : 0.0f;
        // A new pass: another animation, or the same one started again.
        for (int step = 0; step < 2000 && pictures.size() < count; ++step) {
            Steps(1);
            MenuAnimation* current = m_screen.GetPreviewAnimation();
            if (current != previous || (current != nullptr && current->time < lastTime)) pictures.push_back(Picture());
            previous = current;
            lastTime = current != nullptr ? current->time : 0.0f;
        }
        return pictures;
    }

    MainMenuAltScreen m_screen;
};

// Each code of a button: nothing until the outro has ended, then its screen
// or the quit request, once; the accept sound only for the codes acted on.
TEST_F(MainMenuAltScreenTest, ButtonCodesLeaveAfterTheOutro) {
    struct Case {
        int32_t code;
        const char* calls;
        MainMenuState after;
    };
    const Case cases[] = {
        {5, "switch 4", kMainMenuLeaving},
        {22, "push 11", kMainMenuIdle},
        {24, "push 15", kMainMenuIdle},
        {27, "switch 12", kMainMenuLeaving},
        {19, "switch 14", kMainMenuLeaving},
        {30, "quit 0", kMainMenuLeaving},
        {3, "", kMainMenuIdle},
        {25, "", kMainMenuIdle},
        {12, "", kMainMenuIdle},
    };
    for (const Case& c : cases) {
        StartIdle();
        g_calls.clear();
        m_screen.OnMenuEvent(c.code, nullptr);
        bool acted = c.calls[0] != '\0';
        EXPECT_EQ(m_screen.GetMenu()->IsAnimationPlaying("outro"), acted) << c.code;
        Steps(5);
        EXPECT_EQ(Calls(), "") << c.code << " during the outro";
        Steps(30);
        EXPECT_EQ(Calls(), c.calls) << c.code;
        EXPECT_EQ(m_screen.GetState(), c.after) << c.code;
        EXPECT_EQ(g_sounds, acted ? std::vector<int>{kAccept} : std::vector<int>{}) << c.code;
        m_screen.Stop();
    }
}

// Keys and pad buttons are not taken during the intro or while leaving;
// when idle the cursor moves the focus with one highlight and the move
// sound, and Space and Return fire the focused button.
TEST_F(MainMenuAltScreenTest, InputOnlyWhenIdle) {
    m_screen.Start();
    EXPECT_EQ(m_screen.GetState(), kMainMenuIntro);
    EXPECT_EQ(Highlights(), "play");
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyReturn)));
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyDown)));
    InputEvent pad = {};
    pad.type = kInputGamepadButtonDown;
    EXPECT_FALSE(m_screen.OnPadButtonDown(pad));
    for (int i = 0; i < 120 && m_screen.GetState() != kMainMenuIdle; ++i) m_screen.Update(kStep);
    g_sounds.clear();

    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyDown)));
    EXPECT_EQ(Highlights(), "options");
    EXPECT_EQ(g_sounds, std::vector<int>{kMove});
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyDown)));
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyUp)));
    EXPECT_EQ(Highlights(), "options");

    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeySpace)));
    EXPECT_EQ(m_screen.GetState(), kMainMenuLeaving);
    EXPECT_EQ(m_screen.GetPendingEvent(), kMainMenuOptions);
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyReturn)));
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyEscape)));
    Steps(30);
    EXPECT_EQ(Calls(), "push 11");

    // Return too; and the back key does nothing here.
    m_screen.Stop();
    StartIdle();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyEscape)));
    EXPECT_EQ(m_screen.GetState(), kMainMenuIdle);
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyReturn)));
    EXPECT_EQ(m_screen.GetPendingEvent(), kMainMenuPlay);
}

// Options pushed over the menu stop it; the pop rebuilds it from its intro.
TEST_F(MainMenuAltScreenTest, APoppedPushRebuildsTheMenu) {
    StartIdle();
    m_screen.OnButtonDown(Key(kMenuKeyDown));
    m_screen.OnMenuEvent(kMainMenuOptions, nullptr);
    Steps(30);
    ASSERT_EQ(Calls(), "push 11");
    m_screen.OnCovered();
    EXPECT_EQ(m_screen.GetMenu(), nullptr);
    m_screen.OnResumed();
    ASSERT_NE(m_screen.GetMenu(), nullptr);
    EXPECT_EQ(m_screen.GetState(), kMainMenuIntro);
    EXPECT_TRUE(m_screen.GetMenu()->IsAnimationPlaying("intro"));
    EXPECT_EQ(Highlights(), "play");
}

// The pictures over several passes: world 1, then each unlocked world up
// to the highest, and round again.
TEST_F(MainMenuAltScreenTest, PreviewsCycleOverTheUnlockedWorlds) {
    struct Case {
        std::vector<int> unlocked;
        std::vector<int> pictures;
    };
    const Case cases[] = {
        {{}, {1, 1, 1}},
        {{1}, {1, 2, 1, 2}},
        {{2}, {1, 2, 3, 1}},
        {{1, 2, 3, 4}, {1, 2, 3, 4, 5, 1}},
        {{4, 9}, {1, 2, 3, 4, 5, 1}},
    };
    for (const Case& c : cases) {
        ResetSaveGameDefaults();
        for (int w : c.unlocked) SaveGame::UnlockWorld(w);
        StartIdle();
        ASSERT_NE(m_screen.GetPreviewAnimation(), nullptr);
        EXPECT_EQ(Passes(c.pictures.size()), c.pictures) << c.unlocked.size() << " unlocked";
        m_screen.Stop();
    }
}

// A save still loading when the menu starts: the previews stand at world 1
// (whatever the image in memory unlocks) until the load is delivered, then
// cycle over the worlds of the loaded save.
TEST_F(MainMenuAltScreenTest, PreviewsWaitForAPendingSaveLoad) {
    ServicesDataDir dir;
    GameServicesSettings game;
    ServicesSession services(game.settings);
    SignInSlotWithoutDevice(0);
    SaveGame::Init();
    SaveFileImage file;
    file.title = kSaveSlotTitle;
    file.main = WorldMapSave(0x3u, 0x3u).Build();
    WriteBytesTo(dir.Join("zintaro.sav"), file.Build());
    for (int w = 1; w <= 4; ++w) SaveGame::UnlockWorld(w);
    PlatformServices::GetLocalUser()->GetOrCreateSaveSlot(kSaveSlotName);
    ASSERT_TRUE(SaveGame::StartLoad());
    ASSERT_TRUE(SaveGame::IsLoadPending());

    StartIdle();
    EXPECT_EQ(Passes(3), (std::vector<int>{1, 1, 1})) << "while the load is pending";
    PlatformServices::Update();
    ASSERT_FALSE(SaveGame::IsLoadPending());
    EXPECT_TRUE(SaveGame::IsWorldUnlocked(1));
    EXPECT_FALSE(SaveGame::IsWorldUnlocked(2)) << "the loaded save, not the one in memory";
    Steps(1);
    EXPECT_EQ(Passes(4), (std::vector<int>{1, 2, 1, 2}));
    m_screen.Stop();
    SaveGame::Shutdown();
    DropPlayerForDevice(-1);
}

// The music: started and primed when not active, then the main menu's
// track; a player already running is only switched.
TEST_F(MainMenuAltScreenTest, MusicSwitchesToTheMainMenuTrack) {
    ASSERT_FALSE(IsMenuMusicActive());
    m_screen.Start();
    EXPECT_TRUE(IsMenuMusicActive());
    EXPECT_EQ(GetMenuMusic().GetCurrent(), GetMenuMusic().FindTrack(183));
    EXPECT_EQ(GetMenuMusic().GetTrackCount(), 10);
    m_screen.Stop();

    SwitchMenuMusic(184);
    for (int i = 0; i < 60; ++i) UpdateMenuMusic(kStep);
    ASSERT_EQ(GetMenuMusic().GetCurrent(), GetMenuMusic().FindTrack(184));
    m_screen.Start();
    EXPECT_EQ(GetMenuMusic().GetCurrent(), GetMenuMusic().FindTrack(183));
    EXPECT_EQ(GetMenuMusic().GetTrackCount(), 10);
}

// The popup's answers go to the storage follow-up, except question 7.
TEST_F(MainMenuAltScreenTest, AnswersReachTheStorageMachine) {
    ProfileStorageMachine::Operations operations = ProfileStorageMachine::GetDefaultOperations();
    operations.checkStorageDevice = [] { return false; };
    ProfileStorageMachine::SetOperations(operations);
    StartIdle();
    m_screen.OnQuestionDeclined(kQuestionGoOnline);
    EXPECT_EQ(ProfileStorageMachine::GetState(), kStorageIdle);
    m_screen.OnQuestionDeclined(kQuestionNoStorage);
    EXPECT_EQ(ProfileStorageMachine::GetState(), kStorageAwaitDevice);
    m_screen.OnQuestionAccepted(kQuestionCreateFailed);
    EXPECT_EQ(ProfileStorageMachine::GetState(), kStorageIdle);
    EXPECT_EQ(m_screen.GetState(), kMainMenuIdle);
}

}  // namespace
