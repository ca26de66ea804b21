// The beat managers: where templates are found, when requests spawn, which
// instances retire, what a restart puts back and how, what comes back while
// the runner is hit, what is drawn, the bonus and the reset.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "authoring/BeatLibraryWriter.h"
#include "game/beats/BeatLibraryResource.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BeatSavedRequests.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/play/Worlds.h"
#include "game/save/RunRecord.h"
#include "game/zavuzi/CameraView.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PlayerSlots.h"
#include "tests/game/beats/BeatTestKit.h"
#include "tests/game/levels/LevelsTestSupport.h"
#include "tests/support/FatalChild.h"

namespace {

std::string Library(const std::vector<std::pair<const char*, int32_t>>& records) {
    BeatLibraryDef def;
    for (const auto& r : records) {
        BeatLibraryRecordDef record;
        record.name = r.first;
        record.type = r.second;
        record.sceneLists = {"none.yet", "none.yet", "none.yet", "none.yet"};
        def.records.push_back(record);
    }
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildBeatLibraryFile(def, &bytes, &error)) << error;
    return bytes;
}

// A runner whose move state the test sets.
class StatefulRunner : public StandInRunner {
public:
    using StandInRunner::StandInRunner;
    int GetMoveState() const override { return moveState; }
    int moveState = 2;
};

// Notes the x of each instance it is asked to draw.
class DrawnTemplate : public RecordingTemplate {
public:
    using RecordingTemplate::RecordingTemplate;
    // Takes the place of real drawing and leaves the queue alone, so Render can be given a null
    // one.
    void RenderInstance(BeatInstance* instance, BeatRenderQueue*) override {
        drawn.push_back(instance->GetPosition().x);
    }
    std::vector<float> drawn;
};

// Keeps list order, which for the active list means the newest spawn first. A null head gives an
// empty vector.
std::vector<BeatInstance*> ListOf(BeatInstance* head) {
    std::vector<BeatInstance*> list;
    for (; head != nullptr; head = head->GetNext()) list.push_back(head);
    return list;
}

bool Holds(BeatInstance* head, const BeatInstance* instance) {
    std::vector<BeatInstance*> list = ListOf(head);
    return std::find(list.begin(), list.end(), instance) != list.end();
}

class BeatManagerTest : public BeatTest {
protected:
    // The current level is the current world's.
    void SetUp() override {
        BeatTest::SetUp();
        CreateWorlds();
    }
    void TearDown() override {
        // The manager goes first, because destroying it still looks at the player and its
        // instances.
        m_manager.reset();
        DestroyWorlds();
        BeatTest::TearDown();
    }

    // Each template is held by its own unique_ptr, so the returned pointer stays good when the
    // vector grows.
    RecordingTemplate* Template(int type, uint32_t spawnMode = 0) {
        BeatTemplateArgs args = UnitBeatArgs();
        args.spawnMode = spawnMode;
        m_templates.push_back(std::make_unique<RecordingTemplate>(type, args));
        return m_templates.back().get();
    }
    // The instance of a request spawned at once.
    BeatInstance* Spawn(BeatTemplate* beatTemplate, float x) {
        // SpawnNow skips the timed queue and puts the instance at the head of the active list, so
        // the head is the one just made.
        m_manager->SpawnNow(Placement(beatTemplate, x, 0.0f));
        return m_manager->GetActiveList();
    }
    void Retire(BeatInstance* instance) {
        // Marking alone moves nothing; the next UpdateInstances does. A registered instance would
        // stay active, so this helper does not work on one.
        instance->MarkForRemoval();
        m_manager->UpdateInstances(kStep);
        ASSERT_TRUE(Holds(m_manager->GetRetiredList(), instance));
    }

    std::vector<std::unique_ptr<RecordingTemplate>> m_templates;
    std::unique_ptr<BeatManager> m_manager = std::make_unique<BeatManager>(0);
};

}  // namespace

