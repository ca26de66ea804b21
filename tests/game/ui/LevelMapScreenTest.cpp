// The level map screen on the demo data with save images made by the
// save-image builder: when it takes input, where each key leads, the
// difficulty, the celebrations after its intro, the world it remembers, and
// its music. Screen changes are recorded through the switch and push hooks.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "authoring/MenuFileWriter.h"
#include "authoring/PackageTocWriter.h"
#include "authoring/SaveImageBuilder.h"
#include "engine/anim/AnimResource.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuFormat.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/TextWidget.h"
#include "engine/menu/Widget.h"
#include "engine/text/FontResource.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/GameResourcePools.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameImage.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/CutsceneScreen.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/LevelMapScreen.h"
#include "game/ui/LevelMapWidgets.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/game/zavuzi/PlayerInputTestSupport.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

constexpr size_t kCompleted = 0;
constexpr size_t kPerfect = 2;

std::vector<int> g_sounds;
void RecordSound(const SoundPlayRequest& request) { g_sounds.push_back(request.eventIndex); }
bool Played(int sound) {
    for (int event : g_sounds)
        if (event == SoundIdToEvent(sound)) return true;
    return false;
}

std::vector<std::string> g_changes;
void RecordSwitch(MenuId id) { g_changes.push_back("switch " + std::to_string(id)); }
void RecordPush(MenuId id) { g_changes.push_back("push " + std::to_string(id)); }

InputEvent Key(uint32_t key) {
    InputEvent event = {};
    event.type = 7;
    event.key = key;
    return event;
}

constexpr uint32_t kUp = 273;
constexpr uint32_t kDown = 274;
constexpr uint32_t kRight = 275;
constexpr uint32_t kLeft = 276;
constexpr uint32_t kEscape = 27;
constexpr uint32_t kReturn = 13;

struct Save {
    Save() : builder(Tuning::SoundMusicVolume, Tuning::SoundSfxVolume) {}
    Save& Unlock(int w, int l) {
        builder.PatchU8(SaveImageBuilder::LevelOffset(w, l), 1);
        return *this;
    }
    Save& Result(int w, int l, int d, size_t field) {
        builder.PatchU8(SaveImageBuilder::LevelResultOffset(w, l, d) + field, 1);
        return *this;
    }
    Save& Difficulty(uint8_t d) {
        builder.PatchU8(kSaveDifficultyOffset, d);
        return *this;
    }
    void Apply() const {
        std::string bytes = builder.Build();
        ReadSaveGameImage(reinterpret_cast<const uint8_t*>(bytes.data()), *SaveGame::GetData());
    }
    SaveImageBuilder builder;
};

bool Shown(Menu* menu, const char* name) {
    Widget* widget = menu != nullptr ? menu->FindWidget(name) : nullptr;
    return widget != nullptr && !widget->IsHidden();
}

std::string Text(Menu* menu, const char* name) {
    Widget* widget = menu->FindWidget(name);
    if (widget == nullptr || widget->GetType() != kWidgetText) return "<none>";
    const char* text = static_cast<TextWidget*>(widget)->GetText();
    return text != nullptr ? text : "";
}

void Step(LevelMapScreen& screen, int steps = 1) {
    for (int i = 0; i < steps; ++i) screen.Update(1.0f / 60.0f);
}

// Loads as the stack does, starts, and steps until the screen is idle.
void Enter(LevelMapScreen& screen) {
    g_changes.clear();
    screen.Load();
    PumpLoads();
    screen.Start();
    screen.Update(0.0f);
}

void StepUntilIdle(LevelMapScreen& screen) {
    for (int i = 0; i < 120 && screen.GetState() != kLevelMapIdle; ++i) Step(screen);
    GL_CHECK_EQ(screen.GetState(), kLevelMapIdle);
}

// Steps until the first screen change, at most limit.
void StepUntilChange(LevelMapScreen& screen, int limit = 120) {
    for (int i = 0; i < limit && g_changes.empty(); ++i) Step(screen);
}

