/*
 * Carries a level through its life in a world: CreateChallenge builds and loads the challenge,
 * StartChallenge sets it up and starts music, statistics and beat clock around it, the per-step
 * calls are forwarded, CompleteLevel hands out score, notices and unlocks, and EndChallenge saves
 * and tears everything down. The level index, exit override, run records, save data and beat clock
 * live outside the class and are shared, so StartChallenge resets several of them. The forwarding
 * calls use m_challenge unchecked, so they belong between CreateChallenge and EndChallenge.
 */
#include "game/levels/play/World.h"

#include <cstdint>

#include "engine/platform/os/Log.h"
#include "game/bosses/BossFactory.h"
#include "game/bosses/LevelBoss.h"
#include "game/levels/CallTrace.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/LevelTable.h"
#include "game/levels/PlayerFacts.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/LevelResults.h"
#include "game/levels/play/PendingCharacterUnlock.h"
#include "game/levels/play/SpiralChallenge.h"
#include "game/levels/play/Worlds.h"
#include "game/save/Achievements.h"
#include "game/save/RunRecord.h"
#include "game/save/RunStats.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameStorage.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/PlayUi.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

// At 160 beats per minute a beat lasts 60 / 160 = 0.375 s, and a bar of 4 beats 1.5 s.
constexpr float kLevelBeatsPerMinute = 160.0f;
constexpr float kLevelBeatsPerBar = 4.0f;
// A main world's boss level grants achievement 9 + world index.
constexpr int kFirstBossAchievement = 9;

void ClearKeyTotals() {
    for (int p = 0; p < kPlayerCount; ++p)
        if (RunRecord* run = GetRunRecord(p)) run->SetKeyTotal(0);
}

// The music of the current world's level, which may not be this world's.
void StartLevelMusic() {
    const World* world = GetCurrentWorld();
    const Challenge* challenge = world != nullptr ? world->GetChallenge() : nullptr;
    if (SoundManager* sound = GetSoundManager())
        sound->StartLevelMusic(challenge != nullptr ? challenge->GetMusic() : nullptr);
}

void StopLevelMusic() {
    if (SoundManager* sound = GetSoundManager()) sound->StopLevelMusic();
}

// What the platform shows of the player: the boss fight, else the world.
int PresenceFor(int world, int level) {
    // The boss test comes first, so level 19 of any world gives 7. Otherwise worlds 0 to 4 give 1
    // to 5, and both retro worlds, 5 and 6, share 6.
    if (level == kBossLevelIndex) return 7;
    return world <= 4 ? world + 1 : 6;
}

void StartBeatClock() {
    if (BeatClock* clock = GetGameBeatClock()) {
        clock->SetTempo(kLevelBeatsPerMinute, kLevelBeatsPerBar);
        clock->Start();
    }
}

void StopBeatClock() {
    if (BeatClock* clock = GetGameBeatClock()) clock->Stop();
}

void UnlockLevelOnce(int world, int level) {
    // Asks first, so completing a level again does not unlock what is already open.
    if (!SaveGame::IsLevelUnlocked(world, level)) SaveGame::UnlockLevel(world, level);
}

// The world whose boss level is a spiral challenge.
constexpr int kSpiralWorldIndex = 4;

}  // namespace

World::World(int index, const char* name, bool retro, float beatsPerMinute)
    : m_index(index), m_name(name), m_beatsPerMinute(beatsPerMinute), m_retro(retro) {}

World::~World() { delete m_challenge; }

void World::SetChallenge(Challenge* challenge) {
    // Setting the challenge already held keeps it; without the test it would be deleted and its
    // dangling pointer stored.
    if (challenge != m_challenge) {
        delete m_challenge;
    }
    m_challenge = challenge;
}

bool World::IsLevelComplete() const { return m_challenge != nullptr && m_challenge->IsLevelComplete(); }

void World::CreateChallenge() {
    const int level = GetLevelIndex();
    const char* background = GetWorldBackgroundScene(m_index);
    // The Gears boss level winds round its centre: its beats (types 90 to
    // 94) ask a started spiral for their places; the boss keeps to the
    // runner's straight axis.
    if (m_index == kSpiralWorldIndex && level == kBossLevelIndex)
        SetChallenge(new SpiralChallenge(m_index, level, background));
    else
        SetChallenge(new Challenge(m_index, level, background));
    m_challenge->Load();
    m_challenge->SetBoss(CreateBossForLevel(m_index, GetLevelIndex()));
}

void World::StartChallenge() {
    if (m_challenge == nullptr) return;
    // TraceCall names each step just before it runs, so the last name traced is the step in
    // progress.
    TraceCall("Challenge::Setup");
    m_challenge->Setup();
    if (LevelBoss* boss = m_challenge->GetBoss()) {
        TraceCall("LevelBoss::ClearCheckpoint");
        boss->ClearCheckpoint();
    }
    // The override outlives a level and is shared by all worlds, so one left from earlier play
    // would steer what this level unlocks. Clearing it after Setup also drops whatever Setup put
    // there.
    TraceCall("ClearExitOverride");
    ClearExitOverride();
    TraceCall("ClearKeyTotals");
    ClearKeyTotals();
    TraceCall("SoundManager::StartLevelMusic");
    StartLevelMusic();
    TraceCall("Challenge::Start");
    m_challenge->Start();
    TraceCall("RunStats::Reset");
    RunStats::Reset();
    TraceCall("SetRichPresence");
    SetRichPresence(PresenceFor(m_index, GetLevelIndex()));
    TraceCall("GameBeatClock::Start");
    StartBeatClock();
}

