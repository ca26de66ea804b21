// The names the road's screens look up in the demo data that mkdata writes:
// every menu file of the boot, commercials, splash, autosave notice, main
// menu, world map, level map, HUD, pause overlay, results and popups, read
// through the menu reader, holds the widgets and animations its screen uses
// (a missing one would leave a screen stuck or blank without a word); the
// cutscenes hold their model, camera and timing channel; the groups loaded
// by name load; the demo character's images are there. Each miss names the
// file and the name. The loading overlay's names are its own test's.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimResource.h"
#include "engine/effects/EffectsResource.h"
#include "engine/menu/CustomWidget.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuFormat.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/SubMenuWidget.h"
#include "engine/menu/Widget.h"
#include "engine/render/TextureHandle.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourcePackage.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneResource.h"
#include "game/levels/LevelTable.h"
#include "game/sound/SoundGroup.h"
#include "game/sound/SoundSystem.h"
#include "game/ui/CutsceneScreen.h"
#include "game/zavuzi/CharacterList.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

// How far CheckMenu goes with highlights: not at all, each focusable widget must have one, or that
// and at least one focusable widget must exist.
constexpr int kNoHighlights = 0;
constexpr int kHighlights = 1;
constexpr int kButtons = 2;

// What one menu file must hold. An empty list or an empty nestedAnimation means that part is not
// checked, so a menu without widgets listed still has its file and animations checked.
struct MenuNames {
    std::string file;
    std::vector<std::string> widgets;
    std::vector<std::string> animations;
    // Every sub-menu widget's nested menu has this animation ("" none).
    std::string nestedAnimation;
    // Every focusable widget has its highlight "select" + its name; with
    // kButtons the menu's choices are buttons, so there must be some.
    int highlights = kNoHighlights;
};

// Fills a MenuNames in one call, so that the table below can leave off the nested animation and
// the highlights where a menu needs neither. The arguments are taken by value and moved on, not
// copied again.
MenuNames Names(std::string file, std::vector<std::string> widgets, std::vector<std::string> animations,
                std::string nestedAnimation = "", int highlights = kNoHighlights) {
    return {std::move(file), std::move(widgets), std::move(animations), std::move(nestedAnimation), highlights};
}

// A custom widget and the class it must be made of.
struct CustomName {
    const char* file;
    const char* widget;
    const char* className;
};

// prefix + first .. last + suffix.
std::vector<std::string> Numbered(const char* prefix, int first, int last, const char* suffix = "") {
    // Both ends are included: Numbered("world", 2, 5, "Unlocked") gives world2Unlocked to
    // world5Unlocked. With first above last the list is empty.
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n) names.push_back(prefix + std::to_string(n) + suffix);
    return names;
}

// Puts the lists end to end in the order given. Repeated names are kept, which would do no more
// than look the same name up twice.
std::vector<std::string> Join(std::vector<std::vector<std::string>> lists) {
    std::vector<std::string> all;
    for (std::vector<std::string>& list : lists) all.insert(all.end(), list.begin(), list.end());
    return all;
}

// The pair of prompt widgets shared by many of the menus below, kept in one place so that a rename
// touches one line.
const std::vector<std::string> kPrompts = {"buttonsDefault", "buttonsController"};