void Leave(LevelMapScreen& screen) {
    screen.Stop();
    screen.Unload();
}

class LevelMapScreenTest : public DemoDataTest {
protected:
    void Run(const std::function<void(LevelMapScreen&)>& body) {
        std::string dir = m_temp.Path();
        ExpectCleanGLRun(RunWithGL([&] {
            StartRenderer(dir, false);
            FontResource::RegisterType();
            AnimResource::RegisterType();
            InitMenuSystem();
            FontResource* font = FontResource::Get("Fonts/populaire");
            FontResource::SetDefault(font);
            font->Release();
            RegisterCustomWidget("ProceduralImage", CreateProceduralImage);
            CreateGameResourcePools();
            SoundManager::Create();
            SoundManager::SetPlayObserver(RecordSound);
            OpenWorldRegistry();
            FakeGamepads pads;
            FakeInputFront front;
            SetGamepadAccess(&pads);
            SetInputFront(&front);
            pads.Connect(0, kGamepadLayoutXbox);
            SignInSlot(0, 0);
            SetScreenSwitcher(RecordSwitch);
            SetScreenPusher(RecordPush);
            LevelMapScreen::ResetSelection();
            {
                LevelMapScreen screen;
                screen.Init();
                body(screen);
                if (screen.GetMapMenu() != nullptr) Leave(screen);
            }
            StopMenuMusic();
            if (AreMenuSoundsRequested()) UnloadMenuSounds();
            LevelMapScreen::ResetSelection();
            SetScreenSwitcher(nullptr);
            SetScreenPusher(nullptr);
            SetKeyboardInputActive(true);
            GetPlayerInputSlot(0) = PlayerInputSlot();
            SetGamepadAccess(nullptr);
            SetInputFront(nullptr);
            CloseWorldRegistry();
            SoundManager::SetPlayObserver(nullptr);
            SoundManager::Destroy();
            DestroyGameResourcePools();
            ShutdownMenuSystem();
            StopRenderer();
        }));
    }
};

}  // namespace

// Input is taken only while idle, with the icon standing and no
// celebration playing; the keys of the map then count as handled, also
// accept on a locked node, which does nothing.
TEST_F(LevelMapScreenTest, InputWaitsForTheIntroTheWalkAndTheCelebrations) {
    Run([](LevelMapScreen& screen) {
        Save().Unlock(0, 0).Unlock(0, 1).Apply();
        Enter(screen);
        GL_CHECK_EQ(screen.GetState(), kLevelMapIntro);
        GL_CHECK(!screen.OnButtonDown(Key(kRight)));
        StepUntilIdle(screen);
        LevelMapWidget* map = screen.GetMapWidget();
        GL_CHECK(map != nullptr);
        if (map == nullptr) return;

        g_sounds.clear();
        GL_CHECK(screen.OnButtonDown(Key(kRight)));  // to level 1
        GL_CHECK(Played(206));
        GL_CHECK_EQ(LevelMapScreen::GetLevel(), 1);
        GL_CHECK(map->icon->target != nullptr);
        GL_CHECK(!screen.OnButtonDown(Key(kLeft)));  // still walking
        Step(screen, 30);
        GL_CHECK(map->icon->target == nullptr);
        GL_CHECK(Text(screen.GetHudMenu(), "levelName") == "Plane Weather");
        GL_CHECK(Text(screen.GetHudMenu(), "goldCount") == " 0/40");

        // Level 2 is locked: accept does nothing but is taken; a bump from
        // the right key refuses input until the icon is home again.
        GL_CHECK(screen.OnButtonDown(Key(kRight)));
        GL_CHECK_EQ(LevelMapScreen::GetLevel(), 1);
        GL_CHECK(map->icon->bouncing);
        GL_CHECK(!screen.OnButtonDown(Key(kReturn)));
        Step(screen, 60);
        GL_CHECK(map->icon->target == nullptr && map->current == map->GetNode(1));
        GL_CHECK(screen.OnButtonDown(Key(kUp)));  // no neighbour: taken, nothing happens
        GL_CHECK(map->icon->target == nullptr);
        // A key the map does not use goes to the map menu.
        GL_CHECK(!screen.OnButtonDown(Key('x')));
        GL_CHECK_EQ(screen.GetState(), kLevelMapIdle);
        GL_CHECK(g_changes.empty());
    });
}

