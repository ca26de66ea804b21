/*
 * Keeps each player's beats from spawn request to deletion. Queued and immediate requests become
 * instances on the active list; from there they move to the resting list while far ahead and at
 * rest, to the parked list on a restart, or to the retired list once marked and unreferenced. All
 * lists link through the instance's single next pointer, so an instance is on one of them at a
 * time. Code that walks the active list for all live beats wakes the resting ones first. The
 * runners drive updates and contact dispatch through the RunnerBeats object set by
 * CreateBeatManagers.
 */
#include "game/beats/BeatManager.h"

#include <cmath>

#include "engine/core/Path.h"
#include "engine/platform/os/FatalError.h"
#include "engine/resource/ResourceCache.h"
#include "engine/resource/ResourceManager.h"
#include "game/beats/BeatBodyReach.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatLibraryResource.h"
#include "game/beats/BeatSavedRequests.h"
#include "game/beats/BeatTemplate.h"
#include "game/levels/BeatParams.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/GameResourcePools.h"
#include "game/levels/PlayerFacts.h"
#include "game/save/RunRecord.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/RunnerBeats.h"

namespace {

constexpr int kBeatsPool = 3;
// Templates with this spawn mode do not raise the count of pending spawns.
constexpr uint32_t kUncountedSpawnMode = 2;
constexpr int32_t kCheckpointType = 33;
constexpr int32_t kCheckpointCompanionType = 34;
constexpr int32_t kLevelStartType = 29;
constexpr int32_t kEndSequenceType = 30;
constexpr int32_t kNeverUnhiddenType = 96;
constexpr int32_t kBonusPointsPerCount = 50000;
// A retired beat this far behind the restart point stays retired: one
// runner step at the default run speed.
constexpr float kRestartBehind = 0.1777778f;
// The camera window the beats are drawn in, relative to the camera x.
constexpr float kRenderWindowLeft = -36.0f;
// With the camera at x 100 the window runs from 64 to 148.
constexpr float kRenderWindowRight = 48.0f;

// Indexed by the current world index, not by the number in the name: index 3 loads level5 and
// index 4 loads level4. Indices 5 and 6 name the same library, but each has its own slot and its
// own release.
const char* const kWorldLibraries[kBeatManagerWorldCount] = {"level1", "level2", "level3", "level5",
                                                             "level4", "level6", "level6"};

// The managers are owned here; a slot is null before CreateBeatManagers and after
// DestroyBeatManagers.
BeatManager* g_managers[kPlayerCount] = {};

// The runners' way to the managers while they exist.
class ManagersForRunners : public RunnerBeats {
public:
    void ReachBodies() override { UpdateBeatBodyReach(); }
    void DispatchContacts() override { DispatchBeatContacts(); }
    void UpdateManager(BeatManager* manager, float dt) override { manager->Update(dt); }
    BeatManager* GetManager(int player) override { return GetBeatManager(player); }
    BeatFace* GetCannonBase(int player) override { return GetCannonBaseInstance(player); }
};
ManagersForRunners g_managersForRunners;

// Every beat face the runners record is an instance of the beats.
BeatInstance* InstanceOf(const ContactRecord& record) { return static_cast<BeatInstance*>(record.instance); }

int32_t TypeOf(const BeatInstance* instance) { return instance->GetTemplate()->GetType(); }

bool IsCheckpoint(const BeatInstance* instance) {
    int32_t type = TypeOf(instance);
    return type == kCheckpointType || type == kCheckpointCompanionType;
}

// Slots such as the checkpoint and the registered list hold references, so a beat they still name
// stays on its list even when marked for removal.
bool IsRetirable(const BeatInstance* instance) {
    return instance->IsMarkedForRemoval() && instance->GetReferenceCount() == 0;
}

// The camera x of the player's camera; false without one.
bool GetCameraX(int playerIndex, float* x) {
    const GameCamera* camera = GetPlayerCamera(playerIndex);
    if (camera == nullptr) return false;
    *x = camera->GetViewPosition().x;
    return true;
}

// Bounds are relative to the beat's position, with the left edge in 0 and the right edge in 2.
// With the camera at 100, a beat at 150 whose left bound is -3 reaches back to 147 and overlaps
// the window's right edge at 148.
bool OverlapsWindow(const BeatInstance* instance, float cameraX) {
    float bounds[4];
    instance->GetTemplate()->GetBounds(bounds);
    float x = instance->GetPosition().x;
    return x + bounds[2] >= cameraX + kRenderWindowLeft && x + bounds[0] <= cameraX + kRenderWindowRight;
}

// A pending checkpoint never outlives its instance: the camera would read it.
void ForgetPendingCheckpoint(int playerIndex, const BeatInstance* instance) {
    PhysicsPlayer* player = ::GetPlayer(playerIndex);
    if (player != nullptr && player->pendingCheckpoint == instance) player->pendingCheckpoint = nullptr;
}

void DeleteList(BeatInstance*& head, int playerIndex) {
    while (head != nullptr) {
        // The link is read before the instance holding it is deleted. The head is a reference, so
        // the caller's list ends up null.
        BeatInstance* next = head->GetNext();
        ForgetPendingCheckpoint(playerIndex, head);
        delete head;
        head = next;
    }
}

int64_t ListOrderOf(const BeatInstance* instance) { return instance->GetListOrder(); }

float ReachEdgeOf(const BeatInstance* instance) { return GetBeatReachEdge(*instance); }

// Two lists linked through GetNext, each ascending by the key, as one
// (equal keys: a's first).
template <typename Key>
BeatInstance* MergeLists(BeatInstance* a, BeatInstance* b, Key key) {
    BeatInstance* head = nullptr;
    BeatInstance* tail = nullptr;
    while (a != nullptr && b != nullptr) {
        // A reference to whichever list head is taken from, so the next line advances a or b
        // itself. The strict comparison takes a on equal keys, which keeps the sort stable.
        BeatInstance*& from = key(b) < key(a) ? b : a;
        BeatInstance* taken = from;
        from = taken->GetNext();
        if (tail != nullptr)
            tail->SetNext(taken);
        else
            head = taken;
        tail = taken;
    }
    // What is left of one list is already linked and in order, so it is attached as a whole.
    BeatInstance* rest = a != nullptr ? a : b;
    if (tail != nullptr)
        tail->SetNext(rest);
    else
        head = rest;
    return head;
}

// A stable merge sort of the list by the key.
template <typename Key>
BeatInstance* SortList(BeatInstance* head, Key key) {
    if (head == nullptr || head->GetNext() == nullptr) return head;
    BeatInstance* middle = head;
    // The fast pointer moves two steps for each one of middle and starts one ahead, so two
    // elements split into one and one. Started at the head, it would put both into the first half
    // and the recursion would not end.
    for (BeatInstance* fast = head->GetNext(); fast != nullptr && fast->GetNext() != nullptr;
         fast = fast->GetNext()->GetNext())
        middle = middle->GetNext();
    BeatInstance* second = middle->GetNext();
    // Cuts the list in two; without it the first half would still run on into the second.
    middle->SetNext(nullptr);
    return MergeLists(SortList(head, key), SortList(second, key), key);
}

// Null is accepted, so a setter can also be used to clear its slot.
void Reference(BeatInstance* instance) {
    if (instance != nullptr) instance->AddReference();
}

void Unreference(BeatInstance* instance) {
    if (instance != nullptr) instance->DropReference();
}

}  // namespace