// Built when called rather than as a constant, because the level maps at the end take names from
// the world table. A name added to a screen's lookups needs adding here too, or its absence from
// the data goes unnoticed by this test.
std::vector<MenuNames> RoadMenus() {
    std::vector<MenuNames> menus = {
        Names("Menus/Boot.qzmenu", {}, {"vortel"}),
        Names("Menus/Products.qzmenu", kPrompts,
              {"bacon", "brine", "burger", "sorrel", "grinds", "grit", "tolbek", "wumble", "kravnit", "turtle"}),
        Names("Menus/Splash.qzmenu", kPrompts, {"introSplash", "idle", "outroSplash"}, "mgRun"),
        Names("Menus/AutosaveNotification.qzmenu", kPrompts, {"intro", "idle", "buttonPrompt", "outro"}, "save"),
        Names("Menus/MainMenuAlt.qzmenu", Join({Numbered("world", 1, 5), {"buttons"}, kPrompts}),
              Join({{"intro", "idle", "outro", "connecting"}, Numbered("idleWorld", 1, 5)}), "mgRun", kButtons),
        Names("Menus/WorldMap.qzmenu",
              Join({Numbered("eyesWorld", 1, 5),
                    Numbered("nameWorld", 1, 5),
                    Numbered("selectWorld", 1, 5),
                    Numbered("world", 2, 5, "Unlocked"),
                    Numbered("arrow", 1, 4),
                    {"globalScore", "globalGold"},
                    kPrompts}),
              Join({{"intro", "idle", "outro"}, Numbered("revealWorld", 2, 5)}), "", kHighlights),
        Names("Menus/levelMapHUD.qzmenu",
              Join({{"totalGoldCount", "levelName", "goldCount", "levelGold", "bossIcon", "retroPrompt", "iconRetro",
                     "retroBeaten", "iconCoin", "iconCoinOff", "iconKey", "iconKeyOff", "difficulty", "difficultyEasy",
                     "difficultyNormal", "difficultyHard", "playerIconLayer"},
                    kPrompts}),
              {"intro", "idle", "outro", "outroBack", "outroForward", "outroBoss", "retroBeaten", "changeDifficulty"}),
        Names("Menus/NodeIcons.qzmenu",
              {"levelAvailable", "levelBeaten", "levelPerfect", "levelBoss", "perfectEasy", "perfectNormal",
               "perfectHard", "perfectPlusEasy", "perfectPlusNormal", "perfectPlusHard", "iconLock", "goldRequired",
               "keyVault", "vaultClosed", "vaultOpen", "playerIconLayer"},
              {"idle", "perfectEasy", "perfectNormal", "perfectHard", "perfectPlusEasy", "perfectPlusNormal",
               "perfectPlusHard", "padlockOpen", "keyUnlock"}),
        Names("Menus/RetroTransition.qzmenu", {}, {"intro"}),
        Names("Menus/HUDStart.qzmenu",
              {"keyFull", "keyEmpty", "coinFull", "find", "boss", "keyPalace", "character", "charNSR", "charDPL",
               "charGTF", "charHX", "charClg", "LevelNum", "LevelName", "noOnline", "online", "offline"},
              {"Intro", "Idle", "Outro"}),
        Names("Menus/HUDMode.qzmenu", {"Hyper", "Mega", "Super", "Ultra", "Extra"}, {"Mode"}),
        Names("Menus/HUDCollect.qzmenu",
              {"bossIcon", "tagGold", "tagKey", "keyEmpty", "keyFull", "tagCoin", "coinEmpty", "coinFull", "totalGold",
               "numGold", "score1", "score2", "loopGood", "loopGreat", "loopAwesome", "loopPerfect", "dance"},
              {"Intro", "Idle", "Outro", "bonus"}),
        Names("Menus/DRCRetroHUD.qzmenu",
              Join({{"score", "numGold"},
                    Numbered("life", 1, 3),
                    {"retroWin", "retroLose", "winCount", "pause", "selectResume", "selectQuit"},
                    kPrompts}),
              {"win", "lose", "unlockMGIntro", "unlockMGIdle", "unlockMGOutro", "pauseIntro", "pauseOutro"}),
        Names("Menus/HeadScores.qzmenu", Numbered("world", 1, 5), {"intro"}),
        Names("Menus/RewardPopup.qzmenu", {"rewardBody"}, {"popup"}),
        Names("Menus/CostumePopup.qzmenu", {"costumeBody"}, {"popup"}),
        Names("Menus/Checkpoint.qzmenu", {}, {"intro"}),
        Names("Menus/TargetBonus.qzmenu", Join({Numbered("ring", 1, 5), {"bullseye"}}), {"intro"}),
        Names("Menus/PauseMenu.qzmenu",
              Join({Numbered("plus", 1, 4),
                    {"levelName", "numGold", "totalGold", "score", "keyEmpty", "keyFull", "coinEmpty", "coinFull",
                     "bossIcon", "pluses", "tagGold"}}),
              {"Intro", "introQuick", "Idle", "Outro", "transition"}, "", kButtons),
        Names("Menus/ChallengeEnd1P.qzmenu",
              Join({{"gold",
                     "goldNone",
                     "goldSome",
                     "slashGold",
                     "numGold",
                     "totalGold",
                     "pluses",
                     "plusNone",
                     "plusSome",
                     "slashPlus",
                     "numPlus",
                     "totalPlus",
                     "treasure",
                     "treasurePic",
                     "treasureCheck",
                     "key",
                     "keyLocked",
                     "keyEmpty",
                     "keyFull",
                     "boss",
                     "score",
                     "alternateExit",
                     "perfect",
                     "perfectPlus",
                     "characterCard",
                     "checkpointBonus",
                     "leaderboardText",
                     "leaderboardButton1",
                     "leaderboardButton2"},
                    kPrompts}),
              {"intro", "idle", "outro", "perfect", "perfectPlus", "leaderboardOutro"}),
        Names("Menus/Error.qzmenu",
              {"errorTextField", "buttonsDefault1", "buttonsDefault2", "buttonsController1", "buttonsController2",
               "inputGeneral", "inputChoices"},
              {"intro", "idle", "outro"}),
        Names("Menus/AutoSaveLoad.qzmenu", {}, {"save"}),
    };
    // Each world's map: the map with its node layer, the world's hidden
    // character (worlds 1 to 4 name a placeholder in the world table), the
    // boss sign and the difficulty.
    for (int w = 0; w < kMainWorldCount; ++w) {
        // Worlds count from zero in the table and from one in the file names, so w = 0 is
        // Menus/levelMap1.qzmenu.
        MenuNames map = Names("Menus/levelMap" + std::to_string(w + 1) + ".qzmenu",
                              {"map", "levelIconLayer", "bossIcon", "difficulty"}, {"idle"});
        // This name goes straight to strcmp and then into a string, so every main world needs a
        // non-null characterElement, placeholder or not.
        const char* hidden = GetWorldInfo(w).characterElement;
        if (std::strcmp(hidden, "TODO") != 0) map.widgets.push_back(hidden);
        menus.push_back(map);
    }
    return menus;
}

