#pragma once
// The beats of one local player: the beat libraries that hold the templates
// (the game's "common" library and one per world), the requests waiting to
// be spawned, the live instances (active, retired after their template
// flagged them, parked after a checkpoint restart until the runner runs
// again, resting while they are at rest wholly ahead of the runners' reach)
// and the instances other beats and the level look up. Four managers
// exist from game start to shutdown, one per player index. Instances move
// between the lists through their own link, so moving one allocates
// nothing; only spawn requests are allocated. Main thread only.

#include <cstdint>
#include <list>

#include "engine/core/DynArray.h"
#include "game/beats/BeatSpawnRequest.h"

class BeatInstance;
class BeatLibraryResource;
struct BeatParams;
class BeatRenderQueue;
class BeatTemplate;

constexpr int kBeatManagerWorldCount = 7;

class BeatManager {
public:
    // Empty lists, zero counters, no libraries.
    explicit BeatManager(int playerIndex);
    // Reset, then releases the libraries.
    ~BeatManager();
    BeatManager(const BeatManager&) = delete;
    BeatManager& operator=(const BeatManager&) = delete;

    // Libraries.

    // Loads "common" (LoadBeatLibrary) when this manager has none.
    void LoadCommonLibrary();
    // With the "beats" pool current: the library of the current world index
    // ("level1", "level2", "level3", "level5", "level4", "level6", "level6"
    // for worlds 0 to 6) into its slot when the slot is empty; nothing
    // without a current world.
    void LoadWorldLibrary();
    // Releases the seven world libraries; the common one stays.
    void UnloadWorldLibraries();
    BeatLibraryResource* GetCommonLibrary() const { return m_common; }
    // Slot 0..6; null when empty or out of range.
    BeatLibraryResource* GetWorldLibrary(int world) const;
    // The template of the first entry of that name (ignoring case) in the
    // common library, then world slots 0 to 6. Fatal "BeatManager: no such
    // beat template %s" when none, or the entry has no template.
    BeatTemplate* FindTemplate(const char* name) const;
    // The same search; null instead of the fatal error.
    BeatTemplate* FindTemplateOrNull(const char* name) const;

    // Spawning.

    // Queues a request at the end of the spawn queue: spawn time in seconds
    // of the spawn clock, the template, the placement, the flag and the
    // params (copied with BeatParams::Assign; type -1 for null). A template
    // whose spawn mode is not 2 raises the pending spawn count. Then the
    // template's OnSpawnQueued.
    void SpawnBeat(float spawnTime, BeatTemplate* beatTemplate, float x, float y, uint8_t flag,
                   const BeatParams* params);
    // Spawns the request for this player now; the instance, if any, goes
    // to the front of the active list.
    void SpawnNow(const BeatSpawnRequest& request);
    // Appends a request spawned at the end of the next Update.
    void QueueImmediateRequest(const BeatSpawnRequest& request);

    // Once per fixed step (dt in seconds): parked instances come back (all
    // while the runner runs in or runs; only those out of the camera's view,
    // never type 96, while the player is hit or respawns), the spawn clock
    // advances (truncated to whole units, so steps under a second keep it at
    // 0), due requests spawn, the instances update, immediate requests spawn.
    // An active instance at rest (BeatInstance::IsAtRest) wholly ahead of
    // the step's reach (BeatBodyReach) is left out of the updates, which
    // would change nothing on it, until the reach comes up to it: it then
    // takes its place in the active list again before the updates, so that
    // the steps run as if it had been updated all along.
    void Update(float dt);
    // Adds every active, then parked, instance whose box overlaps the
    // player camera's window [camera x - 36, camera x + 48] to the queue
    // through its template. Nothing without the player's camera.
    void Render(BeatRenderQueue* queue);
    // When a level ends: counters cleared, every registered reference
    // dropped and the slots cleared, the spawn queue emptied, every
    // instance deleted, and every saved request forgotten (for all
    // managers). The immediate list stays.
    void Reset();
    // On a restart at restartX: counters cleared; checkpoints (types 33 and
    // 34) stay active and are reset, other active instances are parked;
    // retired ones behind the restart point (restartX - 0.1777778 beyond
    // their x, outside a boss level) stay retired, as do type 62 ones when
    // restartX > 0; the other retired ones come back the same way.
    void RestoreForRestart(float restartX);

    // The steps of Update and RestoreForRestart.
    void UnparkAll();
    void UnparkHidden();
    // Spawn and idle triggers of the active instances within 4 x "Beats -
    // Distance Spawn" and 4 x "Beats - Distance Idle" of playerX (type 29 is
    // told idle at every catch-up).
    void CatchUpTriggers(float playerX);
    // Retires unreferenced instances marked for removal and updates the
    // others; those the reach has come up to are back first.
    void UpdateInstances(float dt);
    void SpawnDueRequests();
    void SpawnImmediateRequests();
    // Stable, by spawn time ascending.
    void SortSpawnQueue();

    // All active instances stop; those but except whose box overlaps the
    // camera window and whose template hides on freeze are made invisible.
    void FreezeInstances(const BeatInstance* except);
    void StopInstances();
    void MarkAllDone();
    void PingInstances() {}

