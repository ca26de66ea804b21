/*
 * Builds a boss's demo data in memory and writes it as four files: an animated character, two beam
 * scenes and an effects file. BoxScene supplies the single-node scene that both the character and
 * the beams are made from, so they differ just in name and scale. The writer creates the folders
 * first, then writes file after file and stops at the first that fails.
 */
#include "tools/mkdata/DemoGearsBoss.h"

#include <filesystem>
#include <system_error>

#include "tools/mkdata/DemoEffects.h"
#include "tools/mkdata/DemoModels.h"

namespace {

constexpr float kBodyScale = 3.0f;

// Intro, running by phase (501 to 503), 504 unused by the states, hit,
// restart, landing and defeat, by set id.
struct BossSet {
    // Also the suffix of the clip's name: set 503 plays "BossTechno_503".
    int32_t id;
    bool loop;
};
constexpr BossSet kSets[] = {{500, true},  {501, true},  {502, true},  {503, true}, {504, true},
                             {505, false}, {506, false}, {507, false}, {508, false}};

// One model node at record 0, scaled.
SceneFileDef BoxScene(const char* name, float sx, float sy, float sz) {
    SceneFileDef scene;
    scene.models.push_back(DemoModel());
    SceneNodeDef node;
    node.name = name;
    node.type = 2;
    // An index into scene.models, valid because the one model was pushed above.
    node.model.model = 0;
    node.flags = 2;  // has scale
    node.transform[7] = sx;
    node.transform[8] = sy;
    node.transform[9] = sz;
    scene.nodes.push_back(node);
    return scene;
}

}  // namespace

CharanimFileDef DemoGearsBossAnim() {
    CharanimFileDef file;
    file.name = "BossTechno";
    file.scene = BoxScene("BossTechno", kBodyScale, kBodyScale, kBodyScale);
    file.mainNode = 0;
    for (const BossSet& set : kSets) {
        CharanimSetDef record;
        record.id = set.id;
        // Taken before the clip is pushed, so it is the index that clip is about to get: set 503,
        // the fourth, has firstClip 3. Moving the push above this line would make each set point
        // one clip too far.
        record.firstClip = static_cast<int32_t>(file.clips.size());
        record.clipCount = 1;
        CharanimClipDef clip;
        clip.name = file.name + "_" + std::to_string(set.id);
        clip.loop = set.loop ? 1u : 0u;
        file.clips.push_back(clip);
        file.sets.push_back(record);
    }
    return file;
}

SceneFileDef DemoGearsBossBeam(int variant) {
    // A variant other than 0 gives the thicker beam. Both are 16 long on x.
    const float thickness = variant == 0 ? 0.3f : 0.5f;
    return BoxScene(variant == 0 ? "bs_beam" : "bs_beam2", 16.0f, thickness, thickness);
}

EffectsFileDef DemoGearsBossEffects() {
    // The demo effects' burst under the boss's shot name.
    EffectsFileDef def = DemoEffects();
    // The assignment replaces the whole list, so "bossShoot" is the one effect left; the rest of
    // the def stays as DemoEffects made it.
    def.effects = {{"bossShoot", {0}}};
    return def;
}

bool WriteDemoGearsBoss(const std::string& outDir, std::string* error) {
    for (const char* sub : {"/Models/Characters", "/Effects/Beats"}) {
        const std::string dir = outDir + sub;
        std::error_code created;
        std::filesystem::create_directories(dir, created);
        if (created) {
            *error = "cannot create " + dir;
            return false;
        }
    }
    const std::string characters = outDir + "/Models/Characters/";
    // The && chain stops at the first failure, so *error keeps that file's reason; files written
    // before it stay on disk.
    return WriteCharanimFile(characters + "BossTechno.charanim", DemoGearsBossAnim(), error) &&
           WriteSceneFile(characters + "bs_beam.qzscn", DemoGearsBossBeam(0), error) &&
           WriteSceneFile(characters + "bs_beam2.qzscn", DemoGearsBossBeam(1), error) &&
           WriteEffectsFile(outDir + "/Effects/Beats/level4.qzefx", DemoGearsBossEffects(), error);
}