// CheckMenu only asks whether a name exists; these entries also pin the class. The same widget
// name can need different classes: playerIconLayer is a "playerIconLayer" in the level map HUD but
// a "ProceduralImage" in the node icons.
const CustomName kCustomWidgets[] = {
    {"Menus/levelMap1.qzmenu", "map", "levelMap"},
    {"Menus/levelMap1.qzmenu", "levelIconLayer", "levelIconLayer"},
    {"Menus/levelMapHUD.qzmenu", "playerIconLayer", "playerIconLayer"},
    {"Menus/NodeIcons.qzmenu", "playerIconLayer", "ProceduralImage"},
    {"Menus/ChallengeEnd1P.qzmenu", "characterCard", "ProceduralImage"},
};

// Sound groups loaded by name: the commercials' and their jingle's.
const char* const kNamedGroups[] = {"ProdIntro", "ProdBacon",  "ProdBrine",  "ProdBurger",  "ProdSorrel", "ProdGrinds",
                                    "ProdGrit",  "ProdTolbek", "ProdWumble", "ProdKravnit", "ProdTurtle"};

// Asks the package that would serve the name whether it has the file, without loading anything. No
// package for the name counts as missing, the same as a package without the file.
bool InData(const char* name) {
    ResourcePackage* package = ResourceManager::GetPackageForName(name);
    return package != nullptr && package->HasFile(name);
}

// Returns null after printing the miss, so callers just return and the file is reported once.
// Otherwise the caller owns the result and must release it.
MenuResource* LoadMenu(const std::string& file) {
    if (!InData(file.c_str())) {
        std::printf("FAIL %s is missing\n", file.c_str());
        return nullptr;
    }
    MenuResource* resource = MenuResource::Load(file.c_str());
    // The load is run to its end here, so that callers can build a Menu from the resource straight
    // away.
    PumpLoads();
    return resource;
}