BeatManager::BeatManager(int playerIndex) : m_playerIndex(playerIndex) {}

BeatManager::~BeatManager() {
    // The instances go before the libraries are released, since the templates they point to come
    // from those libraries.
    Reset();
    if (m_common != nullptr) m_common->Release();
    m_common = nullptr;
    UnloadWorldLibraries();
    m_registered.Clear();
    m_spawnQueue.clear();
    m_immediate.clear();
}

// The common library is loaded once and then kept, while each call drops the world libraries.
void BeatManager::LoadCommonLibrary() {
    if (m_common == nullptr) m_common = LoadBeatLibrary("common");
    for (BeatLibraryResource*& world : m_worlds) {
        if (world != nullptr) world->Release();
        world = nullptr;
    }
}

// Loads the current world's library while the beats pool's scope is open. An index outside the
// table loads nothing, and a world already loaded is not loaded again. Libraries of other worlds
// stay until they are unloaded.
void BeatManager::LoadWorldLibrary() {
    ResourceCacheScope scope(GetGameResourcePool(kBeatsPool));
    int world = GetCurrentWorldIndex();
    if (world < 0 || world >= kBeatManagerWorldCount) return;
    if (m_worlds[world] == nullptr) m_worlds[world] = LoadBeatLibrary(kWorldLibraries[world]);
}

