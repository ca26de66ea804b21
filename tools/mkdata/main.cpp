// mkdata <out-dir>: writes the demo data directory. Each file format's demo
// files are written first; "package.toc" comes last so that it lists them all.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "authoring/PackageTocWriter.h"
#include "tools/mkdata/DemoAnims.h"
#include "tools/mkdata/DemoAutosaveNoticeMenu.h"
#include "tools/mkdata/DemoBeats.h"
#include "tools/mkdata/DemoBootMenu.h"
#include "tools/mkdata/DemoBrightnessMenu.h"
#include "tools/mkdata/DemoCharacterAnims.h"
#include "tools/mkdata/DemoCharacterSelectMenu.h"
#include "tools/mkdata/DemoCharacterUnlockedMenu.h"
#include "tools/mkdata/DemoCharacters.h"
#include "tools/mkdata/DemoCreditsMenu.h"
#include "tools/mkdata/DemoCutscenes.h"
#include "tools/mkdata/DemoCyberBoss.h"
#include "tools/mkdata/DemoEffects.h"
#include "tools/mkdata/DemoEnvironment.h"
#include "tools/mkdata/DemoFonts.h"
#include "tools/mkdata/DemoGearsBoss.h"
#include "tools/mkdata/DemoHudMenus.h"
#include "tools/mkdata/DemoIcons.h"
#include "tools/mkdata/DemoKeyPalaceMenu.h"
#include "tools/mkdata/DemoLeaderboardsMenu.h"
#include "tools/mkdata/DemoLevelMap.h"
#include "tools/mkdata/DemoLevelMusic.h"
#include "tools/mkdata/DemoLevelScenes.h"
#include "tools/mkdata/DemoLevels.h"
#include "tools/mkdata/DemoLoginMenu.h"
#include "tools/mkdata/DemoMainMenu.h"
#include "tools/mkdata/DemoMenus.h"
#include "tools/mkdata/DemoModeEffects.h"
#include "tools/mkdata/DemoModels.h"
#include "tools/mkdata/DemoNatureBoss.h"
#include "tools/mkdata/DemoOptionsMenu.h"
#include "tools/mkdata/DemoPauseMenu.h"
#include "tools/mkdata/DemoProductsMenu.h"
#include "tools/mkdata/DemoResultsMenu.h"
#include "tools/mkdata/DemoRewardsMenu.h"
#include "tools/mkdata/DemoScenes.h"
#include "tools/mkdata/DemoSettingsMenu.h"
#include "tools/mkdata/DemoSkyBoss.h"
#include "tools/mkdata/DemoSounds.h"
#include "tools/mkdata/DemoSplashMenu.h"
#include "tools/mkdata/DemoStatsMenu.h"
#include "tools/mkdata/DemoTextures.h"
#include "tools/mkdata/DemoTiles.h"
#include "tools/mkdata/DemoTuning.h"
#include "tools/mkdata/DemoWatersBoss.h"
#include "tools/mkdata/DemoWorldMap.h"
#include "tools/mkdata/EngineShaders.h"
#include "tools/mkdata/PostEffectShaders.h"

