/*
 * Gives the default behaviour of a beat template: it loads part scenes, spawns instances and
 * answers their events. Construction splits each group's scene list and loads the pieces, and
 * CreatePart later picks one at random for an instance. Spawn makes an instance and starts its
 * body; Update then either marks it for removal or hands the step to UpdateInstance. By default
 * contacts and hits end in OnSuccess or OnFailure, which do nothing while the player is guarded.
 * Effects must be set before their names, which are resolved to indices at first use.
 */
#include "game/beats/BeatTemplate.h"

#include <cmath>
#include <cstring>

#include "engine/core/Path.h"
#include "engine/core/Str.h"
#include "engine/effects/EffectsResource.h"
#include "engine/platform/os/FatalError.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/SceneFormat.h"
#include "engine/scene/SceneResource.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatSpawnRequest.h"
#include "game/levels/AnimatedModel.h"
#include "game/levels/GameRandom.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "game/zavuzi/PlayerSlots.h"

namespace {

// An entry with exactly this text, case included, stands for no scene and is skipped by
// SplitBeatSceneList.
const char kNoScene[] = "none.yet";
// The runner's advance in one step: the default spawn lands the beat on its
// placement one step before the runner reaches it.
constexpr float kRunnerStepAdvance = 0.1777778f;

// The piece is a range inside the list without its own terminator, so it is copied out first; a
// length of kPathSize is already too long because the terminator needs a byte. The template keeps
// the loaded reference until its destructor.
SceneResource* LoadPartScene(const char* list, const BeatSceneName& piece, const char* templateName) {
    char name[kPathSize];
    if (piece.length >= kPathSize) FatalError("BeatTemplate: a scene name of %s is too long", templateName);
    std::memcpy(name, list + piece.start, static_cast<size_t>(piece.length));
    name[piece.length] = '\0';
    Resource* resource = ResourceManager::Load(name);
    if (GetResourceIdType(resource->id) != kSceneResourceType)
        FatalError("BeatTemplate: %s of %s is not a scene", name, templateName);
    return static_cast<SceneResource*>(resource);
}

}  // namespace

// Pieces are offsets into list, so they are only usable while that string lives. For example
// "a;;none.yet;b" gives {0, 1} and {12, 1}: the empty entry and the placeholder are dropped.
void SplitBeatSceneList(const char* list, DynArray<BeatSceneName>& out) {
    out.Empty();
    if (list == nullptr) return;
    const int noSceneLength = static_cast<int>(sizeof kNoScene) - 1;
    int start = 0;
    for (int i = 0;; ++i) {
        if (list[i] != ';' && list[i] != '\0') continue;
        int length = i - start;
        bool none = length == noSceneLength && std::memcmp(list + start, kNoScene, noSceneLength) == 0;
        if (length > 0 && !none) out.Append(BeatSceneName{start, length});
        if (list[i] == '\0') break;
        start = i + 1;
    }
}

// A missing player counts as not guarded, so events for that index still take effect.
bool IsBeatPlayerGuarded(int playerIndex) {
    const PhysicsPlayer* player = GetPlayer(playerIndex);
    return player != nullptr && (player->IsHit() || player->IsRespawnIssued());
}

BeatTemplate::BeatTemplate(const BeatTemplateArgs& args)
    : m_spawnMode(args.spawnMode), m_hideOnFreeze(args.hideOnFreeze) {
    for (int i = 0; i < 4; ++i) m_bounds[i] = args.bounds[i];
    m_approachVelocity[0] = args.approachVelocity[0];
    m_approachVelocity[1] = args.approachVelocity[1];
    BeatParams::Assign(m_params, args.params);
    // The name is stored before the scenes load because LoadPartScene puts it in its fatal errors.
    StrCopyOrDie(m_name, args.name != nullptr ? args.name : "", kBeatNameSize);
    DynArray<BeatSceneName> pieces;
    for (int group = 0; group < kBeatPartGroupCount; ++group) {
        SplitBeatSceneList(args.sceneLists[group], pieces);
        for (const BeatSceneName& piece : pieces)
            m_partScenes[group].Append(LoadPartScene(args.sceneLists[group], piece, m_name));
    }
}