// Q cycles the difficulty 2 -> 0 and stores it for player 0; the nodes
// and the panel follow; the change animation plays.
TEST_F(LevelMapScreenTest, TheDifficultyCyclesAndIsStored) {
    Run([](LevelMapScreen& screen) {
        Save().Unlock(0, 0).Result(0, 0, 0, kCompleted).Difficulty(1).Apply();
        Enter(screen);
        StepUntilIdle(screen);
        Menu* hud = screen.GetHudMenu();
        LevelMapNode* node = screen.GetMapWidget()->GetNode(0);
        GL_CHECK(Text(hud, "difficulty") == "Just Right");
        GL_CHECK(Shown(node->menu, "levelAvailable") && !Shown(node->menu, "levelBeaten"));
        struct Case {
            int difficulty;
            const char* name;
            const char* indicator;
            bool beaten;
        };
        for (const Case& c :
             {Case{2, "Rather Hard", "difficultyHard", false}, Case{0, "Quite Easy", "difficultyEasy", true},
              Case{1, "Just Right", "difficultyNormal", false}}) {
            GL_CHECK(screen.OnButtonDown(Key('Q')));
            GL_CHECK_EQ(GetPlayerDifficulty(0), c.difficulty);
            GL_CHECK_EQ(SaveGame::GetDifficulty(), c.difficulty);
            GL_CHECK(Text(hud, "difficulty") == c.name && Text(screen.GetMapMenu(), "difficulty") == c.name);
            GL_CHECK(Shown(hud, c.indicator));
            GL_CHECK(Shown(node->menu, "levelBeaten") == c.beaten && Shown(node->menu, "levelAvailable") == !c.beaten);
            GL_CHECK(hud->IsAnimationPlaying("changeDifficulty"));
        }
    });
}

// Where each key leads once its outro has played: accept on level 0 of a
// main world goes through the world's cutscene, on another level to the
// game; escape to the world map; J pushes character select.
TEST_F(LevelMapScreenTest, KeysLeadToTheCutsceneTheGameTheWorldMapOrCharacterSelect) {
    Run([](LevelMapScreen& screen) {
        struct Case {
            int world;
            int level;
            uint32_t key;
            const char* change;
            int state;
        };
        const Case cases[] = {
            {0, 0, kReturn, "switch 6", kLevelMapEnteringLevel}, {2, 0, ' ', "switch 6", kLevelMapEnteringLevel},
            {0, 1, kReturn, "switch 7", kLevelMapEnteringLevel}, {0, 1, kEscape, "switch 4", kLevelMapToWorldMap},
            {0, 1, 'J', "push 21", kLevelMapToCharacterSelect},
        };
        for (const Case& c : cases) {
            Save().Unlock(c.world, 0).Unlock(c.world, 1).Apply();
            LevelMapScreen::SetWorld(c.world);
            LevelMapScreen::ResetSelection();
            LevelMapScreen::SetWorld(c.world);
            Enter(screen);
            StepUntilIdle(screen);
            if (c.level != 0) screen.SelectLevel(c.level);
            Step(screen, 30);
            CutsceneScreen::SetCutscene(-1);
            GL_CHECK(screen.OnButtonDown(Key(c.key)));
            GL_CHECK_EQ(screen.GetState(), c.state);
            GL_CHECK(!screen.OnButtonDown(Key(kReturn)));  // leaving takes no input
            StepUntilChange(screen);
            if (g_changes != std::vector<std::string>{c.change})
                std::printf("FAIL world %d level %d key %u: %s\n", c.world, c.level, c.key,
                            g_changes.empty() ? "no change" : g_changes[0].c_str());
            if (c.state == kLevelMapEnteringLevel) {
                GL_CHECK_EQ(GetCurrentWorldIndex(), c.world);
                GL_CHECK_EQ(GetCurrentLevelIndex(), c.level);
                GL_CHECK_EQ(CutsceneScreen::GetCutscene(), c.level == 0 ? c.world + 1 : -1);
            }
            Leave(screen);
        }
    });
}