void BeatManager::UnloadWorldLibraries() {
    for (BeatLibraryResource*& world : m_worlds) {
        if (world != nullptr) world->Release();
        world = nullptr;
    }
}

BeatLibraryResource* BeatManager::GetWorldLibrary(int world) const {
    return world >= 0 && world < kBeatManagerWorldCount ? m_worlds[world] : nullptr;
}

// The common library goes first, so its template hides one of the same name in a world library;
// among the worlds the lowest index wins. Slots that are not loaded are passed on as null.
BeatTemplate* BeatManager::FindTemplateOrNull(const char* name) const {
    const BeatLibraryEntry* entry = BeatLibrary::FindEntry(m_common, name);
    for (int world = 0; entry == nullptr && world < kBeatManagerWorldCount; ++world)
        entry = BeatLibrary::FindEntry(m_worlds[world], name);
    return entry != nullptr ? entry->beatTemplate : nullptr;
}

// For names that have to exist; use FindTemplateOrNull where a missing template is an expected
// answer.
BeatTemplate* BeatManager::FindTemplate(const char* name) const {
    BeatTemplate* found = FindTemplateOrNull(name);
    if (found == nullptr) FatalError("BeatManager: no such beat template %s", name);
    return found;
}

void BeatManager::SpawnBeat(float spawnTime, BeatTemplate* beatTemplate, float x, float y, uint8_t flag,
                            const BeatParams* params) {
    BeatSpawnRequest request;
    request.spawnTime = spawnTime;
    request.beatTemplate = beatTemplate;
    request.x = x;
    request.y = y;
    request.flag = flag;
    BeatParams::Assign(request.params, params);
    if (beatTemplate->GetSpawnMode() != kUncountedSpawnMode) ++m_pendingSpawns;
    // The request goes to the back whatever its time, and SpawnDueRequests stops at the first one
    // not yet due. Requests should therefore come in ascending time: after one for 50, one for 20
    // waits until 50 unless SortSpawnQueue runs in between.
    m_spawnQueue.push_back(request);
    // Told after the push, so the template finds the queue already holding its request.
    beatTemplate->OnSpawnQueued(m_playerIndex);
}

// Works on a copy because the player index is replaced with this manager's own. A template may
// return null, and then nothing joins the active list.
void BeatManager::SpawnNow(const BeatSpawnRequest& request) {
    BeatSpawnRequest placed = request;
    placed.playerIndex = m_playerIndex;
    BeatInstance* instance = placed.beatTemplate->Spawn(m_playerIndex, placed);
    if (instance != nullptr) PushActive(instance);
}

// Unlike SpawnBeat this neither counts a pending spawn nor tells the template; the request waits
// for the end of Update.
void BeatManager::QueueImmediateRequest(const BeatSpawnRequest& request) { m_immediate.push_back(request); }

// The order decides when a new beat first moves. Due requests spawn before UpdateInstances, so
// those beats are updated in the same step, while immediate requests spawn after it and are first
// updated in the next one.
void BeatManager::Update(float dt) {
    const PhysicsPlayer* player = ::GetPlayer(m_playerIndex);
    if (m_parked != nullptr && player != nullptr) {
        // Parked beats return in two ways. While the player is hit or a respawn has been issued,
        // only those outside the camera's view come back; once the player runs, all do, and
        // CatchUpTriggers fires what should already have happened near the player.
        if (player->IsHit() || player->IsRespawnIssued()) {
            UnparkHidden();
            SortSpawnQueue();
        } else if (player->GetMoveState() == kMoveRunningIn || player->GetMoveState() == kMoveRunning) {
            UnparkAll();
            SortSpawnQueue();
            CatchUpTriggers(player->GetPosition2D().x);
        }
    }
    // The clock keeps whole units only: 10 plus a dt of 1.75 becomes 11. A negative sum is held at
    // 0, because converting a negative float to an unsigned integer is undefined.
    float clock = static_cast<float>(m_spawnClock) + dt;
    m_spawnClock = clock > 0.0f ? static_cast<uint64_t>(clock) : 0;
    SpawnDueRequests();
    UpdateInstances(dt);
    SpawnImmediateRequests();
}

