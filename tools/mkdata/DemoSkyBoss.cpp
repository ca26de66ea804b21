#include "tools/mkdata/DemoSkyBoss.h"

#include <filesystem>
#include <system_error>

#include "tools/mkdata/DemoBeats.h"
#include "tools/mkdata/DemoEffects.h"
#include "tools/mkdata/DemoLevelScenes.h"
#include "tools/mkdata/DemoModels.h"

namespace {

const char kShotScene[] = "Scenes/Beats/bossShot.qzscn";
const char kFireballScene[] = "Scenes/Beats/bossFireball.qzscn";
const char kPadScene[] = "Scenes/Beats/bossPad.qzscn";
const char kNone[] = "none.yet";

BeatLibraryRecordDef BossBeat(const char* name, int32_t type, float width, float height, const char* scene,
                              float velocityX) {
    BeatLibraryRecordDef record;
    record.name = name;
    record.type = type;
    record.width = width;
    record.height = height;
    record.sceneLists = {scene, scene, scene, kNone};
    record.effectNames = {"", "Burst", "Burst"};
    record.approachVelocity = {velocityX, 0.0f};
    return record;
}

// One model node standing for the whole body, `lift` above its place, in a
// colour of its own so that a frame tells it from the level's orange boxes.
SceneFileDef BodyScene(const char* name, float scale, float lift, uint32_t color) {
    SceneFileDef scene;
    scene.models.push_back(DemoModel());
    scene.models[0].materials[0].diffuseColor = color;
    SceneNodeDef node;
    node.name = name;
    node.type = 2;
    node.model.model = 0;
    node.flags = 8 | 2;  // moved and scaled
    node.transform[1] = lift;
    node.transform[7] = node.transform[8] = node.transform[9] = scale;
    scene.nodes.push_back(node);
    return scene;
}

bool MakeDirectory(const std::string& dir, std::string* error) {
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (!created) return true;
    *error = "cannot create " + dir;
    return false;
}

}  // namespace

ChallengeDef DemoSkyBossLevel() {
    ChallengeDef level;
    // Ground from behind the boss level's run-in (96 units before the start)
    // to past the end cannon and its target.
    for (int32_t x = -112; x <= 688; x += 16) level.tiles.push_back(ChallengeTileDef{1, x, 0, false});
    level.objects.push_back(ChallengeObjectAt("LevelStart", 2, 0));
    // The entrance takes the first 80 units; then shots low and high into
    // the lanes. The fireballs come from behind, past the boss (which dives
    // after them) and under the runner, who lands on them: a strike. Past
    // the checkpoint the pad's super jump marks the target that the second
    // dive meets; that dive's fireball flies high, out of the runner's reach
    // (a strike on it would stay pending through the hit and stop the next
    // fireball before the boss could dive). A low shot, the third fireball.
    for (int32_t x : {120, 150}) level.objects.push_back(ChallengeObjectAt("BossShot", x, 1));
    level.objects.push_back(ChallengeObjectAt("BossShot", 170, 5));
    level.objects.push_back(ChallengeObjectAt("BossFireball", 200, 1));
    level.objects.push_back(ChallengeObjectAt("CheckPoint", 260, 0));
    level.objects.push_back(ChallengeObjectAt("BossStrikePad", 300, 0));
    level.objects.push_back(ChallengeObjectAt("BossFireball", 320, 5));
    level.objects.push_back(ChallengeObjectAt("BossShot", 380, 1));
    level.objects.push_back(ChallengeObjectAt("BossFireball", 420, 1));
    level.objects.push_back(ChallengeObjectAt("LevelEnd", 540, 0));
    return level;
}

void AddDemoSkyBossBeats(BeatLibraryDef* library) {
    library->records.push_back(BossBeat("BossShot", 61, 0.5f, 0.5f, kShotScene, 30.0f));
    library->records.push_back(BossBeat("BossFireball", 62, 1.0f, 1.0f, kFireballScene, 20.0f));
    library->records.push_back(BossBeat("BossStrikePad", 63, 2.0f, 0.5f, kPadScene, 0.0f));
}

CharanimFileDef DemoSkyBossAnim(bool plane) {
    CharanimFileDef file;
    file.name = plane ? "Boss1Plane" : "Boss1";
    file.effectName = "";
    // The villain stands on its plane, which shares its place.
    file.scene = plane ? BodyScene(file.name.c_str(), 2.0f, 0.0f, kDemoSkyPlaneColor)
                       : BodyScene(file.name.c_str(), 1.0f, 1.5f, kDemoSkyBossColor);
    file.mainNode = 0;
    // The body's sets 100..113; the plane's the same + 14, and 13 with a body set of none.
    const int32_t first = plane ? 114 : 100;
    std::vector<int32_t> ids;
    for (int32_t id = first; id < first + 14; ++id) ids.push_back(id);
    if (plane) ids.push_back(13);
    for (int32_t id : ids) {
        CharanimSetDef set;
        set.id = id;
        set.firstClip = static_cast<int32_t>(file.clips.size());
        set.clipCount = 1;
        CharanimClipDef clip;
        clip.name = file.name + "_" + std::to_string(id);
        clip.loop = id == 113 || id == 127 ? 0u : 1u;
        file.clips.push_back(clip);
        file.sets.push_back(set);
    }
    return file;
}

EffectsFileDef DemoSkyBossEffects() {
    // The demo effects' particles under the boss's names: a burst at the
    // shot, a slow puff at the charge, a spray that plays out for the trail.
    EffectsFileDef def = DemoEffects();
    def.effects = {{"bossShoot", {0}}, {"bossCharge", {2}}, {"FireballTrail", {1}}};
    return def;
}

bool WriteDemoSkyBoss(const std::string& outDir, std::string* error) {
    for (const char* dir :
         {"/Gameplay/Level1", "/Models/Level1", "/Models/Characters", "/Effects/Beats", "/Scenes/Beats"})
        if (!MakeDirectory(outDir + dir, error)) return false;
    // The first level's scenery under this level's name.
    SceneFileDef levelScene = DemoLevelSceneOneOne();
    levelScene.nodes[0].name = "level1-20";
    return WriteChallengeFile(outDir + "/Gameplay/Level1/1-20.challenge", DemoSkyBossLevel(), error) &&
           WriteSceneFile(outDir + "/Models/Level1/1-20.qzscn", levelScene, error) &&
           WriteSceneFile(outDir + "/" + kShotScene, DemoBeatScene("bossShot", 0.5f), error) &&
           WriteSceneFile(outDir + "/" + kFireballScene, DemoBeatScene("bossFireball", 1.0f), error) &&
           WriteSceneFile(outDir + "/" + kPadScene, DemoBeatScene("bossPad", 1.0f), error) &&
           WriteCharanimFile(outDir + "/Models/Characters/Boss1.charanim", DemoSkyBossAnim(false), error) &&
           WriteCharanimFile(outDir + "/Models/Characters/Boss1Plane.charanim", DemoSkyBossAnim(true), error) &&
           WriteEffectsFile(outDir + "/Effects/Beats/level1.qzefx", DemoSkyBossEffects(), error);
}