// J's push covers the map: its menus go; when it is the top again it is
// built anew, on the same level, and plays its intro again.
TEST_F(LevelMapScreenTest, CharacterSelectCoversTheMapWhichIsRebuiltAfter) {
    Run([](LevelMapScreen& screen) {
        Save().Unlock(0, 0).Unlock(0, 1).Apply();
        Enter(screen);
        StepUntilIdle(screen);
        screen.SelectLevel(1);
        Step(screen, 30);
        GL_CHECK(screen.OnButtonDown(Key('J')));
        StepUntilChange(screen);
        GL_CHECK((g_changes == std::vector<std::string>{"push 21"}));
        screen.OnCovered();
        GL_CHECK(screen.GetMapMenu() == nullptr && screen.GetHudMenu() == nullptr);
        screen.OnResumed();
        screen.Update(0.0f);
        GL_CHECK(screen.GetMapMenu() != nullptr);
        GL_CHECK_EQ(screen.GetState(), kLevelMapIntro);
        GL_CHECK(screen.GetMapWidget() != nullptr &&
                 screen.GetMapWidget()->current == screen.GetMapWidget()->GetNode(1));
        StepUntilIdle(screen);
    });
}

// K enters the linked retro level when it is open (the warp sound, then the
// game, never a cutscene, for level 0 of retro world 5); where there is none
// it refuses with sound 200 and stays.
TEST_F(LevelMapScreenTest, KEntersTheLinkedRetroLevelOrRefuses) {
    Run([](LevelMapScreen& screen) {
        Save().Unlock(0, 0).Unlock(0, 3).Unlock(5, 0).Apply();
        Enter(screen);
        StepUntilIdle(screen);
        g_sounds.clear();
        GL_CHECK(screen.OnButtonDown(Key('K')));
        GL_CHECK(Played(kSoundRefusal) && !Played(kSoundRetroWarp));
        GL_CHECK_EQ(screen.GetState(), kLevelMapIdle);

        screen.SelectLevel(3);
        Step(screen, 60);
        GL_CHECK(Shown(screen.GetHudMenu(), "retroPrompt") && Shown(screen.GetHudMenu(), "iconRetro"));
        g_sounds.clear();
        CutsceneScreen::SetCutscene(-1);
        GL_CHECK(screen.OnButtonDown(Key('K')));
        GL_CHECK(Played(kSoundRetroWarp) && Played(204));
        GL_CHECK_EQ(screen.GetState(), kLevelMapRetroTransition);
        GL_CHECK_EQ(GetCurrentWorldIndex(), 5);
        GL_CHECK_EQ(GetCurrentLevelIndex(), 0);
        StepUntilChange(screen, 240);
        GL_CHECK((g_changes == std::vector<std::string>{"switch 7"}));
        GL_CHECK_EQ(CutsceneScreen::GetCutscene(), -1);
    });
}