// Parked beats are drawn like active ones, so they stay visible while waiting; retired ones are
// not drawn. The resting list is sorted by reach edge, so its walk can stop at the first edge
// beyond the window. Without a camera nothing is drawn.
void BeatManager::Render(BeatRenderQueue* queue) {
    float cameraX;
    if (!GetCameraX(m_playerIndex, &cameraX)) return;
    for (BeatInstance* list : {m_active, m_parked})
        for (BeatInstance* instance = list; instance != nullptr; instance = instance->GetNext())
            if (OverlapsWindow(instance, cameraX)) instance->GetTemplate()->RenderInstance(instance, queue);
    // Resting beats lie ahead of the reach, as a rule beyond the window too.
    for (BeatInstance* instance = m_resting;
         instance != nullptr && ReachEdgeOf(instance) <= cameraX + kRenderWindowRight; instance = instance->GetNext())
        if (OverlapsWindow(instance, cameraX)) instance->GetTemplate()->RenderInstance(instance, queue);
}

void BeatManager::Reset() {
    // Deleted in the order the lists had without resting.
    WakeAll();
    ClearCounters();
    // References are dropped while the instances still exist; after the DeleteList calls below
    // these pointers would be dangling.
    Unreference(m_checkpoint);
    Unreference(m_type58);
    Unreference(m_cannonBase);
    Unreference(m_type59);
    Unreference(m_endSequence);
    Unreference(m_alternateEndSequence);
    for (BeatInstance* instance : m_registered) Unreference(instance);
    m_checkpoint = m_type58 = m_cannonBase = m_type59 = m_endSequence = m_alternateEndSequence = nullptr;
    m_registered.Empty();
    m_spawnQueue.clear();
    DeleteList(m_parked, m_playerIndex);
    DeleteList(m_active, m_playerIndex);
    DeleteList(m_retired, m_playerIndex);
    ClearSavedBeatRequests();
}

// Sets the beats up for another run from restartX. Active beats other than checkpoints are parked,
// and retired beats come back unless they lie behind the restart point. Parked beats then wait
// until Update sees the player hit, respawning or running.
void BeatManager::RestoreForRestart(float restartX) {
    WakeAll();
    ClearCounters();
    int world = GetCurrentWorldIndex();
    // On these levels no beat counts as behind, so position alone keeps nothing retired.
    bool bossLevel = world < kLastRetroWorld && GetCurrentLevelIndex() == kBossLevelIndex;

    // Checkpoints keep their order on the active list; the rest is parked.
    BeatInstance* keptHead = nullptr;
    BeatInstance* keptTail = nullptr;
    for (BeatInstance* instance = m_active; instance != nullptr;) {
        BeatInstance* next = instance->GetNext();
        if (IsCheckpoint(instance)) {
            instance->Reset();
            instance->SetNext(nullptr);
            if (keptTail != nullptr)
                keptTail->SetNext(instance);
            else
                keptHead = instance;
            keptTail = instance;
        } else {
            // Pushing at the front reverses the order, and UnparkAll reverses it again: A, B, C
            // are parked as C, B, A and return as A, B, C.
            PushParked(instance);
        }
        instance = next;
    }
    m_active = keptHead;

    BeatInstance* previous = nullptr;
    for (BeatInstance* instance = m_retired; instance != nullptr;) {
        BeatInstance* next = instance->GetNext();
        float x = instance->GetPosition().x;
        bool behind = !bossLevel && restartX - kRestartBehind > x;
        // With restartX at 10 the border is about 9.822: a beat at 9.8 stays retired and one at
        // 9.9 returns. Type 62 stays retired wherever it is, unless the restart is at 0 or below.
        if (behind || (TypeOf(instance) == kBeatType62 && restartX > 0.0f)) {
            // Moves on only past beats that stay, so it is the right predecessor when the next one
            // is unlinked.
            previous = instance;
        } else {
            if (previous != nullptr)
                previous->SetNext(next);
            else
                m_retired = next;
            // Undoes what PushRetired did to the body; without it the returned beat would stay out
            // of play.
            instance->SetBodyInPlay(true);
            if (IsCheckpoint(instance)) {
                instance->Reset();
                PushActive(instance);
            } else {
                PushParked(instance);
            }
        }
        instance = next;
    }
}

