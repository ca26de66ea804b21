#include "tools/mkdata/DemoCyberBoss.h"

#include <filesystem>
#include <system_error>

#include "tools/mkdata/DemoEffects.h"
#include "tools/mkdata/DemoModels.h"

namespace {

constexpr float kMachineScale = 3.0f;

// Intro, keeping pace, firing, hit, restart, state 12 and defeat, by set id.
struct BossSet {
    int32_t id;
    bool loop;
};
constexpr BossSet kSets[] = {{400, true}, {401, true}, {402, false}, {403, false},
                             {404, true}, {405, true}, {406, false}};

SceneFileDef MachineScene() {
    SceneFileDef scene;
    scene.models.push_back(DemoModel());
    SceneNodeDef node;
    node.name = "BossPipes";
    node.type = 2;
    node.model.model = 0;
    node.flags = 2;  // has scale
    node.transform[7] = node.transform[8] = node.transform[9] = kMachineScale;
    scene.nodes.push_back(node);
    return scene;
}

}  // namespace

CharanimFileDef DemoCyberBossAnim() {
    CharanimFileDef file;
    file.name = "BossPipes";
    file.scene = MachineScene();
    file.mainNode = 0;
    for (const BossSet& set : kSets) {
        CharanimSetDef record;
        record.id = set.id;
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

EffectsFileDef DemoCyberBossEffects() {
    // The demo effects' particles under the boss's names: the tube smokes
    // for as long as it is on, the shot and the hits burst.
    EffectsFileDef def = DemoEffects();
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
    return WriteCharanimFile(outDir + "/Models/Characters/BossPipes.charanim", DemoCyberBossAnim(), error) &&
           WriteEffectsFile(outDir + "/Effects/Beats/level5.qzefx", DemoCyberBossEffects(), error);
}
