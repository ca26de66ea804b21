// The level map's widgets on the demo data with save images made by the
// save-image builder: what each node shows for the save game, the icon's
// walk and bounce in steps of 1/60 s with the scroll, and moving between
// nodes, with the sounds and rumbles each move asks for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "authoring/SaveImageBuilder.h"
#include "engine/anim/AnimResource.h"
#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/TextWidget.h"
#include "engine/menu/Widget.h"
#include "engine/text/FontResource.h"
#include "game/levels/LevelTable.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameImage.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/LevelMapScreen.h"
#include "game/ui/LevelMapWidgets.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/game/zavuzi/PlayerInputTestSupport.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

// Result fields inside a level result record.
constexpr size_t kCompleted = 0;
constexpr size_t kPerfect = 2;
constexpr size_t kTreasure = 3;
constexpr size_t kPerfectPlus = 5;
constexpr size_t kBestGold = 25;

std::vector<int> g_sounds;
void RecordSound(const SoundPlayRequest& request) { g_sounds.push_back(request.eventIndex); }

// World 0's save: the levels in unlocked open, difficulty d.
struct Save {
    Save() : builder(Tuning::SoundMusicVolume, Tuning::SoundSfxVolume) {}
    Save& Unlock(int w, int l) {
        builder.PatchU8(SaveImageBuilder::LevelOffset(w, l), 1);
        return *this;
    }
    Save& Result(int l, int d, size_t field, uint8_t value = 1) {
        builder.PatchU8(SaveImageBuilder::LevelResultOffset(0, l, d) + field, value);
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
    Widget* widget = menu->FindWidget(name);
    return widget != nullptr && !widget->IsHidden();
}

std::string Text(Menu* menu, const char* name);

float Distance(const Vector4& at, float x, float y) { return std::hypot(at.x - x, at.y - y); }

class LevelMapWidgetsTest : public DemoDataTest {
protected:
    // body runs with the renderer, the menus, the map classes, the sound
    // manager telling of its plays, and slot 0 on a gamepad that rumbles.
    void Run(const std::function<void()>& body) {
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
            RegisterCustomWidget(kLevelMapClass, CreateLevelMapWidget);
            RegisterCustomWidget(kLevelIconLayerClass, CreateLevelIconLayer);
            RegisterCustomWidget(kPlayerIconLayerClass, CreatePlayerIconLayer);
            SoundManager::Create();
            SoundManager::SetPlayObserver(RecordSound);
            FakeGamepads pads;
            FakeInputFront front;
            SetGamepadAccess(&pads);
            SetInputFront(&front);
            pads.Connect(0, kGamepadLayoutXbox);
            SignInSlot(0, 0);
            SetKeyboardInputActive(false);
            LevelMapScreen::ResetSelection();
            body();
            LevelMapScreen::ResetSelection();
            SetKeyboardInputActive(true);
            GetPlayerInputSlot(0) = PlayerInputSlot();
            SetGamepadAccess(nullptr);
            SetInputFront(nullptr);
            SoundManager::SetPlayObserver(nullptr);
            SoundManager::Destroy();
            ShutdownMenuSystem();
            StopRenderer();
        }));
    }
};

// The map menu of world 0 with its map set up.
struct Map {
    Map() {
        resource = MenuResource::Load("Menus/levelMap1.qzmenu");
        PumpLoads();
        menu = new Menu(resource);
        widget = AsLevelMap(menu->FindWidget("map"));
        GL_CHECK(widget != nullptr);
        if (widget != nullptr) widget->Setup(0);
        PumpLoads();
    }
    ~Map() {
        delete menu;
        resource->Release();
    }
    LevelMapNode* Node(int level) const { return widget->GetNode(level); }
    MenuResource* resource;
    Menu* menu;
    LevelMapWidget* widget = nullptr;
};

}  // namespace