void BeatManager::UnparkAll() {
    while (m_parked != nullptr) {
        BeatInstance* instance = m_parked;
        // The head moves on before PushActive overwrites the instance's link.
        m_parked = instance->GetNext();
        instance->Reset();
        PushActive(instance);
    }
}

// Type 96 is skipped here even when out of view and stays parked until UnparkAll. The next pointer
// is saved first because PushActive relinks the instance into another list.
void BeatManager::UnparkHidden() {
    BeatInstance* previous = nullptr;
    for (BeatInstance* instance = m_parked; instance != nullptr;) {
        BeatInstance* next = instance->GetNext();
        if (TypeOf(instance) != kNeverUnhiddenType && instance->GetTemplate()->IsOutsideCameraView(instance)) {
            if (previous != nullptr)
                previous->SetNext(next);
            else
                m_parked = next;
            PushActive(instance);
            instance->Reset();
        } else {
            previous = instance;
        }
        instance = next;
    }
}

// Fires the spawn and idle steps for beats already near the player when a run resumes, using four
// times the tuned distances, both ahead and behind. The flags keep a beat that has had a step from
// getting it again.
void BeatManager::CatchUpTriggers(float playerX) {
    WakeAll();
    for (BeatInstance* instance = m_active; instance != nullptr; instance = instance->GetNext()) {
        BeatTemplate* beatTemplate = instance->GetTemplate();
        float x = instance->GetPosition().x;
        if (!instance->IsSpawned() && std::fabs(x - playerX) <= 4.0f * Tuning::BeatsDistanceSpawn) {
            instance->SetSpawned(true);
            beatTemplate->OnSpawn(instance, m_playerIndex);
            // OnSpawn may have moved the beat, so the idle distance is measured from its new
            // position.
            x = instance->GetPosition().x;
        }
        if (!instance->IsIdle() && std::fabs(x - playerX) <= 4.0f * Tuning::BeatsDistanceIdle) {
            // Type 29 is told it is idle without its flag being set here, so this loop does not
            // count the step as done for it.
            if (beatTemplate->GetType() != kLevelStartType) instance->SetIdle(true);
            beatTemplate->OnIdle(instance, m_playerIndex);
        }
    }
}

// Updates the active beats, retires those finished and sets resting ones aside. The loop retires
// only the instance after the current one, whose link it can change, so retirable beats at the
// head are taken off beforehand.
void BeatManager::UpdateInstances(float dt) {
    WakeReached();
    while (m_active != nullptr && IsRetirable(m_active)) {
        BeatInstance* instance = m_active;
        m_active = instance->GetNext();
        PushRetired(instance);
    }
    BeatInstance* nowResting = nullptr;
    BeatInstance* previous = nullptr;
    for (BeatInstance* instance = m_active; instance != nullptr;) {
        instance->Update(dt);
        ApplyBeatBodyReach(instance);
        // Read after Update, so a link that changed during it is followed.
        BeatInstance* next = instance->GetNext();
        // One beat at most is retired for each beat visited. With A, B, C where B and C are
        // retirable, A's turn removes B, then C is still updated and goes in the next step.
        if (next != nullptr && IsRetirable(next)) {
            instance->SetNext(next->GetNext());
            PushRetired(next);
            next = instance->GetNext();
        }
        // Beats going to rest are gathered in a list of their own, so sorting and merging happen
        // once after the loop. The previous pointer stays put, as the beat is no longer on the
        // active list.
        if (IsAheadOfBeatBodyReach(*instance) && instance->IsAtRest()) {
            if (previous != nullptr)
                previous->SetNext(next);
            else
                m_active = next;
            instance->SetNext(nowResting);
            nowResting = instance;
        } else {
            previous = instance;
        }
        instance = next;
    }
    AddResting(nowResting);
}