// Runs the writers one after another in a fixed order, each given the same output directory.
// Returns 2 for a wrong command line, 1 as soon as a step fails and 0 when all have succeeded.
// Nothing is rolled back here on failure: main leaves the output of earlier steps where it is.
int main(int argc, char** argv) {
    // argc counts the program name too, so 2 means exactly one argument. With none or with
    // several, only the usage line is printed and nothing is created.
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkdata <out-dir>\n");
        return 2;
    }
    std::string outDir = argv[1];
    std::error_code error;
    // Creates missing parent directories as well. The overload with an error_code reports a
    // failure through it instead of throwing, and a directory that already exists is no error.
    std::filesystem::create_directories(outDir, error);
    // The second test catches a path that exists but is something other than a directory, even if
    // the call above reported no error for it.
    if (error || !std::filesystem::is_directory(outDir)) {
        std::fprintf(stderr, "mkdata: cannot create %s\n", outDir.c_str());
        return 1;
    }

    // Shared by all the steps below. It is read only after a step has returned false, and that
    // branch leaves main, so text from one step can't turn up in the message of another.
    std::string reason;
    // The pattern for each step: a false result prints the program name, a label for the step and
    // the reason, then ends the run with 1. A new step needs its own label, since the reason alone
    // need not tell which writer failed.
    if (!WriteEngineShaders(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: shaders: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoTextures(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: textures: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoIcons(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: icons: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoAnims(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: anims: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoFonts(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: fonts: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoModels(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: models: %s\n", reason.c_str());
        return 1;
    }
    // Separate from the level scenes further down, which have their own writer and the label
    // "level scenes".
    if (!WriteDemoScenes(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: scenes: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoEffects(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: effects: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoMenus(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: menus: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoSplashMenus(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: splash menus: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoMainMenu(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: main menu: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoWorldMap(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: world map: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoHudMenus(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: HUD menus: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoModeEffects(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: mode effects: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoLevelMusic(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: level music: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoBeats(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: beats: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoTuning(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: tuning: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoSounds(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: sounds: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoTiles(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: tiles: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoCharacters(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: characters: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoLevelMap(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: level map: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoCharacterAnims(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: character animations: %s\n", reason.c_str());
        return 1;
    }
    // Four bosses follow in a row, each with its own writer and label, so a failure names the boss
    // concerned. The sky boss has its step further down, after the pause menu.
    if (!WriteDemoWatersBoss(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: Waters boss: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoNatureBoss(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: Nature boss: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoCyberBoss(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: Cyber boss: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoGearsBoss(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: Gears boss: %s\n", reason.c_str());
        return 1;
    }
    // Writes into the same Shaders directory as the engine's shaders, under other file names. If
    // that directory can't be made for an outDir of "out", the line printed is "mkdata:
    // post-effect shaders: cannot create out/Shaders".
    if (!WritePostEffectShaders(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: post-effect shaders: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoEnvironment(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: environment: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoLevels(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: levels: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoLevelScenes(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: level scenes: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoResultsMenu(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: results menu: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoPauseMenu(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: pause menu: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoSkyBoss(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: sky boss: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoCutscenes(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: cutscenes: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoBrightnessMenu(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: brightness menu: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoLoginMenu(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: login menu: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoRewardsMenu(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: rewards menu: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoStatsMenu(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: statistics menu: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoCreditsMenu(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: credits menu: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoLeaderboardsMenu(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: leaderboards menu: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoBootMenu(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: boot menu: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoAutosaveNoticeMenus(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: autosave notice: %s\n", reason.c_str());
        return 1;
    }
    // The label here is "commercials", not the products of the function's name, which matters when
    // tracing a message back to its step.
    if (!WriteDemoProductsMenu(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: commercials: %s\n", reason.c_str());
        return 1;
    }
    // Two writers share one label. The || stops at the first failure, so the settings menu is not
    // attempted once the options menu has failed, and the reason comes from whichever of the two
    // returned false.
    if (!WriteDemoOptionsMenu(outDir, &reason) || !WriteDemoSettingsMenu(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: options menus: %s\n", reason.c_str());
        return 1;
    }
    if (!WriteDemoKeyPalaceMenu(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: key palace unlock: %s\n", reason.c_str());
        return 1;
    }
    // Joined in the same way: the unlocked menu is written only after the select menu has
    // succeeded, and the label does not tell which of them failed.
    if (!WriteDemoCharacterSelectMenu(outDir, &reason) || !WriteDemoCharacterUnlockedMenu(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: character menus: %s\n", reason.c_str());
        return 1;
    }
    // Gets only the directory, with no list of what the steps above wrote. A new writer therefore
    // belongs above this call, or its files would be made after the contents list. Any earlier
    // failure returns before this point, so a run that breaks off never gets as far as writing the
    // list.
    if (!WritePackageToc(outDir, &reason)) {
        std::fprintf(stderr, "mkdata: package.toc: %s\n", reason.c_str());
        return 1;
    }
    // Reached only when every writer and the contents list have returned true, so a calling build
    // script can take 0 to mean that no step reported a failure.
    return 0;
}