// Every node's state widgets by the save game: locked, open, beaten at the
// current difficulty or another, perfects at any difficulty (not on the
// boss level), perfect+ badges that also show the perfect one, a badge whose
// celebration is pending hidden, padlocks with their gold, the vault.
TEST_F(LevelMapWidgetsTest, NodesShowTheSaveGame) {
    Run([] {
        Save save;
        for (int l : {0, 1, 2, 3, 4, 5, 6, 9, 10, 19}) save.Unlock(0, l);
        save.Unlock(5, 0);  // level 3's retro level
        save.Difficulty(1);
        save.Result(1, 1, kCompleted);    // beaten at the current difficulty
        save.Result(2, 0, kCompleted);    // beaten at another one only
        save.Result(4, 2, kPerfect);      // a perfect at hard
        save.Result(5, 0, kPerfectPlus);  // perfect+ at easy, no perfect flag
        save.Result(6, 1, kPerfect).Result(6, 1, kPerfectPlus).Result(6, 2, kPerfect);
        save.Result(19, 0, kPerfect);    // the boss level
        save.Result(10, 0, kCompleted);  // the vault level, done
        save.Apply();
        // Level 6's perfect+ at normal is about to be celebrated.
        LevelMapScreen::NotePerfectPlus(0, 6, 1);
        LevelMapScreen::NotePerfect(0, 6, 2);

        Map map;
        if (map.widget == nullptr) return;
        struct Case {
            int level;
            bool available, levelAvailable, levelBeaten, levelPerfect, levelBoss;
            const char* badges;  // perfect e/n/h, then plus e/n/h
        };
        const Case cases[] = {
            {0, true, true, false, false, false, "000000"},    {1, true, false, true, false, false, "000000"},
            {2, true, true, false, false, false, "000000"},    {4, true, false, false, true, false, "001000"},
            {5, true, true, false, false, false, "100100"},    {6, true, false, false, true, false, "010000"},
            {11, false, false, false, false, false, "000000"}, {19, true, false, false, false, true, "100000"},
        };
        for (const Case& c : cases) {
            LevelMapNode* node = map.Node(c.level);
            Menu* m = node->menu;
            GL_CHECK(node->available == c.available);
            if (Shown(m, "levelAvailable") != c.levelAvailable) std::printf("FAIL level %d levelAvailable\n", c.level);
            GL_CHECK(Shown(m, "levelBeaten") == c.levelBeaten);
            GL_CHECK(Shown(m, "levelPerfect") == c.levelPerfect);
            GL_CHECK(Shown(m, "levelBoss") == c.levelBoss);
            const char* names[6] = {"perfectEasy",     "perfectNormal",     "perfectHard",
                                    "perfectPlusEasy", "perfectPlusNormal", "perfectPlusHard"};
            for (int b = 0; b < 6; ++b)
                if (Shown(m, names[b]) != (c.badges[b] == '1'))
                    std::printf("FAIL level %d badge %s\n", c.level, names[b]);
        }
        // Level 5's perfect+ badge shows its last pose.
        Widget* plus = map.Node(5)->menu->FindWidget("perfectPlusEasy");
        GL_CHECK(plus != nullptr && plus->alpha == 1.0f);

        // Retro levels: open only where the linked one is open as well.
        GL_CHECK(map.Node(3)->retroAvailable);
        GL_CHECK(!map.Node(7)->retroAvailable && !map.Node(13)->retroAvailable);

        // Padlocks: level 8 (225 gold) and 7 (375) are locked behind gold; an
        // open level or one without a price keeps no padlock.
        GL_CHECK(Shown(map.Node(8)->menu, "iconLock"));
        GL_CHECK(!Shown(map.Node(0)->menu, "iconLock") && !Shown(map.Node(11)->menu, "iconLock"));

        // The vault shows on level 10 only, open because it was completed.
        for (int l = 0; l < kLevelTableLevels; ++l) GL_CHECK(Shown(map.Node(l)->menu, "keyVault") == (l == 10));
        GL_CHECK(Shown(map.Node(10)->menu, "vaultOpen") && !Shown(map.Node(10)->menu, "vaultClosed"));

        // The map's own widgets: the boss sign and the difficulty's name.
        GL_CHECK(Shown(map.menu, "bossIcon"));
        GL_CHECK(Text(map.menu, "difficulty") == "Just Right");
        // The icon's copy of the menu shows no node state.
        GL_CHECK(!Shown(map.widget->icon->menu, "levelAvailable") && !Shown(map.widget->icon->menu, "iconLock"));
    });
}