// The resting list is sorted by reach edge, so it is sorted back by list order before merging;
// each beat returns to the place it had among the active ones.
void BeatManager::WakeAll() {
    MergeIntoActive(SortList(m_resting, ListOrderOf));
    m_resting = nullptr;
}

// Moves beats the reach has come to back to the active list. The list ascends by edge, so the walk
// stops at the first one beyond: edges 5, 8 and 12 with an end of 8 wake the first two. Without a
// reach end all are woken.
void BeatManager::WakeReached() {
    if (m_resting == nullptr) return;
    float end = 0.0f;
    if (!GetBeatBodyReachEnd(&end)) {
        WakeAll();
        return;
    }
    BeatInstance* woken = nullptr;
    while (m_resting != nullptr && !(ReachEdgeOf(m_resting) > end)) {
        BeatInstance* instance = m_resting;
        m_resting = instance->GetNext();
        instance->SetNext(woken);
        woken = instance;
    }
    MergeIntoActive(SortList(woken, ListOrderOf));
}

void BeatManager::MergeIntoActive(BeatInstance* byOrder) {
    if (byOrder != nullptr) m_active = MergeLists(m_active, byOrder, ListOrderOf);
}

// The newcomers are sorted by edge first, since MergeLists needs both lists ascending by the same
// key.
void BeatManager::AddResting(BeatInstance* instances) {
    if (instances != nullptr) m_resting = MergeLists(m_resting, SortList(instances, ReachEdgeOf), ReachEdgeOf);
}

// A request is due once its time is no later than the clock, and all due ones spawn in one step.
// It is popped after SpawnNow, which takes it by reference.
void BeatManager::SpawnDueRequests() {
    float clock = static_cast<float>(m_spawnClock);
    while (!m_spawnQueue.empty() && !(m_spawnQueue.front().spawnTime > clock)) {
        SpawnNow(m_spawnQueue.front());
        m_spawnQueue.pop_front();
    }
}

void BeatManager::SpawnImmediateRequests() {
    for (const BeatSpawnRequest& request : m_immediate) SpawnNow(request);
    m_immediate.clear();
}

// The list's own sort is stable, so requests with equal times keep the order they were queued in.
void BeatManager::SortSpawnQueue() {
    m_spawnQueue.sort([](const BeatSpawnRequest& a, const BeatSpawnRequest& b) { return a.spawnTime < b.spawnTime; });
}

// Stops every active beat, including the exception, which is only spared from being hidden. Hiding
// affects beats inside the camera window whose template asks for it; without a camera nothing is
// hidden.
void BeatManager::FreezeInstances(const BeatInstance* except) {
    WakeAll();
    float cameraX = 0.0f;
    bool haveCamera = GetCameraX(m_playerIndex, &cameraX);
    for (BeatInstance* instance = m_active; instance != nullptr; instance = instance->GetNext()) {
        instance->SetVelocity(Vector4(0.0f, 0.0f, 0.0f, 0.0f));
        if (instance != except && haveCamera && OverlapsWindow(instance, cameraX) &&
            instance->GetTemplate()->HidesOnFreeze())
            instance->SetVisible(false);
    }
}

void BeatManager::StopInstances() {
    WakeAll();
    for (BeatInstance* instance = m_active; instance != nullptr; instance = instance->GetNext())
        instance->SetVelocity(Vector4(0.0f, 0.0f, 0.0f, 0.0f));
}

// DispatchBeatContacts makes no handler calls for done beats, so this also silences their contacts
// and hits.
void BeatManager::MarkAllDone() {
    WakeAll();
    for (BeatInstance* instance = m_active; instance != nullptr; instance = instance->GetNext())
        instance->SetDone(true);
}

