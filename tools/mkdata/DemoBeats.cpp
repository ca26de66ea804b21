/*
 * Builds two beat libraries and the one-node scenes that give their beats a look, then writes them
 * all below one output directory. Records refer to scenes and effects by name only. The scene
 * constants serve both as those names and as the output paths, so the two stay in step.
 */
#include "tools/mkdata/DemoBeats.h"

#include <filesystem>
#include <system_error>

#include "tools/mkdata/DemoModels.h"
#include "tools/mkdata/DemoSkyBoss.h"

namespace {

const char kEffects[] = "Effects/demo.qzefx";
const char kBlock[] = "Scenes/Beats/block.qzscn";
const char kGold[] = "Scenes/Beats/gold.qzscn";
// Fills the scene slots that have no scene, so each slot still carries a name.
const char kNone[] = "none.yet";

// A beat of the type w by h whose looks are the scene in groups 0 to 2
// (or nothing), with the activate effect "Burst".
BeatLibraryRecordDef Beat(const char* name, int32_t type, float width, float height, const char* scene) {
    BeatLibraryRecordDef record;
    record.name = name;
    record.type = type;
    record.width = width;
    record.height = height;
    const std::string look = scene != nullptr ? scene : kNone;
    record.sceneLists = {look, look, look, kNone};
    // A caller that wants other effects replaces all three slots, not just one.
    record.effectNames = {"", "Burst", ""};
    return record;
}

// A directory that already exists counts as success. The error_code overload reports failure
// through its argument instead of throwing.
bool MakeDirectory(const std::string& dir, std::string* error) {
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (!created) return true;
    *error = "cannot create " + dir;
    return false;
}

}  // namespace

BeatLibraryDef DemoCommonBeats() {
    BeatLibraryDef library;
    library.effectsName = kEffects;
    library.records.push_back(Beat("LevelStart", 29, 1.0f, 4.0f, nullptr));
    BeatLibraryRecordDef end = Beat("LevelEnd", 30, 1.0f, 4.0f, nullptr);
    end.params = EndSequenceParams(0, 2, 0);  // unlocks level 2 of the world played
    library.records.push_back(end);
    library.records.push_back(Beat("EndCannon", 58, 2.0f, 2.0f, kBlock));
    library.records.push_back(Beat("EndCannonBase", 31, 2.0f, 1.0f, kBlock));
    library.records.push_back(Beat("EndTarget", 59, 3.0f, 3.0f, kBlock));
    BeatLibraryRecordDef balloon = Beat("Balloon1", 57, 1.0f, 1.0f, kGold);
    // This drops the "Burst" that Beat() set and leaves only "Smoke" in the first slot.
    balloon.effectNames = {"Smoke", "", ""};
    library.records.push_back(balloon);
    library.records.push_back(Beat("CheckPoint", 33, 1.0f, 3.0f, kBlock));
    library.records.push_back(Beat("CheckPoint_Companion", 34, 1.0f, 2.0f, nullptr));
    return library;
}

BeatLibraryDef DemoLevel1Beats() {
    BeatLibraryDef library;
    library.effectsName = kEffects;
    BeatLibraryRecordDef gold = Beat("Gold", 18, 0.5f, 0.5f, kGold);
    // "Burst" is listed again because the assignment replaces the whole list; the coin has both
    // effects.
    gold.effectNames = {"Smoke", "Burst", ""};
    library.records.push_back(gold);
    library.records.push_back(Beat("Obstacle", 21, 1.0f, 1.0f, kBlock));
    AddDemoSkyBossBeats(&library);
    return library;
}

SceneFileDef DemoBeatScene(const char* name, float scale) {
    SceneFileDef scene;
    scene.models.push_back(DemoModel());
    SceneNodeDef part;
    part.name = name;
    part.type = 2;
    // An index into scene.models, where the demo model is the only entry.
    part.model.model = 0;
    // At scale 1 the flag and the transform keep their defaults. The gold scene passes 0.5, which
    // sets the flag and halves all three axes.
    if (scale != 1.0f) {
        part.flags = 2;  // has scale
        part.transform[7] = scale;
        part.transform[8] = scale;
        part.transform[9] = scale;
    }
    scene.nodes.push_back(part);
    return scene;
}

bool WriteDemoBeats(const std::string& outDir, std::string* error) {
    // The directories must exist before the writers open files in them.
    if (!MakeDirectory(outDir + "/Scenes/Beats", error) || !MakeDirectory(outDir + "/Gameplay/Beats", error))
        return false;
    // Writing stops at the first failure, with files already written left in place.
    return WriteSceneFile(outDir + "/" + kBlock, DemoBeatScene("block", 1.0f), error) &&
           WriteSceneFile(outDir + "/" + kGold, DemoBeatScene("gold", 0.5f), error) &&
           WriteBeatLibraryFile(outDir + "/Gameplay/Beats/common.beatlib", DemoCommonBeats(), error) &&
           WriteBeatLibraryFile(outDir + "/Gameplay/Beats/level1.beatlib", DemoLevel1Beats(), error);
}
