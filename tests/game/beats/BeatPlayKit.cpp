/*
 * Builds the surroundings that beats play into and records what they ask for. Set-up starts from a
 * fresh save image and then creates the run records, player modes and worlds; tear-down removes
 * these in reverse order. Popups and sound requests arrive through plain function observers, so
 * they are gathered in two file-wide lists, which the set-ups empty for the next test. The sound
 * fixture starts its services on top of the play fixture and stops the sound manager before
 * handing back to it.
 */
#include "tests/game/beats/BeatPlayKit.h"

#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "game/beats/BeatInstance.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/EffectPools.h"
#include "game/levels/GameResourcePools.h"
#include "game/levels/LevelTable.h"
#include "game/levels/play/Worlds.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameData.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/game/sound/SoundTestSupport.h"

namespace {

std::vector<SeenPopup> g_popups;
std::vector<SoundPlayRequest> g_sounds;

void SeePopup(const PlayerPopup& popup) {
    // The text is copied because the popup holds just a pointer, which need not stay valid after
    // the call. A null text is recorded as an empty string.
    g_popups.push_back(SeenPopup{popup, popup.text != nullptr ? popup.text : ""});
}
void HearSound(const SoundPlayRequest& request) { g_sounds.push_back(request); }

}  // namespace

void BeatPlayTest::SetUp() {
    BeatTest::SetUp();
    ResetSaveGameData(*SaveGame::GetData());
    CreateRunRecords();
    CreatePlayerModesWithoutEffects();
    CreateWorlds();
    SetCurrentWorldIndex(0);
    g_popups.clear();
    SetPlayerPopupObserver(&SeePopup);
    // A gamepad on player 0's slot, so that rumbles are queued.
    SetKeyboardInputActive(false);
    GetPlayerInputSlot(0).device = 0;
    GetPlayerInputSlot(0).rumbleCount = 0;
}

void BeatPlayTest::TearDown() {
    GetPlayerInputSlot(0).device = -1;
    GetPlayerInputSlot(0).rumbleCount = 0;
    SetKeyboardInputActive(true);
    SetPlayerPopupObserver(nullptr);
    // BeatTest's part goes first, while the worlds, modes and run records that beats play into
    // still exist.
    BeatTest::TearDown();
    DestroyWorlds();
    DestroyPlayerModes();
    DestroyRunRecords();
    ResetSaveGameData(*SaveGame::GetData());
    // Effects exist just in tests that called GiveEffects. The pools go before the effects file,
    // and the database is cleared once the file and the material are released.
    if (m_effects != nullptr) {
        ShutdownEffectPools();
        m_effects->Release();
        m_flat.reset();
        ResourceManager::GetDatabase().Clear();
    }
}

BeatInstance* BeatPlayTest::Place(BeatTemplate* beatTemplate, float x, float y, uint8_t flag) {
    BeatSpawnRequest request = Placement(beatTemplate, x, y);
    request.flag = flag;
    m_instances.emplace_back(beatTemplate->CreateInstance(0, request));
    return m_instances.back().get();
}

int32_t BeatPlayTest::Score() { return GetRunRecord(0)->GetScore(); }

int BeatPlayTest::Rumbles() { return GetPlayerInputSlot(0).rumbleCount; }

void BeatPlayTest::CompleteSpecialLevel(int world) {
    const LevelInfo* special = FindWorldSpecialLevel(world);
    ASSERT_NE(special, nullptr);
    SaveGame::MarkLevelCompleted(world, special->level, 0);
}

void BeatPlayTest::GiveEffects(BeatTemplate& beatTemplate) {
    // The first call loads the file. Later templates share it, each with its own reference taken
    // by SetEffects.
    if (m_effects == nullptr) {
        ResourceManager::GetDatabase().Init(64);
        m_flat = std::make_unique<CountingFlatMaterial>();
        EffectsFileDef def = OneEmitter(kEmitterStartBurst, 0.0f, 0.05f);
        def.effects = {{"Idle", {0}}, {"Third", {0}}};
        m_effectBytes = EffectsBytes(def);
        m_effects = LoadEffectsBytes(m_effectBytes);
        InitEffectPools();
    }
    // The effects come before the names, because a template without effects does not keep a name.
    beatTemplate.SetEffects(m_effects);
    beatTemplate.SetEffectName(kBeatEffectIdle, "Idle");
    beatTemplate.SetEffectName(kBeatEffectThird, "Third");
}

std::vector<SeenPopup>& BeatPlayTest::Popups() { return g_popups; }

void BeatSoundTest::SetUp() {
    BeatPlayTest::SetUp();
    AudioTestReset();
    WriteSoundData(m_temp, TestSoundProject(), SoundProjectBytes(TestSoundProject()));
    InitFileRequests(PlatformConfig());
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, m_temp.Join("data").c_str(), kPathSize);
    ResourceManager::Init(config);
    CreateGameResourcePools();
    SoundManager::Create();
    g_sounds.clear();
    SoundManager::SetPlayObserver(&HearSound);
    SoundManager::SetLevelVolumeSource(&VolumeOfKey);
}

void BeatSoundTest::TearDown() {
    SoundManager::SetPlayObserver(nullptr);
    SoundManager::SetLevelVolumeSource(nullptr);
    while (ResourceManager::IsLoading()) UpdateFileRequests();
    SoundManager::Destroy();
    // The play fixture may clear the resource database here, so the resource manager is shut down
    // after it.
    BeatPlayTest::TearDown();
    DestroyGameResourcePools();
    CancelFileRequests();
    ResourceManager::Shutdown();
    AudioTestReset();
}

std::vector<SoundPlayRequest>& BeatSoundTest::Sounds() { return g_sounds; }