bool BeatManager::AwardBonus() {
    // Pays only when both counts add up exactly to a goal of at least 1. With a goal of 5, A at 3
    // and B at 2 the score rises by 150000, as only A's count earns points. Clearing the goal
    // below makes a second call return false.
    if (m_bonusGoal < 1 || m_bonusGoal != m_bonusCountA + m_bonusCountB) return false;
    RunRecord* record = GetRunRecord(m_playerIndex);
    if (record != nullptr) record->SetScore(record->GetScore() + m_bonusCountA * kBonusPointsPerCount);
    m_bonusGoal = 0;
    m_bonusCountA = 0;
    m_bonusCountB = 0;
    return true;
}

void BeatManager::SetCheckpointInstance(BeatInstance* instance) {
    Reference(instance);
    m_checkpoint = instance;
}

void BeatManager::SetType58Instance(BeatInstance* instance) {
    Reference(instance);
    m_type58 = instance;
}

void BeatManager::SetCannonBaseInstance(BeatInstance* instance) {
    Reference(instance);
    m_cannonBase = instance;
}

void BeatManager::SetType59Instance(BeatInstance* instance) {
    Reference(instance);
    m_type59 = instance;
}

void BeatManager::SetEndSequenceInstance(BeatInstance* instance) {
    // The new reference is taken before the old one is dropped, so setting the same instance again
    // cannot bring its count to zero in between.
    Reference(instance);
    Unreference(m_endSequence);
    m_endSequence = instance;
}

void BeatManager::SetAlternateEndSequenceInstance(BeatInstance* instance) {
    Reference(instance);
    Unreference(m_alternateEndSequence);
    m_alternateEndSequence = instance;
}

// Every registration adds its own reference, even for an instance already listed, and Reset drops
// one for each entry.
void BeatManager::RegisterInstance(BeatInstance* instance) {
    Reference(instance);
    m_registered.Append(instance);
}

// The stored world and level count from 1 and the results from 0: values 3 and 5 give world 2,
// level 4. A stored world below 1 means the current one.
bool BeatManager::GetEndSequenceExit(int* world, int* level) const {
    if (m_endSequence == nullptr || m_endSequence->GetParams().type != kEndSequenceType) return false;
    const BeatParams& params = m_endSequence->GetParams();
    *world = params.GetInt(1) < 1 ? GetCurrentWorldIndex() : params.GetInt(1) - 1;
    *level = params.GetInt(2) - 1;
    return true;
}

// Ends the level through the first active beat of type 30 whose third param is exitId. It works on
// player 0's record and mode whichever manager runs it. Without such a beat it returns false and
// leaves both alone.
bool BeatManager::FinishAtEndSequence(int32_t exitId, bool perfect, bool perfectPlus) {
    WakeAll();
    BeatInstance* found = m_active;
    while (found != nullptr && !(TypeOf(found) == kEndSequenceType && found->GetParams().GetInt(3) == exitId))
        found = found->GetNext();
    if (found == nullptr) return false;
    RunRecord* record = GetRunRecord(0);
    if (record != nullptr) {
        record->SetGold(record->GetGoldTotal());
        if (perfectPlus) record->SetTargetOffset(0.0f);
    }
    PlayerMode* mode = GetPlayerMode(0);
    if ((perfect || perfectPlus) && mode != nullptr) mode->level = kTopModeLevel;
    // Comes last, so the handler finds the gold and the mode level already set.
    found->GetTemplate()->OnSuccess(found, 0);
    return true;
}

// Resting beats count, since they are active ones set aside; parked and retired beats do not.
bool BeatManager::HasWork() const {
    return !m_spawnQueue.empty() || !m_immediate.empty() || m_active != nullptr || m_resting != nullptr;
}

// The order number falls with each push because new beats go to the front, which keeps the active
// list ascending from its head. With the counter at 10, two pushes get 9 and 8 and the list reads
// 8, 9. The merges that wake resting beats depend on this.
void BeatManager::PushActive(BeatInstance* instance) {
    instance->SetListOrder(--m_nextListOrder);
    instance->SetNext(m_active);
    m_active = instance;
}

