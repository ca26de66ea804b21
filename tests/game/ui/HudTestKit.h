#pragma once
// The HUD on the demo HUD menus (without materials: images become groups,
// so no renderer is needed), loaded through the resource manager from a
// private data directory, in a current world and level with fresh run
// records and a new save. Steps are fixed steps of 1/60 s.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "authoring/SaveImageBuilder.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/TextWidget.h"
#include "engine/menu/Widget.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/PlayerFacts.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameImage.h"
#include "game/ui/Hud.h"
#include "game/ui/Hud_local.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tools/mkdata/DemoHudMenus.h"

constexpr float kHudStep = 1.0f / 60.0f;

// The def without materials: every image a group of the same place and size.
inline MenuFileDef WithoutMaterials(MenuFileDef def) {
    def.materials.clear();
    for (MenuWidgetDef& widget : def.widgets)
        if (widget.type == kWidgetImage) widget.type = kWidgetGroup;
    return def;
}

inline std::vector<std::pair<std::string, MenuFileDef>> HudTestFiles() {
    return {
        {"Menus/HUDStart.qzmenu", WithoutMaterials(HudStartMenu())},
        {"Menus/HUDMode.qzmenu", WithoutMaterials(HudModeMenu())},
        {"Menus/HUDCollect.qzmenu", WithoutMaterials(HudCollectMenu())},
        {"Menus/DRCRetroHUD.qzmenu", WithoutMaterials(RetroHudMenu())},
        {"Menus/RewardPopup.qzmenu", WithoutMaterials(RewardPopupMenu())},
        {"Menus/CostumePopup.qzmenu", WithoutMaterials(CostumePopupMenu())},
        {"Menus/HeadScores.qzmenu", WithoutMaterials(HeadScoresMenu())},
        {"Menus/Checkpoint.qzmenu", WithoutMaterials(CheckpointMenu())},
        {"Menus/TargetBonus.qzmenu", WithoutMaterials(TargetBonusMenu())},
        {"Menus/TutJump.qzmenu", WithoutMaterials(TutorialPromptMenu("Jump!", "Space", "A"))},
        {"Menus/TutCLoop.qzmenu", WithoutMaterials(TutorialPromptMenu("Loop!", "L", "X"))},
    };
}

inline std::vector<int>& HudSounds() {
    static std::vector<int> sounds;
    return sounds;
}

class HudTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir = std::make_unique<MenuDataDir>(HudTestFiles());
        OpenWorldRegistry();
        CreateRunRecords();
        std::string save = SaveImageBuilder(1.0f, 1.0f).Build();
        ReadSaveGameImage(reinterpret_cast<const uint8_t*>(save.data()), *SaveGame::GetData());
        Hud::ClearShown();
        Hud::ClearLevelEndShown();
        HudSounds().clear();
        // Characters 0 to 7, so that the save's unlocked bytes count.
        m_characterCount = EditPlayerFacts().getCharacterCount;
        EditPlayerFacts().getCharacterCount = [] { return 8; };
        Hud::SetSoundObserver([](int sound) { HudSounds().push_back(sound); });
        Hud::Init();
    }
    void TearDown() override {
        Hud::Stop();
        Hud::Unload();
        Hud::SetSoundObserver(nullptr);
        DestroyRunRecords();
        CloseWorldRegistry();
        EditPlayerFacts().getCharacterCount = m_characterCount;
        m_dir.reset();
    }

    // Makes world and level current, loads the HUD's files and starts it.
    void Enter(int world, int level) {
        SetCurrentWorldIndex(world);
        SetCurrentLevelIndex(level);
        Hud::Load();
        m_dir->Pump();
        Hud::Start();
    }
    static void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) Hud::Update(kHudStep);
    }
    // Steps until the predicate holds, at most limit steps; the steps taken.
    template <typename Predicate>
    static int StepUntil(Predicate done, int limit = 600) {
        int steps = 0;
        while (!done() && steps < limit) {
            Step();
            ++steps;
        }
        return steps;
    }

    static Menu* MenuOf(int index) { return HudMenu(index); }
    static bool Visible(int menu, const char* element) {
        Widget* widget = MenuOf(menu)->FindWidget(element);
        EXPECT_NE(widget, nullptr) << element;
        return widget != nullptr && !widget->IsHidden();
    }
    static std::string Text(Menu* menu, const char* element) {
        auto* text = static_cast<TextWidget*>(menu->FindWidget(element));
        EXPECT_NE(text, nullptr) << element;
        return text != nullptr && text->GetText() != nullptr ? text->GetText() : "";
    }
    static std::string Text(int menu, const char* element) { return Text(MenuOf(menu), element); }
    static bool Playing(int menu, const char* animation) { return MenuOf(menu)->IsAnimationPlaying(animation); }
    static bool Looping(int menu, const char* animation) {
        MenuAnimation* found = MenuOf(menu)->FindAnimation(animation);
        return found != nullptr && !found->IsStopped() && found->looping != 0;
    }
    MenuResource* LoadPrompt(const char* path) {
        MenuResource* resource = m_dir->LoadAndWait(path);
        m_dir->Pump();
        return resource;
    }

    std::unique_ptr<MenuDataDir> m_dir;
    int (*m_characterCount)() = nullptr;
};
