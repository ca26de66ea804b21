// The storage follow-up as one table: a state, the save game's and the
// popup's answers, one step or one answer, then the state and the save and
// popup calls it made.

#include <gtest/gtest.h>

#include <string>

#include "game/save/SaveGameUi.h"
#include "game/ui/ProfileStorageMachine.h"

namespace {

// What the fake save game and popup answer.
struct World {
    // Device() turns on this flag alone, which stands for a device that is selected while its
    // storage is not yet ready.
    bool device = false;     // CheckStorageDevice
    bool available = false;  // IsStorageAvailable
    bool exists = false;
    bool createWorks = true;
    bool disabled = false;
    bool savePending = false;
    bool writeWorks = true;
    bool popupShown = false;
};

// The operations below are lambdas without captures, so a test hands them its answers through this
// global. Both tests assign it before they drive the machine.
World g_world;
// The creates, writes, questions and notices in the order they were made, separated by single
// spaces.
std::string g_calls;

// The space goes in front of a call when something is already logged, so a create followed by
// question 2 reads "create question 2", with nothing to trim at the ends.
void Note(const std::string& call) { g_calls += (g_calls.empty() ? "" : " ") + call; }

// The entries are positional and must follow the order of the members of Operations. The plain
// queries are not logged, so a row's expected calls do not depend on how often the machine asks
// them.
const ProfileStorageMachine::Operations kRecorded = {
    [] { return g_world.device; },
    [] { return g_world.available; },
    [] { return g_world.exists; },
    [] {
        // Logged before the answer is returned, so a create that fails still shows up in the
        // calls.
        Note("create");
        return g_world.createWorks;
    },
    [] { return g_world.disabled; },
    [] { return g_world.savePending; },
    [] {
        Note("write");
        return g_world.writeWorks;
    },
    [] { return g_world.popupShown; },
    [](int question) { Note("question " + std::to_string(question)); },
    [](int notice) { Note("notice " + std::to_string(notice)); },
};

// Selects which entry point of the machine the table loop calls for a row.
enum Input { kUpdate, kAccept, kDecline, kNoticeClosed };

struct Row {
    const char* name;
    ProfileStorageState from;
    World world;
    Input input;
    // Passed on with the three answer inputs; kUpdate rows put 0 here and the loop does not read
    // it.
    int id;  // the question or notice answered
    ProfileStorageState to;
    // An empty string demands that the machine made no logged call at all.
    const char* calls;
};

World Device() {
    World w;
    w.device = true;
    return w;
}
// createWorks matters where exists is false: the row with an existing file expects a question and
// no create.
World Available(bool exists, bool createWorks = true) {
    World w;
    w.device = true;
    w.available = true;
    w.exists = exists;
    w.createWorks = createWorks;
    return w;
}
// Device and storage stay off too, so the row using it differs from the waiting one in that saving
// is disabled, and it ends idle instead of staying in kStorageDeviceChosen.
World Disabled() {
    World w;
    w.disabled = true;
    return w;
}
// Two neighbouring bools: the popup comes first, the pending write second. The saving rows set one
// at a time, then neither, to show that either alone holds the machine in kStorageSaving.
World Busy(bool popupShown, bool savePending) {
    World w;
    w.popupShown = popupShown;
    w.savePending = savePending;
    return w;
}
World Writes(bool works) {
    World w;
    w.writeWorks = works;
    return w;
}

// The loop sets world, log and state afresh for each row, so rows can be added or reordered
// freely.
const Row kRows[] = {
    {"idle does nothing", kStorageIdle, Available(true), kUpdate, 0, kStorageIdle, ""},
    {"awaits a device", kStorageAwaitDevice, World{}, kUpdate, 0, kStorageAwaitDevice, ""},
    {"device found", kStorageAwaitDevice, Device(), kUpdate, 0, kStorageDeviceChosen, ""},
    {"existing file asks to overwrite", kStorageDeviceChosen, Available(true), kUpdate, 0, kStorageSaving,
     "question 6"},
    {"no file creates one", kStorageDeviceChosen, Available(false), kUpdate, 0, kStorageSaving, "create"},
    {"failed create asks", kStorageDeviceChosen, Available(false, false), kUpdate, 0, kStorageSaving,
     "create question 2"},
    {"no storage waits", kStorageDeviceChosen, Device(), kUpdate, 0, kStorageDeviceChosen, ""},
    {"no storage, saving off", kStorageDeviceChosen, Disabled(), kUpdate, 0, kStorageIdle, ""},
    {"saving while popup shows", kStorageSaving, Busy(true, false), kUpdate, 0, kStorageSaving, ""},
    {"saving while write pending", kStorageSaving, Busy(false, true), kUpdate, 0, kStorageSaving, ""},
    {"saving done", kStorageSaving, Busy(false, false), kUpdate, 0, kStorageIdle, ""},

    {"q1 accepted from chosen", kStorageDeviceChosen, World{}, kAccept, kQuestionNoStorage, kStorageIdle, ""},
    {"q1 accepted from saving", kStorageSaving, World{}, kAccept, kQuestionNoStorage, kStorageIdle, ""},
    {"q1 accepted while awaiting", kStorageAwaitDevice, World{}, kAccept, kQuestionNoStorage, kStorageAwaitDevice, ""},
    {"q1 accepted while idle", kStorageIdle, World{}, kAccept, kQuestionNoStorage, kStorageIdle, ""},
    {"q1 declined with a device", kStorageIdle, Device(), kDecline, kQuestionNoStorage, kStorageDeviceChosen, ""},
    {"q1 declined without one", kStorageSaving, World{}, kDecline, kQuestionNoStorage, kStorageAwaitDevice, ""},
    {"q2 accepted", kStorageSaving, World{}, kAccept, kQuestionCreateFailed, kStorageIdle, ""},
    {"q2 declined", kStorageSaving, World{}, kDecline, kQuestionCreateFailed, kStorageIdle, ""},
    {"overwrite accepted", kStorageSaving, Writes(true), kAccept, kQuestionOverwriteSave, kStorageSaving, "write"},
    {"overwrite refused", kStorageSaving, Writes(false), kAccept, kQuestionOverwriteSave, kStorageSaving,
     "write notice 2"},
    {"overwrite declined", kStorageSaving, World{}, kDecline, kQuestionOverwriteSave, kStorageIdle, ""},
    {"save failed closed", kStorageSaving, World{}, kNoticeClosed, kNoticeSaveFailed, kStorageIdle, ""},
    {"other notice", kStorageSaving, World{}, kNoticeClosed, kNoticeStorageLost, kStorageSaving, ""},
    {"other question accepted", kStorageSaving, Available(true), kAccept, kQuestionCorrupt, kStorageSaving, ""},
    {"other question declined", kStorageAwaitDevice, Device(), kDecline, 7, kStorageAwaitDevice, ""},
};

class ProfileStorageMachineTest : public ::testing::Test {
protected:
    void SetUp() override { ProfileStorageMachine::SetOperations(kRecorded); }
    // Operations and state are static and outlive the fixture, so both are put back for whichever
    // test runs next.
    void TearDown() override {
        ProfileStorageMachine::SetOperations(ProfileStorageMachine::GetDefaultOperations());
        ProfileStorageMachine::SetState(kStorageIdle);
        g_calls.clear();
    }
};

TEST_F(ProfileStorageMachineTest, Table) {
    for (const Row& row : kRows) {
        g_world = row.world;
        g_calls.clear();
        // Set directly, so a row can begin in the middle of the sequence without playing the steps
        // that lead there.
        ProfileStorageMachine::SetState(row.from);
        switch (row.input) {
            case kUpdate:
                ProfileStorageMachine::Update();
                break;
            case kAccept:
                ProfileStorageMachine::OnQuestionAccepted(row.id);
                break;
            case kDecline:
                ProfileStorageMachine::OnQuestionDeclined(row.id);
                break;
            case kNoticeClosed:
                ProfileStorageMachine::OnNoticeClosed(row.id);
                break;
        }
        // EXPECT lets the remaining rows run after a mismatch, and the row's name tells which one
        // failed.
        EXPECT_EQ(ProfileStorageMachine::GetState(), row.to) << row.name;
        EXPECT_EQ(g_calls, row.calls) << row.name;
    }
}

// Declining with a device selected reaches the overwrite question on the
// very next frame, and the machine idles only once the popup is closed and
// the write is over.
TEST_F(ProfileStorageMachineTest, DeclineRunsToIdle) {
    g_world = Available(true);
    // With a device present the decline leads to kStorageDeviceChosen, so the single update after
    // it already finds the existing file and asks.
    ProfileStorageMachine::OnQuestionDeclined(kQuestionNoStorage);
    ProfileStorageMachine::Update();
    EXPECT_EQ(g_calls, "question 6");
    EXPECT_EQ(ProfileStorageMachine::GetState(), kStorageSaving);

    g_world.popupShown = true;
    ProfileStorageMachine::OnQuestionAccepted(kQuestionOverwriteSave);
    g_world.popupShown = false;
    // The popup is closed by now, so the pending write is the one thing that keeps the next update
    // from going idle.
    g_world.savePending = true;
    ProfileStorageMachine::Update();
    EXPECT_EQ(ProfileStorageMachine::GetState(), kStorageSaving);
    g_world.savePending = false;
    ProfileStorageMachine::Update();
    EXPECT_EQ(ProfileStorageMachine::GetState(), kStorageIdle);
    // The log is not cleared on the way, so this also shows that the two later updates neither
    // asked nor wrote again.
    EXPECT_EQ(g_calls, "question 6 write");
}

}  // namespace