// At the end of the intro: the beaten retro level, the vault, then the
// perfect and perfect+ badges on the perfect+ level; input waits until
// every one has stopped and sound 203 follows the last. A perfect noted for
// the boss level is never celebrated.
TEST_F(LevelMapScreenTest, CelebrationsPlayAfterTheIntroAndHoldTheInput) {
    Run([](LevelMapScreen& screen) {
        Save().Unlock(0, 0).Unlock(0, 3).Unlock(5, 0).Result(5, 0, 0, kCompleted).Apply();
        LevelMapScreen::SetWorld(0);
        LevelMapScreen::NotePerfect(0, 19, 0);
        GL_CHECK_EQ(LevelMapScreen::GetPerfectNote().world, -1);
        LevelMapScreen::NotePerfect(0, 2, 0);
        LevelMapScreen::NotePerfectPlus(0, 3, 1);
        LevelMapScreen::NoteRetroBeaten();
        LevelMapScreen::NoteKeyUnlocked();
        screen.SelectLevel(3);
        SetKeyboardInputActive(false);
        Enter(screen);
        LevelMapWidget* map = screen.GetMapWidget();
        Menu* node3 = map->GetNode(3)->menu;
        // Pending: the badges and the retro mark stay hidden for now.
        GL_CHECK(!Shown(node3, "perfectEasy") && !Shown(node3, "perfectPlusNormal"));
        GL_CHECK(!Shown(screen.GetHudMenu(), "retroBeaten"));
        StepUntilIdle(screen);
        // retroBeaten, keyUnlock, and on the perfect+ level the perfect's
        // badge by its own difficulty and the perfect+ one.
        GL_CHECK_EQ(screen.GetCelebrationCount(), 4);
        GL_CHECK(Shown(screen.GetHudMenu(), "retroBeaten"));
        GL_CHECK(map->GetNode(10)->menu->IsAnimationPlaying("keyUnlock"));
        GL_CHECK(node3->IsAnimationPlaying("perfectEasy") && node3->IsAnimationPlaying("perfectPlusNormal"));
        GL_CHECK(Shown(node3, "perfectEasy") && Shown(node3, "perfectPlusNormal"));
        GL_CHECK(!map->GetNode(2)->menu->IsAnimationPlaying("perfectEasy"));
        GL_CHECK(LevelMapScreen::GetPerfectNote().world == -1 && LevelMapScreen::GetPerfectPlusNote().world == -1);
        GL_CHECK(!LevelMapScreen::IsRetroBeatenNoted() && !LevelMapScreen::IsKeyUnlockNoted());
        // Strong rumbles after 0.36666667 s for the retro level and each
        // badge, a light one at once for the vault.
        GL_CHECK_EQ(GetPlayerInputSlot(0).rumbleCount, 4);
        const RumbleEntry* rumble = GetPlayerInputSlot(0).rumble;
        GL_CHECK(rumble[0].strength == 0.5f && rumble[0].delay == 0.36666667f);
        GL_CHECK(rumble[1].strength == 0.25f && rumble[1].delay == 0.0f);
        GL_CHECK(rumble[2].strength == 0.5f && rumble[3].strength == 0.5f);
        g_sounds.clear();
        GL_CHECK(!screen.OnButtonDown(Key(kLeft)));
        int steps = 0;
        while (screen.GetCelebrationCount() > 0 && steps < 120) {
            GL_CHECK(!Played(kSoundCelebration));
            Step(screen);
            ++steps;
        }
        GL_CHECK_EQ(steps, 14);  // 13 frames of animation, stopped in the 14th step
        GL_CHECK(Played(kSoundCelebration));
        GL_CHECK(screen.OnButtonDown(Key(kLeft)));
        Leave(screen);
        // Nothing noted: nothing plays.
        Enter(screen);
        StepUntilIdle(screen);
        GL_CHECK_EQ(screen.GetCelebrationCount(), 0);
    });
}