// The same names have different types in different libraries, so the type found tells which one
// answered. SHARED gives the common library's 21 and not level1's 18, and ground gives slot 0's 21
// and not slot 6's 18.
TEST_F(BeatManagerTest, TemplatesAreFoundInTheCommonLibraryThenWorldSlotsInOrder) {
    LevelsDataDir dir({{"Gameplay/Beats/common.beatlib", Library({{"Shared", 21}})},
                       {"Gameplay/Beats/level1.beatlib", Library({{"shared", 18}, {"Ground", 21}})},
                       {"Gameplay/Beats/level6.beatlib", Library({{"Ground", 18}, {"Late", 33}})}});
    RegisterBeatLibraryResourceType();
    {
        CreateBeatManagers();
        for (int player = 0; player < 4; ++player) {
            ASSERT_NE(GetBeatManager(player), nullptr);
            EXPECT_EQ(GetBeatManager(player)->GetPlayer(), player);
            EXPECT_NE(GetBeatManager(player)->GetCommonLibrary(), nullptr);
        }
        BeatManager* manager = GetBeatManager(0);
        for (int world : {0, 6}) {
            SetCurrentWorldIndex(world);
            // The library goes into the current world's slot, so the index is set first. Index 0
            // reads level1.beatlib here and index 6 reads level6.beatlib.
            manager->LoadWorldLibrary();
        }
        LevelsDataDir::Pump();
        EXPECT_NE(manager->GetWorldLibrary(0), nullptr);
        for (int world = 1; world <= 5; ++world) EXPECT_EQ(manager->GetWorldLibrary(world), nullptr) << world;

        EXPECT_EQ(manager->FindTemplate("SHARED")->GetType(), 21);  // common before level1
        EXPECT_EQ(manager->FindTemplate("ground")->GetType(), 21);  // slot 0 before slot 6
        EXPECT_EQ(manager->FindTemplate("Late")->GetType(), 33);    // only in slot 6
        EXPECT_EQ(manager->FindTemplateOrNull("Missing"), nullptr);
        ExpectFatalRun([&] { manager->FindTemplate("Missing"); }, "BeatManager: no such beat template Missing");

        // Only the world slots are dropped: Late is gone, while Shared still comes from the common
        // library.
        manager->UnloadWorldLibraries();
        EXPECT_EQ(manager->FindTemplateOrNull("Late"), nullptr);
        EXPECT_NE(manager->FindTemplateOrNull("Shared"), nullptr);
        DestroyBeatManagers();
        for (int player = 0; player < 4; ++player) EXPECT_EQ(GetBeatManager(player), nullptr);
    }
    UnregisterBeatLibraryResourceType();
}

TEST_F(BeatManagerTest, OnlyDueRequestsSpawnAndSpawnMode2IsNotPending) {
    RecordingTemplate* counted = Template(21, 0);
    RecordingTemplate* uncounted = Template(21, 2);
    // The first argument is the time at which the request falls due. Spawn mode 2 keeps this one
    // out of the pending count, but it spawns like the others.
    m_manager->SpawnBeat(0.0f, uncounted, 6.0f, 0.0f, 1, nullptr);
    m_manager->SpawnBeat(-1.0f, counted, 8.0f, 0.0f, 1, nullptr);
    m_manager->SpawnBeat(0.5f, counted, 5.0f, 0.0f, 1, nullptr);
    m_manager->SpawnBeat(2.0f, counted, 7.0f, 0.0f, 1, nullptr);
    EXPECT_EQ(m_manager->GetPendingSpawnCount(), 3);

    // At 60 steps a second the clock never leaves 0.
    for (int step = 0; step < 120; ++step) m_manager->Update(kStep);
    EXPECT_EQ(m_manager->GetSpawnClock(), 0u);
    std::vector<float> spawned;
    for (BeatInstance* instance : ListOf(m_manager->GetActiveList())) spawned.push_back(instance->GetPosition().x);
    // The head is the newest, so 8 was spawned after 6: due requests go in the order they were
    // queued, not by their times.
    EXPECT_EQ(spawned, (std::vector<float>{8.0f, 6.0f}));
    ASSERT_EQ(m_manager->GetSpawnQueue().size(), 2u);

    // The clock holds whole seconds, so the fractions of the short steps were lost, while one full
    // second moves it to 1. The request for 0.5 spawns in this same update and the one for 2 keeps
    // waiting.
    m_manager->Update(1.0f);
    EXPECT_EQ(m_manager->GetSpawnClock(), 1u);
    ASSERT_EQ(m_manager->GetSpawnQueue().size(), 1u);
    EXPECT_EQ(m_manager->GetSpawnQueue().front().spawnTime, 2.0f);
    EXPECT_EQ(m_manager->GetActiveList()->GetPosition().x, 5.0f);
    EXPECT_EQ(m_manager->GetActiveList()->GetPlacementFlag(), 1);
}