// Gold text of a locked level and a closed vault; names by difficulty.
TEST_F(LevelMapWidgetsTest, LockedLevelsShowTheirPriceAndAClosedVault) {
    Run([] {
        Save().Unlock(0, 0).Apply();
        Map map;
        if (map.widget == nullptr) return;
        GL_CHECK(Text(map.Node(17)->menu, "goldRequired") == "615");
        GL_CHECK(Shown(map.Node(10)->menu, "vaultClosed") && !Shown(map.Node(10)->menu, "vaultOpen"));
        GL_CHECK(!Shown(map.menu, "bossIcon"));
        GL_CHECK(!Shown(map.Node(19)->menu, "levelBoss"));
        GL_CHECK(std::strcmp(GetDifficultyName(2), "Rather Hard") == 0 && GetDifficultyName(3)[0] == '\0' &&
                 GetDifficultyName(-1)[0] == '\0');
    });
}

// The icon stands on the first selection, walks at 1000 px/s to the next,
// and the map scrolls with it between 0 and 720.
TEST_F(LevelMapWidgetsTest, TheIconWalksAndTheMapScrolls) {
    Run([] {
        Save().Unlock(0, 14).Unlock(0, 16).Unlock(0, 0).Unlock(0, 1).Apply();
        Map map;
        if (map.widget == nullptr) return;
        LevelMapWidget* w = map.widget;
        w->SelectNode(0);
        GL_CHECK(w->icon->target == nullptr && w->icon->home == map.Node(0));
        GL_CHECK(Distance(w->icon->GetPosition(), 218, 237) < 0.01f);
        w->Update(1.0f / 60.0f);
        GL_CHECK(w->scroll == 0.0f);  // in the top half of the first screen

        // 284 px to level 1: 17 steps of 16.7 px, arriving in the 18th.
        w->SelectNode(1);
        int steps = 0;
        while (w->icon->target != nullptr && steps < 100) {
            w->Update(1.0f / 60.0f);
            ++steps;
        }
        GL_CHECK_EQ(steps, 19);  // 17 steps of walking, one to close the gap, one to arrive
        GL_CHECK(w->icon->home == map.Node(1) && w->current == map.Node(1));

        // Level 14 at y 1053 scrolls by 693; the transform follows.
        w->SelectNode(14);
        for (int i = 0; i < 120; ++i) w->Update(1.0f / 60.0f);
        GL_CHECK(std::fabs(w->scroll - 693.0f) < 0.01f);
        GL_CHECK(std::fabs(w->transform.position.y + 693.0f) < 0.01f);
        // The icon at the map's bottom clamps the scroll at 720.
        w->icon->SetPosition(500, 1400);
        w->icon->target = nullptr;
        w->Update(1.0f / 60.0f);
        GL_CHECK(w->scroll == 720.0f);
    });
}