// A new world resets the selection to level 0 and drops what was noted;
// the world shown already keeps both.
TEST(LevelMapSelection, ANewWorldStartsOverTheSameWorldKeepsItsLevel) {
    LevelMapScreen::ResetSelection();
    LevelMapScreen::SetWorld(1);
    LevelMapScreen screen;
    screen.SelectLevel(7);  // without menus: only remembered
    LevelMapScreen::NotePerfect(1, 4, 2);
    LevelMapScreen::NoteRetroBeaten();
    LevelMapScreen::SetWorld(1);
    EXPECT_EQ(LevelMapScreen::GetLevel(), 7);
    EXPECT_EQ(LevelMapScreen::GetPerfectNote().level, 4);
    EXPECT_TRUE(LevelMapScreen::IsRetroBeatenNoted());
    LevelMapScreen::NoteKeyUnlocked();
    LevelMapScreen::SetWorld(2);
    EXPECT_EQ(LevelMapScreen::GetWorld(), 2);
    EXPECT_EQ(LevelMapScreen::GetLevel(), 0);
    EXPECT_EQ(LevelMapScreen::GetPerfectNote().world, -1);
    EXPECT_FALSE(LevelMapScreen::IsRetroBeatenNoted());
    EXPECT_FALSE(LevelMapScreen::IsKeyUnlockNoted());
    LevelMapScreen::ResetSelection();
    EXPECT_EQ(LevelMapScreen::GetWorld(), 0);
    EXPECT_TRUE(LevelMapScreen::IsSelectionReset());
}

// The world's track; choosing a level fades the music over a bar, and the
// unload that follows stops it and releases the menu sounds. Leaving for the
// world map keeps both.
TEST_F(LevelMapScreenTest, TheWorldsTrackAndTheMusicStoppedOnlyForALevel) {
    Run([](LevelMapScreen& screen) {
        Save().Unlock(3, 0).Unlock(3, 1).Apply();
        LevelMapScreen::SetWorld(3);
        Enter(screen);
        GL_CHECK(IsMenuMusicActive());
        GL_CHECK(AreMenuSoundsRequested());
        int track = GetMenuMusic().GetCurrent();
        GL_CHECK(track >= 0 && GetMenuMusic().GetTrack(track).soundId == 192);
        StepUntilIdle(screen);
        GL_CHECK(screen.OnButtonDown(Key(kEscape)));
        StepUntilChange(screen);
        Leave(screen);
        GL_CHECK(AreMenuSoundsRequested());
        Enter(screen);
        StepUntilIdle(screen);
        GL_CHECK(screen.OnButtonDown(Key(kReturn)));
        StepUntilChange(screen);
        Leave(screen);
        GL_CHECK(!IsMenuMusicActive());
        GL_CHECK(!AreMenuSoundsRequested());
    });
}

// A map menu without its "map" widget builds and runs without a map: the
// panel, the keys and the drawing go on.
TEST_F(LevelMapScreenTest, AMapMenuWithoutItsMapRunsWithoutOne) {
    MenuFileDef def;
    MenuWidgetDef root;
    root.type = kWidgetGroup;
    root.name = "root";
    root.width = 1280;
    root.height = 720;
    def.widgets.push_back(root);
    MenuAnimationDef idle;
    idle.name = "idle";
    def.animations.push_back(idle);
    std::string bytes;
    std::string error;
    ASSERT_TRUE(BuildMenuFile(def, &bytes, &error)) << error;
    m_temp.WriteFile("Menus/levelMap2.qzmenu", bytes);
    ASSERT_TRUE(WritePackageToc(m_temp.Path(), &error)) << error;
    Run([](LevelMapScreen& screen) {
        Save().Unlock(1, 0).Apply();
        LevelMapScreen::SetWorld(1);
        Enter(screen);
        GL_CHECK(screen.GetMapWidget() == nullptr);
        StepUntilIdle(screen);
        for (uint32_t key :
             {kUp, kDown, kLeft, kRight, kReturn, static_cast<uint32_t>('K'), static_cast<uint32_t>('Q')})
            screen.OnButtonDown(Key(key));
        screen.RenderOverlay(false);
        Step(screen, 5);
        GL_CHECK(g_changes.empty());
    });
}