TEST_F(BeatManagerTest, MarkedInstancesRetireUnlessReferenced) {
    RecordingTemplate* beat = Template(21);
    BeatInstance* last = Spawn(beat, 3.0f);
    BeatInstance* middle = Spawn(beat, 2.0f);
    BeatInstance* head = Spawn(beat, 1.0f);
    m_manager->RegisterInstance(middle);
    for (BeatInstance* instance : {head, middle, last}) instance->MarkForRemoval();
    m_manager->Update(kStep);
    EXPECT_EQ(ListOf(m_manager->GetActiveList()), std::vector<BeatInstance*>{middle});
    // The active list is walked from its head and each retired instance goes to the front, so the
    // order comes out reversed.
    EXPECT_EQ(ListOf(m_manager->GetRetiredList()), (std::vector<BeatInstance*>{last, head}));
}

TEST_F(BeatManagerTest, RestartPutsRetiredBeatsBackByPlaceLevelAndType) {
    enum Where { kRetired, kParked, kActive };
    struct Case {
        int world;
        int level;
        float restartX;
        int type;
        float beatX;
        Where where;
    };
    // With a restart at 50, a beat at 49.9 is near enough to come back and one at 49 is not. Level
    // 19 is a boss level in worlds 0 and 5, where the place stops mattering, but not in world 6.
    // Type 62 stays retired for a restart at 50 and returns for one at 0.
    const Case cases[] = {
        {0, 3, 50.0f, 21, 49.9f, kParked},                                         // within a step behind
        {0, 3, 50.0f, 21, 49.0f, kRetired},                                        // behind
        {0, 3, 50.0f, 21, 60.0f, kParked},                                         // ahead
        {0, 3, 50.0f, 62, 60.0f, kRetired},                                        // type 62 past 0
        {0, 3, 50.0f, 33, 60.0f, kActive},                                         // checkpoints return active
        {0, 19, 50.0f, 21, 10.0f, kParked},                                        // boss level: everything comes back
        {0, 19, 50.0f, 62, 10.0f, kRetired}, {0, 19, 0.0f, 62, -5.0f, kParked},    // but type 62 at a restart at 0
        {5, 19, 50.0f, 21, 10.0f, kParked},  {6, 19, 50.0f, 21, 10.0f, kRetired},  // no boss level in world 6
    };
    CreateWorlds();  // the level index is the current world's
    for (const Case& c : cases) {
        // A new manager for each case, so no instance of the previous one is left in the lists.
        m_manager = std::make_unique<BeatManager>(0);
        SetCurrentWorldIndex(c.world);
        SetCurrentLevelIndex(c.level);
        BeatInstance* instance = Spawn(Template(c.type), c.beatX);
        Retire(instance);
        m_manager->SetBonusGoal(3);
        m_manager->RestoreForRestart(c.restartX);
        EXPECT_EQ(m_manager->GetBonusGoal(), 0);
        // All three lists are asked, so an instance left behind in its old list fails as well.
        EXPECT_EQ(Holds(m_manager->GetRetiredList(), instance), c.where == kRetired)
            << c.world << "/" << c.level << " type " << c.type << " at " << c.beatX;
        EXPECT_EQ(Holds(m_manager->GetParkedList(), instance), c.where == kParked);
        EXPECT_EQ(Holds(m_manager->GetActiveList(), instance), c.where == kActive);
    }
    m_manager.reset();
    DestroyWorlds();
}

TEST_F(BeatManagerTest, CheckpointsStayActiveInOrderAndAreReset) {
    RecordingTemplate* checkpoint = Template(33);
    RecordingTemplate* companion = Template(34);
    RecordingTemplate* obstacle = Template(21);
    // Spawned from the far end, so the active list reads 10, 11, 12 before the restart.
    BeatInstance* c = Spawn(companion, 12.0f);
    BeatInstance* o = Spawn(obstacle, 11.0f);
    BeatInstance* k = Spawn(checkpoint, 10.0f);
    k->SetDone(true);
    // Drops what spawning noted, so the Reset 0 expected below has to come from the restart.
    checkpoint->calls.clear();
    m_manager->RestoreForRestart(10.0f);
    EXPECT_EQ(ListOf(m_manager->GetActiveList()), (std::vector<BeatInstance*>{k, c}));
    EXPECT_EQ(ListOf(m_manager->GetParkedList()), std::vector<BeatInstance*>{o});
    EXPECT_FALSE(k->IsDone());
    EXPECT_EQ(checkpoint->calls, std::vector<std::string>{"Reset 0"});
}