BeatTemplate::~BeatTemplate() {
    for (DynArray<SceneResource*>& group : m_partScenes) {
        // A scene listed twice was loaded twice and has two entries, so releasing once per entry
        // keeps the counts balanced.
        for (SceneResource* scene : group) scene->Release();
        group.Clear();
    }
    if (m_effects != nullptr) m_effects->Release();
}

// An empty group returns before GameRand, which avoids a modulo by zero and draws no random
// number. DestroyPart is the counterpart that frees the model made here.
void BeatTemplate::CreatePart(int group, BeatInstance* instance) {
    int count = GetPartSceneCount(group);
    if (count == 0) return;
    AnimatedModel* model = new AnimatedModel();
    model->LoadFromScene(m_partScenes[group][GameRand() % count], 0);
    instance->AddPart(group, model);
}

void BeatTemplate::DestroyPart(AnimatedModel* part) {
    part->Release();
    delete part;
}

// This default makes nothing, and Spawn then returns null.
BeatInstance* BeatTemplate::CreateInstance(int playerIndex, const BeatSpawnRequest& request) {
    (void)playerIndex;
    (void)request;
    return nullptr;
}

void BeatTemplate::RenderInstance(BeatInstance* instance, BeatRenderQueue* queue) { instance->Render(queue); }

void BeatTemplate::OnContact(BeatInstance* instance, int playerIndex) { OnSuccess(instance, playerIndex); }

// The tuning switch alone decides here; unlike IsBeatPerfectModeSuccess, the placement flag is not
// consulted.
void BeatTemplate::OnHit(BeatInstance* instance, int playerIndex) {
    if (Tuning::DebugPerfectMode) {
        OnSuccess(instance, playerIndex);
    } else {
        OnFailure(instance, playerIndex);
    }
}

void BeatTemplate::OnSuccess(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    instance->SetDone(true);
    instance->MarkForRemoval();
}

// Unlike OnSuccess this leaves the instance unmarked, so it keeps updating until Update finds it
// out of range.
void BeatTemplate::OnFailure(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    instance->SetDone(true);
}

void BeatTemplate::OnIdle(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    instance->SetPartGroup(1, true);
    instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
}

void BeatTemplate::OnActivate(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    instance->SetPartGroup(2, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectActivate));
}

// Moves the beat back along its approach velocity by the time the runner needs to get there. With
// the runner 10.1777778 short of the placement, speed 5 and 120 BPM, the run speed is 10 and t is
// 1 second; an approach velocity of (0, -4) then starts the beat 4 units above its placement.
void BeatTemplate::OnSpawn(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    Vector4 placement = instance->GetPosition();
    float d = placement.x - instance->GetPlayerPosition().x;
    float speed = Tuning::TimingLevelSpeedX * Tuning::TimingLevelBpm / 60.0f;
    float t = (d - kRunnerStepAdvance) / speed;
    // Without a run speed the runner never arrives: the beat stays on its placement.
    if (!std::isfinite(t)) t = 0.0f;
    // The placement becomes the target before the position is changed, and it is the point where
    // StepBeatMotion stops a vertical mover.
    instance->SetTarget(placement);
    const float* v = m_approachVelocity;
    instance->SetPosition(Vector4(placement.x - v[0] * t, placement.y - v[1] * t, 0.0f, 0.0f), false);
    instance->SetVelocity(Vector4(v[0], v[1], 0.0f, 0.0f));
}

void BeatTemplate::ApplyOffset(BeatInstance* instance, const Vector4& offset, float scale) {
    Vector4 p = instance->GetPosition();
    instance->SetPosition(Vector4(p.x + offset.x * scale, p.y + offset.y * scale, 0.0f, 0.0f), false);
}