// Misses are printed as FAIL lines instead of stopping the check, so one run lists every missing
// name of a menu. It looks up the listed names first, then walks the menu's own widgets for
// highlights and nested menus.
void CheckMenu(const MenuNames& names) {
    MenuResource* resource = LoadMenu(names.file);
    if (resource == nullptr) return;
    const char* file = names.file.c_str();
    Menu menu(resource);
    for (const std::string& name : names.widgets)
        if (menu.FindWidget(name.c_str()) == nullptr) std::printf("FAIL %s: no widget \"%s\"\n", file, name.c_str());
    for (const std::string& name : names.animations)
        if (menu.FindAnimation(name.c_str()) == nullptr)
            std::printf("FAIL %s: no animation \"%s\"\n", file, name.c_str());
    // These two counts catch a loop that checked nothing: a menu with no sub-menu, or no focusable
    // widget, would otherwise pass without a word.
    int nested = 0;
    int focusable = 0;
    for (int i = 0; i < menu.widgets.Num(); ++i) {
        Widget* widget = menu.widgets[i];
        // A slot in the list may be null, and the calls below need a widget.
        if (widget == nullptr) continue;
        if (names.highlights != kNoHighlights && widget->IsFocusable()) {
            ++focusable;
            // The name is appended as it stands, with no change of case: a focusable widget named
            // "Resume" needs one called "selectResume".
            const std::string highlight = std::string("select") + widget->name;
            if (menu.FindWidget(highlight.c_str()) == nullptr)
                std::printf("FAIL %s: no widget \"%s\"\n", file, highlight.c_str());
        }
        // The type test is what makes the cast below valid. The animation is looked for in the
        // nested menu, not in the menu that holds it, and a sub-menu widget with no nested menu
        // counts as a miss.
        if (!names.nestedAnimation.empty() && widget->GetType() == kWidgetSubMenu) {
            ++nested;
            Menu* inner = static_cast<SubMenuWidget*>(widget)->nested;
            if (inner == nullptr || inner->FindAnimation(names.nestedAnimation.c_str()) == nullptr)
                std::printf("FAIL %s: sub-menu \"%s\" has no animation \"%s\"\n", file, widget->name,
                            names.nestedAnimation.c_str());
        }
    }
    // With an animation asked for, at least one sub-menu has to be there to hold it.
    if (!names.nestedAnimation.empty() && nested == 0) std::printf("FAIL %s: no sub-menu\n", file);
    // Under kHighlights a menu without focusable widgets is accepted; under kButtons it is a
    // failure, since there would be nothing to choose.
    if (names.highlights == kButtons && focusable == 0) std::printf("FAIL %s: nothing to focus\n", file);
    resource->Release();
}

void CheckCustomWidget(const CustomName& custom) {
    MenuResource* resource = LoadMenu(custom.file);
    if (resource == nullptr) return;
    {
        // The inner block ends the menu's life before its resource is released below.
        Menu menu(resource);
        Widget* widget = menu.FindWidget(custom.widget);
        // The order of these tests matters: the widget must exist before its type is read, and
        // must be a custom widget before the cast and the class name can be used.
        if (widget == nullptr || widget->GetType() != kWidgetCustom ||
            std::strcmp(static_cast<CustomWidget*>(widget)->className, custom.className) != 0)
            std::printf("FAIL %s: \"%s\" is no \"%s\" widget\n", custom.file, custom.widget, custom.className);
    }
    resource->Release();
}

// The first model node and camera node the cutscene screen takes, and the
// bone channel that times the scene.
void CheckCutscene(int number) {
    // Kept as a string of its own, since the name is used for the check, the load and each
    // message.
    const std::string file = CutsceneScreen::GetEntry(number).sceneFile;
    if (!InData(file.c_str())) {
        std::printf("FAIL %s is missing\n", file.c_str());
        return;
    }
    SceneResource* scene = SceneResource::Get(file.c_str());
    PumpLoads();
    // The load is pumped first, so loaded is final here. Both counts are tested before record 0 is
    // used; the camera is checked by its record alone, while the model goes on to be built.
    if (!scene->loaded || scene->modelNodeRecords.Num() == 0 || scene->cameraNodeRecords.Num() == 0) {
        std::printf("FAIL %s: no model node and camera node\n", file.c_str());
    } else {
        // The bone channel is looked up on a node, not on the record, so a node is made from the
        // first model record and released again before the scene.
        SceneNode* model = SceneNode::CreateFromRecord(scene, scene->modelNodeRecords[0]);
        const AnimBinding* bones = static_cast<SceneModelNode*>(model)->FindAnimBinding(kAnimBones);
        // A channel without clips is as useless for timing as no channel, so both are reported
        // alike.
        if (bones == nullptr || bones->GetClipCount() == 0)
            std::printf("FAIL %s: the model node has no bone channel to time the scene\n", file.c_str());
        model->Release();
    }
    scene->Release();
}