TEST_F(BeatManagerTest, ParkedBeatsReturnByTheRunnersState) {
    StatefulRunner runner(0);
    SetPlayer(0, &runner);
    // The camera looks along +z from (0, 0, -10) and sees 0.5 rad around its axis.
    CameraView* lens = GetPlayerCamera(0)->GetLens();
    lens->Snap(Vector4(0.0f, 0.0f, -10.0f, 0.0f), 0.0f);
    lens->SetRotation(Quaternion(0, 0, 0, 1));
    lens->SetZoom(0.5f, 0.0f);
    lens->SetAspect(1.0f);
    // x 100 is far outside the camera's angle and x 0 lies on its axis. Type 96 is out of view too
    // but follows a different rule.
    BeatInstance* hidden96 = Spawn(Template(96), 100.0f);
    BeatInstance* hidden = Spawn(Template(21), 100.0f);
    BeatInstance* seen = Spawn(Template(21), 0.0f);
    m_manager->RestoreForRestart(0.0f);
    ASSERT_EQ(ListOf(m_manager->GetParkedList()).size(), 3u);

    runner.hit = true;
    m_manager->Update(kStep);
    // During a hit only the ordinary beat out of view returns. The one in view stays parked, and
    // so does type 96.
    EXPECT_EQ(ListOf(m_manager->GetActiveList()), std::vector<BeatInstance*>{hidden});
    runner.hit = false;
    runner.respawnIssued = true;
    m_manager->Update(kStep);
    EXPECT_EQ(ListOf(m_manager->GetParkedList()), (std::vector<BeatInstance*>{hidden96, seen}));

    runner.respawnIssued = false;
    runner.moveState = 5;  // in the air: nothing comes back
    m_manager->Update(kStep);
    EXPECT_EQ(ListOf(m_manager->GetParkedList()).size(), 2u);
    runner.moveState = 0;
    m_manager->Update(kStep);
    // In state 0, with neither hit nor respawn, everything left returns, in view or not, type 96
    // included.
    EXPECT_EQ(m_manager->GetParkedList(), nullptr);
    EXPECT_EQ(ListOf(m_manager->GetActiveList()).size(), 3u);
    // The manager's reset still looks at its player.
    SetPlayer(0, &m_runner);
}

TEST_F(BeatManagerTest, RenderDrawsActiveAndParkedBeatsInsideTheCameraWindow) {
    GetPlayerCamera(0)->GetLens()->Snap(Vector4(100.0f, 0.0f, 0.0f, 0.0f), 0.0f);
    DrawnTemplate beat(21, UnitBeatArgs());  // box from x - 0.5 to x + 0.5
    // The edges fit a window from 64 to 148 around the camera's x of 100. The box at 63.5 ends at
    // 64 and is drawn, the one at 63.4 ends at 63.9 and is not; on the right, 148.5 begins at 148
    // and is drawn, 148.6 is not.
    for (float x : {63.4f, 63.5f, 148.5f, 148.6f}) Spawn(&beat, x);
    BeatInstance* parked = Spawn(&beat, 100.0f);
    BeatInstance* retired = Spawn(&beat, 101.0f);
    Retire(retired);
    m_manager->RestoreForRestart(200.0f);  // the retired one lies behind and stays
    ASSERT_TRUE(Holds(m_manager->GetParkedList(), parked));
    m_manager->Render(nullptr);
    std::sort(beat.drawn.begin(), beat.drawn.end());
    EXPECT_EQ(beat.drawn, (std::vector<float>{63.5f, 100.0f, 148.5f}));
    // The instances were made from a template local to this test, so they have to go before it
    // does; TearDown would be too late.
    m_manager->Reset();
}