// An instance not yet spawned is kept however far it is from the camera, and so is one whose
// player has a respawn issued. Without a player the camera test still applies.
bool BeatTemplate::IsOutOfRange(BeatInstance* instance) {
    const PhysicsPlayer* player = GetPlayer(instance->GetPlayerIndex());
    if (player != nullptr && player->IsRespawnIssued()) return false;
    if (!instance->IsSpawned()) return false;
    return IsOutsideCameraRange(instance);
}

// The stored bounds are a corner and a size, while callers get two corners: {-1, 0, 2, 3} comes
// out as {-1, 0, 1, 3}.
void BeatTemplate::GetBounds(float out[4]) const {
    out[0] = m_bounds[0];
    out[1] = m_bounds[1];
    out[2] = m_bounds[0] + m_bounds[2];
    out[3] = m_bounds[1] + m_bounds[3];
}

// The 0 for a group out of range is what lets CreatePart and GetPartScene reject such a group
// without a check of their own.
int BeatTemplate::GetPartSceneCount(int group) const {
    return group >= 0 && group < kBeatPartGroupCount ? m_partScenes[group].Num() : 0;
}

SceneResource* BeatTemplate::GetPartScene(int group, int index) const {
    if (index < 0 || index >= GetPartSceneCount(group)) return nullptr;
    return m_partScenes[group][index];
}

void BeatTemplate::SetEffects(EffectsResource* effects) {
    // The new reference first: replacing a resource by itself keeps it alive.
    if (effects != nullptr) effects->AddRef();
    if (m_effects != nullptr) m_effects->Release();
    m_effects = effects;
    // Names and indices belong to the previous resource, so both are cleared and the names must be
    // set again after this call.
    std::memset(m_effectNames, 0, sizeof m_effectNames);
    for (int32_t& index : m_effectIndices) index = -1;
}

void BeatTemplate::SetEffectName(int slot, const char* name) {
    if (m_effects == nullptr || slot < 0 || slot >= kBeatEffectSlotCount || name == nullptr || name[0] == '\0') return;
    StrCopyOrDie(m_effectNames[slot], name, kBeatNameSize);
}

// Reads as empty once GetEffectIndex has looked the name up, since the lookup wipes it.
const char* BeatTemplate::GetEffectName(int slot) const {
    return slot >= 0 && slot < kBeatEffectSlotCount ? m_effectNames[slot] : "";
}

int32_t BeatTemplate::GetEffectIndex(int slot) {
    if (slot < 0 || slot >= kBeatEffectSlotCount) return -1;
    if (m_effects != nullptr && m_effectIndices[slot] == -1 && m_effectNames[slot][0] != '\0') {
        // Looked up once: a name not found stays -1 without a second look.
        m_effectIndices[slot] = m_effects->FindEffect(m_effectNames[slot]);
        std::memset(m_effectNames[slot], 0, kBeatNameSize);
    }
    return m_effectIndices[slot];
}

BeatInstance* BeatTemplate::Spawn(int playerIndex, const BeatSpawnRequest& request) {
    // The copy carries the player index to CreateInstance and leaves the caller's request
    // unchanged.
    BeatSpawnRequest placed = request;
    placed.playerIndex = playerIndex;
    BeatInstance* instance = CreateInstance(playerIndex, placed);
    if (instance == nullptr) instance = CreateInstance(playerIndex, placed);
    if (instance == nullptr) return nullptr;
    // The body is made now when the beat is within a runner's reach, else as it comes into reach.
    if (GetPhysicsWorld() != nullptr) instance->StartBody(placed.x, placed.y);
    return instance;
}

// A beat found out of range skips its own update in the same step. It is only marked here; the
// manager retires it later, once nothing references it.
void BeatTemplate::Update(BeatInstance* instance, float dt) {
    if (instance->IsMarkedForRemoval()) return;
    if (IsOutOfRange(instance)) {
        instance->MarkForRemoval();
        return;
    }
    UpdateInstance(instance, dt);
}
