/*
 * Builds the boss's machine and its rider from one shared routine, and the boss's effects from the
 * demo effects library. Both bodies are the demo box at different scales, with a table of set ids
 * deciding which clips they get. The effects keep the library's materials, particles and emitters
 * and replace only the named list on top. Writing goes machine, rider, effects, and stops at the
 * first failure.
 */
#include "tools/mkdata/DemoCyberBoss.h"

#include <filesystem>
#include <system_error>

#include "tools/mkdata/DemoEffects.h"
#include "tools/mkdata/DemoModels.h"

namespace {

constexpr float kMachineScale = 3.0f;
constexpr float kRiderScale = 0.8f;

// Intro, keeping pace, firing, hit, restart, state 12 and defeat, by set id.
struct BossSet {
    int32_t id;
    // False for a clip that plays once, such as the hit and the defeat.
    bool loop;
};
constexpr BossSet kSets[] = {{400, true}, {401, true}, {402, false}, {403, false},
                             {404, true}, {405, true}, {406, false}};
// The rider's: drop-in, seated, intro flight, path, hit, defeat.
constexpr BossSet kRiderSets[] = {{407, true}, {408, true}, {409, true}, {410, true}, {411, false}, {412, false}};

// A scene of one model node, which is therefore node 0, the main node BodyAnim names.
SceneFileDef BodyScene(const char* name, float scale) {
    SceneFileDef scene;
    scene.models.push_back(DemoModel());
    SceneNodeDef node;
    node.name = name;
    node.type = 2;
    node.model.model = 0;
    node.flags = 2;  // has scale
    // Transform entries 7 to 9 are the scale in x, y and z; equal values keep the box's
    // proportions. The flag above marks them as present.
    node.transform[7] = node.transform[8] = node.transform[9] = scale;
    scene.nodes.push_back(node);
    return scene;
}

// N is deduced from the table, so a set added there needs no count changed here.
template <size_t N>
CharanimFileDef BodyAnim(const char* name, float scale, const BossSet (&sets)[N]) {
    CharanimFileDef file;
    file.name = name;
    file.scene = BodyScene(name, scale);
    file.mainNode = 0;
    for (const BossSet& set : sets) {
        CharanimSetDef record;
        record.id = set.id;
        // Read before the clip is added, so it is the index the clip is about to get: set 402,
        // third in its table, gets clip 2.
        record.firstClip = static_cast<int32_t>(file.clips.size());
        record.clipCount = 1;
        CharanimClipDef clip;
        // Joins the body's name and the set id, as in "BossPipes_402".
        clip.name = file.name + "_" + std::to_string(set.id);
        clip.loop = set.loop ? 1u : 0u;
        file.clips.push_back(clip);
        file.sets.push_back(record);
    }
    return file;
}

}  // namespace

CharanimFileDef DemoCyberBossAnim() { return BodyAnim("BossPipes", kMachineScale, kSets); }

CharanimFileDef DemoCyberBossRiderAnim() { return BodyAnim("BossPipesGrubbleWick", kRiderScale, kRiderSets); }

EffectsFileDef DemoCyberBossEffects() {
    // The demo effects' particles under the boss's names: the tube smokes
    // for as long as it is on, the shot and the hits burst.
    EffectsFileDef def = DemoEffects();
    // The numbers index the emitters of DemoEffects: 0 is the ring, 1 the spray and 2 the looping
    // puff. Reordering the emitters there would change these effects too.
    def.effects = {
        {"BossTube", {2}}, {"BossShoot", {0}}, {"BossHit1", {0, 1}}, {"BossHit2", {0, 1}}, {"BossHit3", {0, 1, 2}}};
    return def;
}

bool WriteDemoCyberBoss(const std::string& outDir, std::string* error) {
    for (const char* sub : {"/Models/Characters", "/Effects/Beats"}) {
        const std::string dir = outDir + sub;
        std::error_code created;
        std::filesystem::create_directories(dir, created);
        if (created) {
            *error = "cannot create " + dir;
            return false;
        }
    }
    // && stops at the first writer that fails, so *error keeps that writer's reason.
    return WriteCharanimFile(outDir + "/Models/Characters/BossPipes.charanim", DemoCyberBossAnim(), error) &&
           WriteCharanimFile(outDir + "/Models/Characters/BossPipesGrubbleWick.charanim", DemoCyberBossRiderAnim(),
                             error) &&
           WriteEffectsFile(outDir + "/Effects/Beats/level5.qzefx", DemoCyberBossEffects(), error);
}