TEST_F(BeatManagerTest, AwardBonusPaysWhenTheGoalIsMet) {
    CreateRunRecords();
    struct Case {
        int goal;
        int first;
        int second;
        bool paid;
    };
    // The two counts together must equal the goal: 2 + 1 pays for 3, while 2 + 0 overshoots 1 and
    // does not pay. A goal of 0 does not pay either. Only the first count earns points, 2 * 50000
    // for the third case and none for the fourth, which still counts as paid.
    const Case cases[] = {{0, 0, 0, false}, {3, 1, 1, false}, {3, 2, 1, true}, {2, 0, 2, true}, {1, 2, 0, false}};
    for (const Case& c : cases) {
        GetRunRecord(0)->SetScore(1000);
        m_manager->SetBonusGoal(c.goal);
        m_manager->RestoreForRestart(0.0f);  // clears the counts
        // The restart has cleared the goal along with the counts, so it is set again.
        m_manager->SetBonusGoal(c.goal);
        for (int i = 0; i < c.first; ++i) m_manager->AddBonusCount(0);
        for (int i = 0; i < c.second; ++i) m_manager->AddBonusCount(1);
        EXPECT_EQ(m_manager->AwardBonus(), c.paid) << c.goal << " " << c.first << " " << c.second;
        EXPECT_EQ(GetRunRecord(0)->GetScore(), 1000 + (c.paid ? c.first * 50000 : 0));
        EXPECT_EQ(m_manager->GetBonusGoal(), c.paid ? 0 : c.goal);
    }
    DestroyRunRecords();
}

TEST_F(BeatManagerTest, ResetDeletesEveryInstanceAndForgetsTheSavedRequests) {
    RecordingTemplate* beat = Template(21);
    BeatInstance* registered = Spawn(beat, 1.0f);
    m_manager->RegisterInstance(registered);
    m_manager->SetCheckpointInstance(Spawn(beat, 2.0f));
    m_manager->SetEndSequenceInstance(Spawn(beat, 3.0f));
    Retire(Spawn(beat, 4.0f));
    m_manager->SpawnBeat(5.0f, beat, 5.0f, 0.0f, 1, nullptr);
    m_manager->QueueImmediateRequest(Placement(beat, 6.0f, 0.0f));
    // Shows that there is something to forget; otherwise the 0 after the reset would prove
    // nothing.
    EXPECT_GT(CountSavedBeatRequests(), 0);

    m_manager->Reset();
    EXPECT_EQ(CountSavedBeatRequests(), 0);
    EXPECT_EQ(m_manager->GetActiveList(), nullptr);
    EXPECT_EQ(m_manager->GetRetiredList(), nullptr);
    EXPECT_TRUE(m_manager->GetSpawnQueue().empty());
    EXPECT_EQ(m_manager->GetRegisteredInstances().Num(), 0);
    EXPECT_EQ(m_manager->GetCheckpointInstance(), nullptr);
    EXPECT_EQ(m_manager->GetEndSequenceInstance(), nullptr);
    EXPECT_TRUE(m_manager->HasWork());  // the immediate request stays
    // The immediate request has no due time to wait for, so one short step spawns it.
    m_manager->Update(kStep);
    EXPECT_EQ(m_manager->GetActiveList()->GetPosition().x, 6.0f);
}

TEST_F(BeatManagerTest, APendingCheckpointGoesWithItsInstance) {
    RecordingTemplate* beat = Template(21);
    // Retired: the camera must not take it any more.
    BeatInstance* passed = Spawn(beat, 1.0f);
    Spawn(beat, 2.0f);
    // The runner holds a bare pointer, so the manager has to clear it when the instance retires or
    // is deleted, and only when it is that instance.
    m_runner.pendingCheckpoint = passed;
    m_manager->Update(kStep);
    EXPECT_EQ(m_runner.pendingCheckpoint, passed) << "a live instance stays pending";
    Retire(passed);
    EXPECT_EQ(m_runner.pendingCheckpoint, nullptr);

    // Another instance retiring leaves the pending one alone.
    BeatInstance* pending = Spawn(beat, 3.0f);
    m_runner.pendingCheckpoint = pending;
    Retire(Spawn(beat, 4.0f));
    EXPECT_EQ(m_runner.pendingCheckpoint, pending);

    // Destroyed with the rest by the reset.
    m_manager->Reset();
    EXPECT_EQ(m_runner.pendingCheckpoint, nullptr);
}