// Every image the character list names for each costume of the demo
// character (slot 0) loads as a texture.
void CheckCharacterImages() {
    // The costume count and the image names come from this list, so it stays loaded until the loop
    // is done.
    LoadCharacterList();
    const int costumes = GetCostumeCount(0);
    // Without this line, a character with no costumes would skip the loop and pass.
    if (costumes == 0) std::printf("FAIL the demo character has no costume\n");
    for (int k = 0; k < costumes; ++k) {
        // Four images per costume: the card, the selector, the platform and the map icon. Each is
        // checked on its own, so one bad name does not hide the next.
        for (const char* image : {GetCostumeCardName(0, k), GetCostumeSelectorModelName(0, k),
                                  GetCostumePlatformModelName(0, k), GetCostumeMapIconName(0, k)}) {
            // Null is tested before the first character is read. An unnamed image is reported by
            // costume number, since there is no file name to give.
            if (image == nullptr || image[0] == '\0') {
                std::printf("FAIL costume %d of the demo character names no image\n", k);
                continue;
            }
            // A missing file gets its own message, apart from one that is there but does not load
            // as a texture.
            if (!InData(image)) {
                std::printf("FAIL %s (costume %d of the demo character) is missing\n", image, k);
                continue;
            }
            TextureHandle* texture = TextureHandle::FromName(image);
            // Pumped for each image, so that its load has run before the texture is released.
            PumpLoads();
            if (texture == nullptr) std::printf("FAIL %s does not load as a texture\n", image);
            if (texture != nullptr) texture->Release();
        }
    }
    UnloadCharacterList();
}

// Adds nothing to the shared fixture; it gives this test its own suite name.
class DemoDataNamesTest : public DemoDataTest {};

}  // namespace

TEST_F(DemoDataNamesTest, TheRoadsFilesHoldEveryNameTheirScreensLookUp) {
    // Taken before the run starts, as the lambda uses it by reference for starting the renderer.
    const std::string dir = m_temp.Path();
    // All the checks run inside one GL run, whose result goes to ExpectCleanGLRun. This is why the
    // helpers print their misses and use no gtest assertions.
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        // The resource types are registered before the menu system starts and before anything is
        // loaded, and come off in reverse order at the end.
        AnimResource::RegisterType();
        SceneResource::RegisterType();
        EffectsResource::RegisterType();
        InitMenuSystem();
        for (const MenuNames& names : RoadMenus()) CheckMenu(names);
        for (const CustomName& custom : kCustomWidgets) CheckCustomWidget(custom);
        // Cutscene numbers run from 0 to 6, both included; a cutscene added to the screen's table
        // needs this bound raised.
        for (int number = 0; number <= 6; ++number) CheckCutscene(number);
        CheckCharacterImages();

        // Sound starts after the menu, scene and image checks, as just the named groups below need
        // it.
        StartSoundSystem();
        for (const char* group : kNamedGroups) {
            SoundBankResource* bank = LoadSoundGroupByName(group);
            // The bank is asked for first and loaded by the pump; testing it any earlier could
            // report a group that was still on its way.
            PumpLoads();
            if (!IsSoundBankLoaded(bank)) std::printf("FAIL sound group \"%s\" does not load\n", group);
            // Released whether or not it loaded, so each group is done with before the next is
            // asked for.
            ReleaseSoundBank(bank);
        }
        // One more pump after the last release, while the sound system is still up.
        PumpLoads();
        ShutdownSoundSystem();

        // Taken down in the reverse of the starting order: menus, then the resource types, then
        // the renderer that was started first.
        ShutdownMenuSystem();
        EffectsResource::UnregisterType();
        SceneResource::UnregisterType();
        AnimResource::UnregisterType();
        StopRenderer();
    }));
}
