/*
 * Builds the world a beat test runs in and takes it down again: one active player, a current level
 * with its challenge, run records, and a sound manager fed from files in a temporary directory.
 * The sound manager's play requests go through an observer into one shared list, while volumes,
 * notes and random draws come from fixed functions, so a test can predict them. Tests make beats
 * with MakeBeat, fire their spawn trigger with Spawn and advance them with Step. Teardown destroys
 * beats before templates and finishes pending loads before the sound manager goes.
 */
#include "tests/game/beats/BeatFamilyTestKit.h"

#include <chrono>
#include <string>

#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/resource/ResourceManager.h"
#include "game/beats/BeatSavedRequests.h"
#include "game/bosses/LevelBoss.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/GameRandom.h"
#include "game/levels/GameResourcePools.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameImage.h"
#include "game/sound/NotePlayer.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/game/sound/SoundTestSupport.h"

namespace {

std::vector<int32_t> g_draws;
size_t g_nextDraw = 0;

// After ScriptDraws({5, 2}) the calls return 5, 2, 0, 0 and so on.
int32_t ScriptedDraw() { return g_nextDraw < g_draws.size() ? g_draws[g_nextDraw++] : 0; }
void Record(const SoundPlayRequest& request) { BeatFamilyTestSounds().push_back(request); }
// Key 250 answers 0.25, so a recorded volume tells which key was used.
float KeyAsVolume(int key) { return static_cast<float>(key) / 1000.0f; }
// The same 7 as kNote in the fixture, which tests compare against; change both together.
int SetNote(int, float, uint32_t) { return 7; }

// The sound banks load in the background: done before the manager goes.
void PumpLoads() {
    // Loads advance only while UpdateFileRequests is called, so this loop drives them. The 20
    // second limit turns a stuck load into a test failure instead of a hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ResourceManager::IsLoading() && std::chrono::steady_clock::now() < deadline) UpdateFileRequests();
    ASSERT_FALSE(ResourceManager::IsLoading());
}

}  // namespace

std::vector<SoundPlayRequest>& BeatFamilyTestSounds() {
    // The list outlives each test, which is why SetUp clears it.
    static std::vector<SoundPlayRequest> sounds;
    return sounds;
}

std::vector<SoundPlayRequest>& BeatFamilyTest::Sounds() { return BeatFamilyTestSounds(); }

void BeatFamilyTest::ScriptDraws(const std::vector<int32_t>& draws) {
    // A second call drops any draws left over and starts at the new first value.
    g_draws = draws;
    g_nextDraw = 0;
    SetGameRandomSource(ScriptedDraw);
}

void BeatFamilyTest::SetUp() {
    BeatTest::SetUp();
    SetPlayer(0, &m_player);
    ActivatePlayer(0);
    CreateWorlds();
    // PlayLevel dereferences GetWorld(0), so the worlds must exist by now.
    PlayLevel(0, 3);
    CreateRunRecords();
    CreatePlayerModesWithoutEffects();
    ResetSaveGameData(*SaveGame::GetData());

    AudioTestReset();
    WriteSoundData(m_temp, TestSoundProject(), SoundProjectBytes(TestSoundProject()));
    InitFileRequests(PlatformConfig());
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, m_temp.Join("data").c_str(), kPathSize);
    ResourceManager::Init(config);
    CreateGameResourcePools();
    SoundManager::Create();
    PumpLoads();
    Sounds().clear();
    SoundManager::SetPlayObserver(Record);
    SoundManager::SetLevelVolumeSource(KeyAsVolume);
    NotePlayer::SetPickSource(SetNote);
}

void BeatFamilyTest::TearDown() {
    // Instances go before the templates they were created from.
    m_beats.clear();
    m_templates.clear();
    NotePlayer::SetPickSource(nullptr);
    SoundManager::SetPlayObserver(nullptr);
    SoundManager::SetLevelVolumeSource(nullptr);
    // A test may have started further loads; they finish while the sound manager still exists.
    PumpLoads();
    SoundManager::Destroy();
    DestroyGameResourcePools();
    CancelFileRequests();
    ResourceManager::Shutdown();
    AudioTestReset();

    ResetSaveGameData(*SaveGame::GetData());
    DestroyPlayerModes();
    DestroyRunRecords();
    DestroyWorlds();
    SetCurrentLevelIndex(-1);
    DeactivatePlayer(0);
    BeatTest::TearDown();
}

// The fixture keeps ownership. The returned pointer stays good as more beats are made, because the
// growing vector moves only the unique_ptrs, and it ends at TearDown.
BeatInstance* BeatFamilyTest::MakeBeat(BeatTemplate* beatTemplate, float x, float y, uint8_t flag) {
    BeatSpawnRequest request = Placement(beatTemplate, x, y);
    request.flag = flag;
    m_beats.emplace_back(beatTemplate->CreateInstance(0, request));
    return m_beats.back().get();
}

void BeatFamilyTest::PlayLevel(int world, int level, LevelBoss* boss) {
    SetCurrentWorldIndex(world);
    SetCurrentLevelIndex(level);
    World* current = GetWorld(world);
    current->SetLevelIndex(level);
    auto* challenge = new Challenge(world, level, nullptr);
    challenge->SetBoss(boss);
    current->SetChallenge(challenge);
}

// Only the runner's x moves, to four spawn distances before the beat: with a distance of 10 and a
// beat at 50, it stands at 10 for one trigger update. Calling UpdateTriggers rather than Update
// leaves the template's own step out.
void BeatFamilyTest::Spawn(BeatInstance* instance) {
    b2Vec2 at = m_player.position;
    m_player.position.x = instance->GetPosition().x - 4.0f * Tuning::BeatsDistanceSpawn;
    instance->UpdateTriggers(kStep);
    m_player.position = at;
}

void BeatFamilyTest::Step(BeatInstance* instance, int steps) {
    // Runner and instance alternate, so on each step the beat sees where the runner has just
    // moved.
    for (int i = 0; i < steps; ++i) {
        m_player.Step(kStep);
        instance->Update(kStep);
    }
}