    // Bonus: when the goal is at least 1 and equals the two partial counts
    // together, the first partial count x 50000 is added to the player's
    // score, the goal and partial counts clear and the answer is true.
    bool AwardBonus();
    int32_t GetBonusGoal() const { return m_bonusGoal; }
    void SetBonusGoal(int32_t goal) { m_bonusGoal = goal; }
    int32_t GetBonusCount(int which) const { return which == 0 ? m_bonusCountA : m_bonusCountB; }
    void AddBonusCount(int which) { ++(which == 0 ? m_bonusCountA : m_bonusCountB); }
    int32_t GetBonusSteps() const { return m_bonusSteps; }
    void AddBonusStep() { ++m_bonusSteps; }
    int32_t GetPendingSpawnCount() const { return m_pendingSpawns; }

    // Registered instances. Each holds one reference count of its instance.
    // The checkpoint, type-58, cannon-base and type-59 setters reference the
    // new instance and leave the previous one's count as it is; the two
    // end-sequence setters also drop the previous one's.
    BeatInstance* GetCheckpointInstance() const { return m_checkpoint; }
    void SetCheckpointInstance(BeatInstance* instance);
    BeatInstance* GetType58Instance() const { return m_type58; }
    void SetType58Instance(BeatInstance* instance);
    BeatInstance* GetCannonBaseInstance() const { return m_cannonBase; }
    void SetCannonBaseInstance(BeatInstance* instance);
    BeatInstance* GetType59Instance() const { return m_type59; }
    void SetType59Instance(BeatInstance* instance);
    BeatInstance* GetEndSequenceInstance() const { return m_endSequence; }
    void SetEndSequenceInstance(BeatInstance* instance);
    BeatInstance* GetAlternateEndSequenceInstance() const { return m_alternateEndSequence; }
    void SetAlternateEndSequenceInstance(BeatInstance* instance);
    void RegisterInstance(BeatInstance* instance);
    const DynArray<BeatInstance*>& GetRegisteredInstances() const { return m_registered; }

    // With an end sequence of type 30 registered: its exit world (word 1 -
    // 1, the current world when word 1 is below 1) and level (word 2 - 1).
    bool GetEndSequenceExit(int* world, int* level) const;
    // The first active type-30 instance whose exit id (word 3) matches:
    // player 0's gold becomes the level's total; a Perfect or Perfect+ puts
    // player 0 in the top mode, a Perfect+ also zeroes the target offset;
    // then the template's OnSuccess. False when none matches.
    bool FinishAtEndSequence(int32_t exitId, bool perfect, bool perfectPlus);

    // A request list or the active list is not empty.
    bool HasWork() const;
    uint64_t GetSpawnClock() const { return m_spawnClock; }
    void ResetSpawnClock() { m_spawnClock = 0; }
    int GetPlayer() const { return m_playerIndex; }

    // The lists' heads, linked through BeatInstance::GetNext.
    BeatInstance* GetActiveList() const { return m_active; }
    BeatInstance* GetRetiredList() const { return m_retired; }
    BeatInstance* GetParkedList() const { return m_parked; }
    // Ordered by the near edge of the box, ascending.
    BeatInstance* GetRestingList() const { return m_resting; }
    const std::list<BeatSpawnRequest>& GetSpawnQueue() const { return m_spawnQueue; }

private:
    void PushActive(BeatInstance* instance);
    void PushParked(BeatInstance* instance);
    void PushRetired(BeatInstance* instance);
    // The resting instances back in the active list at their places: all,
    // or those the step's reach has come up to.
    void WakeAll();
    void WakeReached();
    void MergeIntoActive(BeatInstance* byOrder);
    void AddResting(BeatInstance* instances);
    void ClearCounters();

    BeatLibraryResource* m_common = nullptr;
    BeatLibraryResource* m_worlds[kBeatManagerWorldCount] = {};
    BeatInstance* m_active = nullptr;
    BeatInstance* m_retired = nullptr;
    BeatInstance* m_parked = nullptr;
    BeatInstance* m_resting = nullptr;
    int64_t m_nextListOrder = 0;
    std::list<BeatSpawnRequest> m_spawnQueue;
    std::list<BeatSpawnRequest> m_immediate;
    uint64_t m_spawnClock = 0;
    int32_t m_playerIndex;
    int32_t m_bonusGoal = 0;
    int32_t m_bonusCountA = 0;
    int32_t m_bonusCountB = 0;
    int32_t m_bonusSteps = 0;
    int32_t m_pendingSpawns = 0;
    BeatInstance* m_checkpoint = nullptr;
    DynArray<BeatInstance*> m_registered;
    BeatInstance* m_type58 = nullptr;
    BeatInstance* m_cannonBase = nullptr;
    BeatInstance* m_type59 = nullptr;
    BeatInstance* m_endSequence = nullptr;
    BeatInstance* m_alternateEndSequence = nullptr;
};

// The four managers, one per player index, at game start: each loads the
// common library. Destroyed at shutdown (each Reset first).
void CreateBeatManagers();
void DestroyBeatManagers();
// Player 0..3's manager; null out of range or before CreateBeatManagers.
BeatManager* GetBeatManager(int playerIndex);
BeatInstance* GetCannonBaseInstance(int playerIndex);
BeatInstance* GetType58Instance(int playerIndex);
// The library "Gameplay/Beats/<name>.beatlib" with a reference for the caller.
BeatLibraryResource* LoadBeatLibrary(const char* name);

// After the physics step: every record of the physics world's contact list
// whose instance has a body goes to its template's OnBlock (a touch of the
// blocking body), OnKick (a kick) and OnContact, and every record of the hit
// list to OnHit, each only while the instance is not done; both lists are
// emptied. Nothing without a physics world.
void DispatchBeatContacts();