// The list order is left alone, as PushActive gives a new one when the beat returns.
void BeatManager::PushParked(BeatInstance* instance) {
    instance->SetNext(m_parked);
    m_parked = instance;
}

// The instance is kept, not deleted, so that RestoreForRestart can bring it back; until then its
// body is out of play.
void BeatManager::PushRetired(BeatInstance* instance) {
    ForgetPendingCheckpoint(m_playerIndex, instance);
    instance->SetBodyInPlay(false);
    instance->SetNext(m_retired);
    m_retired = instance;
}

void BeatManager::ClearCounters() {
    m_bonusGoal = 0;
    m_bonusCountA = 0;
    m_bonusCountB = 0;
    m_bonusSteps = 0;
    m_pendingSpawns = 0;
}

void CreateBeatManagers() {
    for (int player = 0; player < kPlayerCount; ++player) {
        // Existing managers are kept, so a repeated call only fills empty slots.
        if (g_managers[player] != nullptr) continue;
        g_managers[player] = new BeatManager(player);
        g_managers[player]->LoadCommonLibrary();
    }
    SetRunnerBeats(&g_managersForRunners);
}

void DestroyBeatManagers() {
    // The runners lose their way in before the first manager is deleted, so they cannot reach one
    // that is gone.
    SetRunnerBeats(nullptr);
    for (BeatManager*& manager : g_managers) {
        delete manager;
        manager = nullptr;
    }
}

// Gives null for an index out of range as well as for a manager not created, so callers have to
// test the result.
BeatManager* GetBeatManager(int playerIndex) {
    return playerIndex >= 0 && playerIndex < kPlayerCount ? g_managers[playerIndex] : nullptr;
}

BeatInstance* GetCannonBaseInstance(int playerIndex) {
    BeatManager* manager = GetBeatManager(playerIndex);
    return manager != nullptr ? manager->GetCannonBaseInstance() : nullptr;
}

BeatInstance* GetType58Instance(int playerIndex) {
    BeatManager* manager = GetBeatManager(playerIndex);
    return manager != nullptr ? manager->GetType58Instance() : nullptr;
}

// The name common becomes Gameplay/Beats/common.beatlib. The caller keeps the result and releases
// it when done, as the manager does for its libraries.
BeatLibraryResource* LoadBeatLibrary(const char* name) {
    Path path;
    path.Format("Gameplay/Beats/%s.beatlib", name);
    return static_cast<BeatLibraryResource*>(ResourceManager::Load(path.text));
}

void DispatchBeatContacts() {
    PhysicsWorld* physics = GetPhysicsWorld();
    if (physics == nullptr) return;
    // A handler may add records; each is copied before its calls. The done
    // flag is tested before every call, so a handler that deals with the
    // beat stops the calls after it.
    for (int i = 0; i < physics->contacts.Num(); ++i) {
        ContactRecord record = physics->contacts[i];
        BeatInstance* instance = InstanceOf(record);
        // A beat without a body gets no contact calls; its record is simply dropped with the
        // others.
        if (instance->GetBody() == nullptr) continue;
        BeatTemplate* beatTemplate = instance->GetTemplate();
        int player = record.player->GetIndex();
        // OnBlock or OnKick runs ahead of the general OnContact: a kick record calls OnKick and
        // then OnContact, unless OnKick marked the beat done. Records with other codes go straight
        // to OnContact.
        if (!instance->IsDone() && record.code == kContactCodeBody) beatTemplate->OnBlock(instance, player);
        if (!instance->IsDone() && record.code == kContactCodeKick) beatTemplate->OnKick(instance, player);
        if (!instance->IsDone()) beatTemplate->OnContact(instance, player);
    }
    // Emptied only after the loop, so records that handlers added are dealt with in this same
    // pass.
    physics->contacts.Empty();
    // Hits come after the contacts, so a beat that a contact handler marked done no longer takes
    // its hit.
    for (int i = 0; i < physics->hits.Num(); ++i) {
        ContactRecord record = physics->hits[i];
        BeatInstance* instance = InstanceOf(record);
        if (!instance->IsDone()) instance->GetTemplate()->OnHit(instance, record.player->GetIndex());
    }
    physics->hits.Empty();
}