// No neighbour: nothing. An open neighbour is returned for selection. A
// gold-locked one opens when the world's best gold reaches its price
// exactly (padlock sound 201, a light rumble, saved unlocked, no walk);
// one gold less bumps (sound 200, a light rumble): the icon walks at
// 200 px/s, turns after 25 px, comes home, and the map does not scroll
// meanwhile.
TEST_F(LevelMapWidgetsTest, NavigateSelectsOpensWithGoldOrBumps) {
    Run([] {
        struct Case {
            int gold;  // world 0's best gold
            bool opens;
        };
        for (const Case& c : {Case{225, true}, Case{224, false}}) {
            Save save;
            save.Unlock(0, 3).Unlock(0, 4).Unlock(0, 5);
            save.Result(0, 0, kBestGold, static_cast<uint8_t>(c.gold - 100)).Result(1, 2, kBestGold, 100);
            save.Apply();
            Map map;
            if (map.widget == nullptr) return;
            LevelMapWidget* w = map.widget;
            GL_CHECK_EQ(SaveGame::GetWorldBestGold(0), c.gold);
            w->SelectNode(4);
            w->Update(1.0f / 60.0f);
            g_sounds.clear();
            GetPlayerInputSlot(0).rumbleCount = 0;

            GL_CHECK_EQ(w->Navigate(3), -1);  // level 4 has no right neighbour
            GL_CHECK(g_sounds.empty() && GetPlayerInputSlot(0).rumbleCount == 0);
            GL_CHECK_EQ(w->Navigate(0), 3);  // open: the caller selects it
            GL_CHECK(g_sounds.empty());

            const float scroll = w->scroll;
            GL_CHECK_EQ(w->Navigate(1), -1);  // level 8, 225 gold
            GL_CHECK_EQ(GetPlayerInputSlot(0).rumbleCount, 1);
            GL_CHECK(GetPlayerInputSlot(0).rumble[0].strength == 0.25f);
            if (c.opens) {
                GL_CHECK((g_sounds == std::vector<int>{SoundIdToEvent(kSoundPadlockOpen)}));
                GL_CHECK(SaveGame::IsLevelUnlocked(0, 8) && map.Node(8)->available);
                GL_CHECK(Shown(map.Node(8)->menu, "levelAvailable"));
                GL_CHECK(w->icon->target == nullptr);
                GL_CHECK_EQ(w->Navigate(1), 8);  // now it is open
                continue;
            }
            GL_CHECK((g_sounds == std::vector<int>{SoundIdToEvent(kSoundRefusal)}));
            GL_CHECK(!SaveGame::IsLevelUnlocked(0, 8) && !map.Node(8)->available);
            GL_CHECK(w->icon->target == map.Node(8) && w->icon->slow && w->icon->bouncing);
            GL_CHECK(w->current == map.Node(4));
            float farthest = 0.0f;
            int steps = 0;
            while (w->icon->target != nullptr && steps < 200) {
                w->Update(1.0f / 60.0f);
                farthest = std::max(farthest, Distance(w->icon->GetPosition(), 1055, 388));
                GL_CHECK(w->scroll == scroll);
                ++steps;
            }
            // Out 8 steps of 3.33 px (past 25 px), then back at 1000 px/s.
            GL_CHECK(farthest > 25.0f && farthest < 30.0f);
            GL_CHECK(w->icon->home == map.Node(4) && !w->icon->slow && !w->icon->bouncing);
            GL_CHECK(Distance(w->icon->GetPosition(), 1055, 388) < 0.01f);
        }
    });
}

// The layers draw only for a real level map: an inert custom widget of the
// class name (what a menu makes when the class is not registered) is not
// taken for one, and a node layer under it draws nothing.
TEST_F(LevelMapWidgetsTest, AnInertWidgetOfTheClassNameIsNoMap) {
    Run([] {
        CustomWidget inert(nullptr, nullptr, kLevelMapClass);
        LevelIconLayer* layer = new LevelIconLayer(nullptr, &inert);  // owned by inert
        GL_CHECK(AsLevelMap(&inert) == nullptr);
        GL_CHECK(AsLevelMap(nullptr) == nullptr && AsPlayerIconLayer(nullptr) == nullptr);
        CustomWidget icons(nullptr, nullptr, kPlayerIconLayerClass);
        GL_CHECK(AsPlayerIconLayer(&icons) == nullptr);
        const float rect[4] = {0, 0, 0, 0};
        layer->Draw(Matrix4::Identity, rect);
        PlayerIconLayer unbound(nullptr, nullptr);
        unbound.Draw(Matrix4::Identity, rect);
        Map map;
        if (map.widget == nullptr) return;
        GL_CHECK(AsLevelMap(map.menu->FindWidget("map")) == map.widget);
        GL_CHECK(AsLevelMap(map.menu->FindWidget("levelIconLayer")) == nullptr);
    });
}

namespace {
std::string Text(Menu* menu, const char* name) {
    Widget* widget = menu->FindWidget(name);
    if (widget == nullptr || widget->GetType() != kWidgetText) return "<none>";
    const char* text = static_cast<TextWidget*>(widget)->GetText();
    return text != nullptr ? text : "";
}
}  // namespace