void World::EndChallenge() {
    // The statistics go into the save before it is written, or this level's share would miss the
    // file. Both happen even without a challenge, as do the music and clock stops below.
    TraceCall("RunStats::FlushLevel");
    RunStats::FlushLevel();
    TraceCall("SaveGame::Write");
    SaveGame::Write();
    if (m_challenge != nullptr) {
        TraceCall("Challenge::End");
        m_challenge->End();
        TraceCall("Challenge::Unload");
        m_challenge->Unload();
        TraceCall("DeleteChallenge");
        SetChallenge(nullptr);
    }
    TraceCall("SoundManager::StopLevelMusic");
    StopLevelMusic();
    TraceCall("GameBeatClock::Stop");
    StopBeatClock();
}

// The order matters: bonuses go into the score before it is recorded and posted, and the notices
// ask whether the level was completed before this run's completion is recorded. The flag is set
// last and is what the guard reads, so a call with false leaves the guard open.
void World::CompleteLevel(bool flag) {
    if (m_challenge == nullptr || m_challenge->IsLevelComplete()) return;
    if (!m_retro) AddEndBonuses();
    SetScreenNotices();
    RecordLevelCompletion(0, m_index, GetLevelIndex());
    PostLevelResults(m_index, GetLevelIndex());
    UnlockFollowing();
    m_challenge->SetLevelComplete(flag);
}

void World::AddEndBonuses() {
    RunRecord* run = GetRunRecord(0);
    if (run == nullptr || !run->IsPerfect()) return;
    // The cast makes the sum 64 bits wide, so it cannot wrap before the clamp: 2147483000 + 400 +
    // 500 = 2147483900 is stored as 2147483647.
    int64_t score = static_cast<int64_t>(run->GetScore()) + run->GetTargetBonus() + run->GetPerfectPlusBonus();
    if (score > INT32_MAX) score = INT32_MAX;
    run->SetScore(static_cast<int32_t>(score));
}

void World::SetScreenNotices() {
    const World* current = GetCurrentWorld();
    if (current == nullptr) return;
    const int world = current->GetIndex();
    const int level = current->GetLevelIndex();
    PlayUi& screen = GetPlayUi();
    // The special level's notice only the first time it is completed.
    const LevelInfo* special = FindWorldSpecialLevel(world);
    if (special != nullptr && special->level == level && !SaveGame::IsLevelCompleted(world, level))
        screen.SetKeyPalacePending();
    int character = 0;
    // The character unlocked screen asks the same rule when it starts.
    if (IsCharacterUnlockPending(&character)) {
        screen.SetCharacterUnlockPending();
        SaveGame::UnlockCharacter(character);
    }
}

void World::UnlockFollowing() {
    if (GetLevelIndex() == kBossLevelIndex) {
        // World 0 grants achievement 9 and opens world 1 with its level 0; world 4 grants 13 and
        // opens nothing, since 5 is not a main world. A retro world's level 19 does neither.
        if (m_index < kMainWorldCount) UnlockAchievement(kFirstBossAchievement + m_index);
        // The last main world opens no world.
        const int next = m_index + 1;
        if (next < kMainWorldCount) {
            if (!SaveGame::IsWorldUnlocked(next)) SaveGame::UnlockWorld(next);
            UnlockLevelOnce(next, 0);
        }
        return;
    }
    // Other levels unlock only what the exit override names: a negative level means none, a
    // negative world means this one.
    const int level = GetExitLevel();
    if (level < 0) return;
    const int world = GetExitWorld() < 0 ? m_index : GetExitWorld();
    // The override comes from the level file: it may name no level of the game.
    if (world >= kWorldCount || level >= kLevelTableLevels) {
        LogMessage("World: level %d-%d names exit level %d of world %d, which does not exist; nothing unlocked",
                   m_index, GetLevelIndex(), level, world);
        return;
    }
    UnlockLevelOnce(world, level);
}

void World::StepChallenge(float dt) { m_challenge->Step(dt); }

void World::PauseChallenge() { m_challenge->Pause(); }

void World::ResumeChallenge() { m_challenge->Resume(); }

void World::RenderChallengeScene(RenderScene* renderer) { m_challenge->RenderLevelScene(renderer); }

void World::RenderChallengeEnvironment(RenderScene* renderer) { m_challenge->RenderEnvironment(renderer); }

void World::RenderChallengeTiles(int playerIndex, RenderScene* renderer) {
    m_challenge->RenderTiles(playerIndex, renderer);
}

void World::UpdateChallenge(float dt) {
    m_challenge->Animate(dt);
    RunStats::Update(dt);
}

void World::RestartChallenge(const float* position) {
    m_challenge->Restart(position);
    ClearExitOverride();
}

void World::FinishChallenge() {
    m_challenge->Finish();
    ClearExitOverride();
    RunStats::CountFinish();
}

// The :: picks the registry's function; without it the name would find this member, which would
// call itself without end.
void World::SetExitLevel(int level) { ::SetExitLevel(level); }

int World::GetExitLevel() { return ::GetExitLevel(); }

void World::SetExitWorld(int world) { ::SetExitWorld(world); }

int World::GetExitWorld() { return ::GetExitWorld(); }
