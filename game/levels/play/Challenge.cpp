#include "game/levels/play/Challenge.h"

#include <strings.h>

#include <set>

#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneSkeleton.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BeatTemplate.h"
#include "game/bosses/LevelBoss.h"
#include "game/levels/ChallengeResource.h"
#include "game/levels/PlayerFacts.h"
#include "game/levels/SceneQuadtree.h"
#include "game/save/RunRecord.h"
#include "game/sound/MusicResource.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayersManager.h"

namespace {

constexpr int kGoldType = 18;
constexpr int kTreasureType = 19;
constexpr int kStartType = 29;
constexpr int kEndType = 30;
constexpr int kFirstKeyType = 43;
constexpr int kLastKeyType = 49;
// Behind every beat: a restart from here brings all of them back.
constexpr float kBeforeTheLevel = -3.4028235e38f;

bool IsPlaying(int player) { return IsPlayerActive(player) && GetBeatManager(player) != nullptr; }

// The node's own animations, its materials' and its skeleton's.
void ResetModelAnims(SceneModelNode* model) {
    model->ResetAnims();
    if (SceneSkeleton* skeleton = model->GetSkeleton()) skeleton->ResetAnims();
}

void ResetModelAnimsUnder(SceneNode* node, DynArray<SceneNode*>& scratch) {
    if (node == nullptr) return;
    scratch.Empty();
    node->CollectModelNodes(scratch);
    for (SceneNode* model : scratch) ResetModelAnims(static_cast<SceneModelNode*>(model));
}

}  // namespace

Challenge::Challenge(int worldIndex, int levelIndex, const char* backgroundScene)
    : m_backgroundScene(backgroundScene), m_worldIndex(worldIndex), m_levelIndex(levelIndex) {}

Challenge::~Challenge() {
    m_tiles.reset();
    m_backgroundModel.Release();
    delete m_boss;
}

void Challenge::SetBoss(LevelBoss* boss) {
    if (boss != m_boss) {
        delete m_boss;
    }
    m_boss = boss;
}

Resource* Challenge::GetLevelMusic() const { return m_resource != nullptr ? m_resource->GetMusic() : nullptr; }

// A music name can name another kind of file, or a stand-in type may hold it.
const MusicResource* Challenge::GetMusic() const { return dynamic_cast<const MusicResource*>(GetLevelMusic()); }

void Challenge::Start() {
    PlaceBeats();
    const bool modified = m_resource != nullptr && m_resource->IsModified() != 0;
    for (int p = 0; p < kPlayerCount; ++p) {
        if (BeatManager* manager = GetBeatManager(p)) manager->ResetSpawnClock();
        if (RunRecord* run = GetRunRecord(p)) run->SetResultsBlocked(modified);
    }
    if (m_boss != nullptr) m_boss->Setup();
    m_levelComplete = false;
}

void Challenge::PlaceBeats() {
    if (m_resource == nullptr) return;
    int32_t gold[kPlayerCount] = {};
    int32_t ordinal[kPlayerCount] = {};
    std::set<float> goldX[kPlayerCount];
    bool playing[kPlayerCount];
    int difficulty[kPlayerCount];
    for (int p = 0; p < kPlayerCount; ++p) {
        playing[p] = IsPlaying(p);
        difficulty[p] = playing[p] ? GetPlayerDifficulty(p) : 0;
    }

    const int count = m_resource->GetObjectCount();
    for (int i = 0; i < count; ++i) {
        ChallengeObject& object = m_resource->GetObject(i);
        const float x = static_cast<float>(object.x);
        const float y = static_cast<float>(object.y);
        for (int p = 0; p < kPlayerCount; ++p) {
            if (!playing[p] || difficulty[p] < object.difficulty) continue;
            BeatManager* manager = GetBeatManager(p);
            RunRecord* run = GetRunRecord(p);
            BeatTemplate* beatTemplate = manager->FindTemplate(object.name);
            const int type = beatTemplate->GetType();
            if (type >= kFirstKeyType && type <= kLastKeyType && run != nullptr)
                run->SetKeyTotal(run->GetKeyTotal() + 1);
            if (type == kEndType) {
                m_endX = x;
                m_endY = y;
            } else if (type == kStartType) {
                m_startX = x;
                m_startY = y;
            } else if (type == kGoldType) {
                // Coins that share an x count once; each coin's index is the
                // number of distinct x before it.
                object.params.type = kGoldType;
                object.params.SetInt(1, gold[p]);
                object.params.SetInt(2, ordinal[p]);
                ++ordinal[p];
                if (goldX[p].insert(x).second) ++gold[p];
            } else if (type == kTreasureType && strncasecmp(object.name, "Secret", 6) != 0 && run != nullptr) {
                run->SetTreasureIndex(object.params.GetInt(1));
            }
            manager->SpawnBeat(object.spawnTime, beatTemplate, x, y, 1, &object.params);
        }
    }
    // The coins raise the total as they are queued; without gold there are no
    // coins, so nothing can be collected.
    for (int p = 0; p < kPlayerCount; ++p)
        if (RunRecord* run = GetRunRecord(p)) run->SetGoldTotal(Tuning::DebugEnableGold ? gold[p] : 0);
}

void Challenge::Step(float) {}

void Challenge::End() {
    // The boss goes first: it may still point at beats that the reset deletes.
    if (m_boss != nullptr) {
        m_boss->Abort();
        SetBoss(nullptr);
    }
    // Then the runners' move and camera states: a loop state holds a
    // reference on its loop, a checkpoint camera one on its checkpoint, which
    // they must let go of while the beats are still there.
    for (int p = 0; p < kPlayerCount; ++p) {
        Player& player = GetPlayerObject(p);
        player.GetMoveMachine().Stop();
        if (GameCamera* camera = player.GetCamera()) camera->StopStates();
    }
    for (int p = 0; p < kPlayerCount; ++p)
        if (BeatManager* manager = GetBeatManager(p)) manager->Reset();
}

void Challenge::Finish() {
    if (m_boss != nullptr) m_boss->Finish();
    for (int p = 0; p < kPlayerCount; ++p)
        if (IsPlaying(p)) GetBeatManager(p)->RestoreForRestart(kBeforeTheLevel);
    for (int p = 0; p < kPlayerCount; ++p)
        if (IsPlaying(p)) GetBeatManager(p)->ResetSpawnClock();
    if (SceneModelNode* root = m_backgroundModel.GetRoot()) ResetModelAnims(root);
    DynArray<SceneNode*> models;
    ResetModelAnimsUnder(m_midNode, models);
    ResetModelAnimsUnder(m_levelNode, models);
}

void Challenge::Restart(const float* position) {
    if (m_boss != nullptr) {
        m_boss->Reset();
        if (m_boss->HasCheckpoint()) m_boss->RestoreCheckpoint();
    }
    for (int p = 0; p < kPlayerCount; ++p)
        if (IsPlaying(p)) GetBeatManager(p)->RestoreForRestart(position[0]);
    for (int p = 0; p < kPlayerCount; ++p)
        if (IsPlaying(p)) GetBeatManager(p)->ResetSpawnClock();
}

bool Challenge::IsBossDone() const { return m_boss == nullptr || m_boss->IsDone(); }

void Challenge::Pause() {
    if (m_boss != nullptr) m_boss->PauseSound();
}

void Challenge::Resume() {
    if (m_boss != nullptr) m_boss->ResumeSound();
}
