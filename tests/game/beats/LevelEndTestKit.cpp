/*
 * Builds the surroundings that tests of level ends need and hands back what happened in them as
 * plain values. SetUp writes generated library and effects files into the temporary data folder,
 * lets the beat managers load them, and only then creates the player modes and the effect pools. A
 * test spawns a beat by name and then reads the spawn queue or the effect pool as copied names and
 * positions. The exit level and exit world are global, so both SetUp and TearDown set them to -1.
 */
#include "tests/game/beats/LevelEndTestKit.h"

#include <chrono>

#include "authoring/BeatLibraryWriter.h"
#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsResource.h"
#include "engine/platform/FileRequest.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/SceneNode.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatLibraryResource.h"
#include "game/levels/EffectPools.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/ui/Hud.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/PlayerStatus.h"
#include "tests/engine/effects/EffectsTestSupport.h"
#include "tools/mkdata/DemoModeEffects.h"

namespace {

BeatLibraryRecordDef Record(const char* name, int32_t type, float width, float height) {
    BeatLibraryRecordDef record;
    record.name = name;
    record.type = type;
    record.width = width;
    record.height = height;
    record.sceneLists = {"none.yet", "none.yet", "none.yet", "none.yet"};
    return record;
}

std::string LibraryBytes() {
    BeatLibraryDef def;
    def.records.push_back(Record("LevelStart", 29, 1.0f, 4.0f));
    BeatLibraryRecordDef end = Record("LevelEnd", 30, 1.0f, 4.0f);
    end.params = EndSequenceParams(0, 2, 0);
    def.records.push_back(end);
    BeatLibraryRecordDef exit = Record("SecretEnd", 30, 1.0f, 4.0f);
    exit.params = EndSequenceParams(3, 7, 3);
    def.records.push_back(exit);
    // Two passes give six records, from EndCannon to OXTarget.
    for (const char* prefix : {"End", "OX"}) {
        def.records.push_back(Record((std::string(prefix) + "Cannon").c_str(), 58, 2.0f, 2.0f));
        def.records.push_back(Record((std::string(prefix) + "CannonBase").c_str(), 31, 2.0f, 1.0f));
        def.records.push_back(Record((std::string(prefix) + "Target").c_str(), 59, 3.0f, 3.0f));
    }
    def.records.push_back(Record("OtherBase", 31, 2.0f, 1.0f));
    def.records.push_back(Record("Balloon1", 57, 1.0f, 1.0f));
    def.records.push_back(Record("OXBalloon", 57, 1.0f, 1.0f));
    def.records.push_back(Record("CheckPoint", 33, 1.0f, 3.0f));
    def.records.push_back(Record("CheckPoint_Companion", 34, 1.0f, 2.0f));
    def.records.push_back(Record("Gate", 33, 1.0f, 3.0f));
    // 22 characters: its companion's name would not fit in a beat name.
    def.records.push_back(Record("CheckPointWithLongName", 33, 1.0f, 3.0f));
    std::string bytes;
    std::string error;
    // EXPECT and not ASSERT: a fatal gtest assertion needs a function that returns void.
    EXPECT_TRUE(BuildBeatLibraryFile(def, &bytes, &error)) << error;
    return bytes;
}

// Drives the file requests by hand until nothing is left to load. The deadline turns a load that
// hangs into a failed test.
void PumpLoads() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ResourceManager::IsLoading() && std::chrono::steady_clock::now() < deadline) UpdateFileRequests();
    ASSERT_FALSE(ResourceManager::IsLoading());
}

}  // namespace

void LevelEndTest::SetUp() {
    m_temp.WriteFile("data/Gameplay/Beats/common.beatlib", LibraryBytes());
    const std::vector<std::string> names = DemoModeEffectsFiles();
    // Index 7, for example, gets DemoModeEffects(3, true).
    for (size_t i = 0; i < names.size(); ++i)
        m_temp.WriteFile("data/" + names[i], EffectsBytes(DemoModeEffects(static_cast<int>(i % 5) + 1, i >= 5)));
    BeatFamilyTest::SetUp();
    SetPlayer(0, &m_end);
    // The types are registered before the managers are created, and the loads are finished before
    // the modes and pools are made.
    EffectsResource::RegisterType();
    RegisterBeatLibraryResourceType();
    CreateBeatManagers();
    PumpLoads();
    CreatePlayerModes();
    InitEffectPools();
    World::SetExitLevel(-1);
    World::SetExitWorld(-1);
    SetAlternateExitTaken(false);
    Hud::ClearLevelEndShown();
}

void LevelEndTest::TearDown() {
    DestroyBeatManagers();
    ShutdownEffectPools();
    DestroyPlayerModes();
    // Player modes without effects take over before the base class tears down.
    CreatePlayerModesWithoutEffects();
    World::SetExitLevel(-1);
    World::SetExitWorld(-1);
    SetAlternateExitTaken(false);
    for (int i = 0; i < 4; ++i) SetPlayerFinished(i, false);
    Hud::ClearLevelEndShown();
    BeatFamilyTest::TearDown();
    UnregisterBeatLibraryResourceType();
    EffectsResource::UnregisterType();
}

// The name must be one that LibraryBytes writes, since the template found is used at once.
// Returning the head of the active list relies on SpawnNow putting the new beat first.
BeatInstance* LevelEndTest::SpawnNamed(const char* name, float x, float y) {
    BeatTemplate* beatTemplate = Manager()->FindTemplate(name);
    BeatSpawnRequest request = Placement(beatTemplate, x, y);
    BeatParams::Assign(request.params, &beatTemplate->GetParams());
    Manager()->SpawnNow(request);
    return Manager()->GetActiveList();
}

// The names are copied into strings, so the result does not change with the queue.
std::vector<QueuedBeat> LevelEndTest::Queue() {
    std::vector<QueuedBeat> queue;
    for (const BeatSpawnRequest& request : Manager()->GetSpawnQueue())
        queue.push_back(QueuedBeat{request.beatTemplate->GetName(), request.x, request.y});
    return queue;
}

// A missing pool gives an empty list, just like a pool without effects.
std::vector<std::string> LevelEndTest::PooledEffects() {
    std::vector<std::string> names;
    SceneNode* pool = GetEffectPool(0);
    for (int i = 0; pool != nullptr && i < pool->GetEffectCount(); ++i) names.emplace_back(pool->GetEffect(i)->name);
    return names;
}
