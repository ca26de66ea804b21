// The players manager with every outside call recorded: the order of one
// step, the end of a level with one and with several players, the level
// start and restart, start-up and shutdown, character changes, difficulty,
// the split-screen views and the popups' ageing by the step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/levels/GameViewport.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameData.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerCharacters.h"
#include "game/zavuzi/PlayerPopups.h"
#include "game/zavuzi/PlayerStatus.h"
#include "game/zavuzi/PlayersManager.h"
#include "game/zavuzi/PlayersManagerCalls.h"
#include "game/zavuzi/TextureMaterials.h"

namespace {

// Runs the players manager against a recorder that writes down each outside call as a short text,
// so a test compares whole sequences and not just results. The recorder also plays the outside
// world's part: it says when a slot's run is over, which is what drives the finish flags and the
// countdown. The fixture installs it before touching any slot, brings all four slots to a loaded
// and unfinished state, and then empties the log. Slots, popups, viewports and save data outlive a
// test, so the tear-down puts them back.
std::vector<std::string> g_materials;

// Keeps the name it was asked for and makes no material, so start-up can be checked without a
// renderer.
Material* RecordMaterial(const char* name) {
    g_materials.push_back(name);
    return nullptr;
}

// Turns each call into its name followed by the slot, as in "camera 2", or the bare name for calls
// that belong to no slot. Most calls do nothing else; UpdateStates and UpdateCamera also act on or
// look at the finish state.
class RecordingCalls : public PlayersManagerCalls {
public:
    void BeginStep(int p) override { Note("begin", p); }
    void StepPhysics(float) override { Note("physics"); }
    void ProbeAfterStep(int p) override { Note("probe", p); }
    void DispatchBeatContacts() override { Note("dispatch"); }
    void UpdateBeatManager(int p, float) override { Note("beats", p); }
    void UpdateStates(int p, float) override {
        Note("states", p);
        // The slot's run ends in the call numbered finishAtStep + 1: with 3, calls one to three
        // compare 0, 1 and 2, and the fourth ends it. The first test guards the counter, so steps
        // stays at 0 for a slot that never finishes.
        if (finishAtStep[p] >= 0 && steps[p]++ >= finishAtStep[p]) runOver[p] = true;
    }
    void UpdateCamera(int p, float) override {
        Note("camera", p);
        // Keeps only the first camera call that finds the countdown running. As the call has just
        // been noted, calls.back() is this very one, and its text tells in whose turn the
        // countdown had already begun.
        if (GetFinishCountdown() >= 0.0f && countdownSeenAt.empty()) countdownSeenAt = calls.back();
    }
    bool IsRunOver(int p) override { return runOver[p]; }
    void UpdateBoss(float) override { Note("boss"); }
    void LoadCharacter(int p) override { Note("load", p); }
    void ResetPlayer(int p, float x, float y, int kind) override {
        // The position is cut to whole numbers to keep the text readable, so tests should reset to
        // whole coordinates.
        Note("reset " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) + " kind " +
                 std::to_string(kind),
             p);
    }
    void ResetMode(int p) override { Note("mode", p); }
    void ResetCameraShake(int p) override { Note("shake", p); }
    void ForgetBodies(int p) override { Note("forget bodies", p); }
    void SetCharacterResource(int p, const char* name) override { Note(std::string("resource ") + name, p); }
    void ReleaseCharacter(int p) override { Note("release character", p); }
    void ReleaseCharacterResource(int p) override { Note("release resource", p); }
    void LoadCharacterList() override { Note("load list"); }
    void UnloadCharacterList() override { Note("unload list"); }
    void LinkPlayer(int p) override { Note("link", p); }
    void AddBeatListener(BeatListener* listener) override {
        Note("add listener");
        added = listener;
    }
    void RemoveBeatListener(BeatListener* listener) override {
        Note("remove listener");
        removed = listener;
    }
    void UnregisterCharacterAnimType() override { Note("unregister charanim"); }

    // Slots start at 0, so -1 can stand for a call without one.
    void Note(const std::string& what, int player = -1) {
        calls.push_back(player < 0 ? what : what + " " + std::to_string(player));
    }

    std::vector<std::string> calls;
    bool runOver[4] = {};
    int finishAtStep[4] = {-1, -1, -1, -1};  // -1: never
    int steps[4] = {};
    std::string countdownSeenAt;
    BeatListener* added = nullptr;
    BeatListener* removed = nullptr;
};

// Shares one recorder between the fixture and the manager and starts each test with no slot
// active.
class PlayersManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSaveGameData(*SaveGame::GetData());
        SetPlayersManagerCalls(&m_calls);
        for (int i = 0; i < 4; ++i) DeactivatePlayer(i);
        // Loads whatever characters are still unloaded and clears the finish flags and the
        // countdown. Doing it here keeps those load calls out of the tests, whose logs start empty
        // on the next line.
        PreparePlayersForLevel();
        m_calls.calls.clear();
    }
    void TearDown() override {
        for (int i = 0; i < 4; ++i) {
            DeactivatePlayer(i);
            ClearPlayerPopups(i);
            GetPlayerObject(i).SetCharacter(0, 0);
            GetPlayerObject(i).difficulty = 1;
        }
        DestroyCharacterList();
        // The recorder is a member of the fixture and dies with it, so the manager must not keep
        // its address.
        SetPlayersManagerCalls(nullptr);
        SetTextureMaterialMaker(nullptr);
        SetGameViewport(GameViewport{0.0f, 0.0f, 1280.0f, 720.0f});
        ResetSaveGameData(*SaveGame::GetData());
    }
    void Activate(std::initializer_list<int> slots) {
        for (int i : slots) ActivatePlayer(i);
    }
    RecordingCalls m_calls;
};

TEST_F(PlayersManagerTest, OneStepRunsAroundThePhysicsInSlotOrderForTheActiveSlotsOnly) {
    // Activated in reverse, so the expected slot order can't come from the order of joining. All
    // slots begin before the one physics step and are probed after it; the contacts are sent out
    // before any slot's beats, states and camera run, and those three finish for slot 0 before
    // slot 2 starts.
    Activate({2, 0});
    UpdatePlayers(1.0f / 60.0f);
    EXPECT_EQ(m_calls.calls,
              (std::vector<std::string>{"begin 0", "begin 2", "physics", "probe 0", "probe 2", "dispatch", "beats 0",
                                        "states 0", "camera 0", "beats 2", "states 2", "camera 2", "boss"}));
    EXPECT_EQ(CountActivePlayers(), 2);
    EXPECT_EQ(GetFirstActivePlayer(), 0);
    EXPECT_FALSE(IsAllPlayersFinished());
}

TEST_F(PlayersManagerTest, TheLevelEndsWhenEveryActiveRunIsOverOrWhenTheCountdownRunsOut) {
    struct Case {
        const char* what;
        std::vector<int> active;
        int finishAtStep[4];
        float countdownAfterFirst;  // -1: never runs
        int steps;                  // until all finished
    };
    // The step counts follow from finishAtStep + 1. With three players the last active one has 20
    // and so ends at step 21, about 9 seconds into the 45 of the countdown. A lone player never
    // starts a countdown, and with no slot active a single step is enough to end the level.
    const Case cases[] = {
        {"no active slot", {}, {-1, -1, -1, -1}, -1.0f, 1},
        {"one player", {1}, {-1, 3, -1, -1}, -1.0f, 4},
        {"three, all through in time", {0, 1, 3}, {2, 10, -1, 20}, kFinishCountdownSeconds, 21},
        // Started in step 3 (0.5 s each), it runs out 90 steps later.
        {"three, two never through", {0, 1, 3}, {2, -1, -1, -1}, kFinishCountdownSeconds, 93},
    };
    for (const Case& c : cases) {
        RecordingCalls calls;
        // A new recorder for each case, so the step counters and finished runs of the last case
        // don't leak into this one.
        SetPlayersManagerCalls(&calls);
        for (int i = 0; i < 4; ++i) {
            DeactivatePlayer(i);
            calls.finishAtStep[i] = c.finishAtStep[i];
        }
        for (int i : c.active) ActivatePlayer(i);
        PreparePlayersForLevel();
        // -2 means not read yet, since -1 is a real answer: the countdown isn't running.
        float countdownAtFirst = -2.0f;
        int steps = 0;
        // The limit lies well above the longest case of 93 steps and turns a level that never ends
        // into a failed count.
        while (!IsAllPlayersFinished() && steps < 200) {
            UpdatePlayers(0.5f);
            ++steps;
            bool anyOver = false;
            for (int i : c.active) anyOver = anyOver || calls.runOver[i];
            // Read in the same step as the first finish, before any time has come off, so it must
            // equal the full length exactly.
            if (anyOver && countdownAtFirst == -2.0f) countdownAtFirst = GetFinishCountdown();
        }
        EXPECT_EQ(steps, c.steps) << c.what;
        // With no active slot nobody finishes, so the value was never read and is still -2.
        if (!c.active.empty()) {
            EXPECT_FLOAT_EQ(countdownAtFirst, c.countdownAfterFirst) << c.what;
        }
    }
}

// Follows the countdown second by second. Slot 0 is through in step one, which sets 45 without
// taking that step's second off; step two gives 44, and step three gives 43 although slot 2 gets
// through in it.
TEST_F(PlayersManagerTest, TheCountdownStartsRightAfterTheFirstRunnerIsThroughAndNotAgain) {
    Activate({0, 2});
    m_calls.finishAtStep[0] = 0;
    UpdatePlayers(1.0f);
    // Slot 0's own camera must have run while the countdown was still off; had it begun earlier in
    // that turn, the text here would be "camera 0".
    EXPECT_EQ(m_calls.countdownSeenAt, "camera 2") << "started in slot 0's turn, after its camera";
    EXPECT_FLOAT_EQ(GetFinishCountdown(), 45.0f) << "not yet advanced in its first step";
    UpdatePlayers(1.0f);
    EXPECT_FLOAT_EQ(GetFinishCountdown(), 44.0f);
    m_calls.runOver[2] = true;
    UpdatePlayers(1.0f);
    EXPECT_TRUE(IsAllPlayersFinished());
    EXPECT_FLOAT_EQ(GetFinishCountdown(), 43.0f) << "a second runner through does not restart it";
    PreparePlayersForLevel();
    EXPECT_FALSE(IsAllPlayersFinished());
    EXPECT_FLOAT_EQ(GetFinishCountdown(), -1.0f);
}

// Preparing and resetting are separate stages: preparing loads only characters marked as not
// loaded and clears the finish flags, while resetting goes through all four slots and empties
// their popups.
TEST_F(PlayersManagerTest, ALevelLoadsEachCharacterOnceAndResetsEverySlot) {
    GetPlayerObject(1).characterLoaded = false;
    SetPlayerFinished(3, true);
    AddPlayerPopupText(2, 5.0f, "kept until the reset", nullptr, Vector4(), 0.0f, 1.0f, 0);
    PreparePlayersForLevel();
    EXPECT_EQ(m_calls.calls, (std::vector<std::string>{"load 1"}));
    EXPECT_FALSE(IsPlayerFinished(3));
    m_calls.calls.clear();
    PreparePlayersForLevel();
    EXPECT_TRUE(m_calls.calls.empty()) << "a loaded character is not loaded again";

    SetPlayerFinished(0, true);
    ResetPlayersForLevel(12.0f, 3.0f, kResetRestart);
    std::vector<std::string> expected;
    // The three calls stay together for each slot: slot 0's reset, mode and shake come before slot
    // 1's reset, twelve calls in all.
    for (int i = 0; i < 4; ++i)
        for (const char* call : {"reset 12,3 kind 1", "mode", "shake"})
            expected.push_back(std::string(call) + " " + std::to_string(i));
    EXPECT_EQ(m_calls.calls, expected) << "every slot, active or not";
    EXPECT_FALSE(IsPlayerFinished(0));
    EXPECT_TRUE(GetPlayerPopups(2).IsEmpty());

    m_calls.calls.clear();
    ReleasePlayersAfterLevel();
    EXPECT_EQ(m_calls.calls,
              (std::vector<std::string>{"forget bodies 0", "forget bodies 1", "forget bodies 2", "forget bodies 3"}));
}

TEST_F(PlayersManagerTest, StartUpAndShutdownBringAndTakeTheSharedPieces) {
    const int32_t costumes[2] = {2, 1};
    CreateCharacterList(costumes, 2);
    SaveGame::GetData()->difficulty = 2;
    // This list is shared by the whole file and the fixture doesn't empty it.
    g_materials.clear();
    SetTextureMaterialMaker(&RecordMaterial);
    InitPlayers();
    // The list has to be there first, because each slot's resource name is looked up in it. The
    // shared listener is added once, after all four slots are linked.
    std::vector<std::string> expected{"load list"};
    const std::string resource = std::string("resource ") + GetCostumeAnimationName(0, 0);
    for (int i = 0; i < 4; ++i) {
        expected.push_back(resource + " " + std::to_string(i));
        expected.push_back("link " + std::to_string(i));
    }
    expected.push_back("add listener");
    EXPECT_EQ(m_calls.calls, expected);
    EXPECT_EQ(g_materials, (std::vector<std::string>{"Textures/loopCarrotBackground.qztex"}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GetPlayerDifficulty(i), 2) << i;
        // Start-up only names the resources; the characters stay unloaded until a level is
        // prepared.
        EXPECT_FALSE(GetPlayerObject(i).characterLoaded) << i;
    }

    m_calls.calls.clear();
    ShutdownPlayers();
    // Teardown goes from the shared type and listener to the slots, where each character goes
    // before the resource it came from, and only then to the list.
    expected = {"unregister charanim", "remove listener"};
    for (int i = 0; i < 4; ++i) {
        expected.push_back("release character " + std::to_string(i));
        expected.push_back("release resource " + std::to_string(i));
    }
    expected.push_back("unload list");
    EXPECT_EQ(m_calls.calls, expected);
    ASSERT_NE(m_calls.added, nullptr);
    // The same object must be taken away as was added, or the beat side would keep a listener that
    // belongs to players already shut down.
    EXPECT_EQ(m_calls.removed, m_calls.added);
    EXPECT_EQ(GetLoopRatingBackground(), nullptr);
}

TEST_F(PlayersManagerTest, ACharacterChangeReloadsOnlyForANewValidChoiceAndOnlyPlayer0sIsSaved) {
    struct Case {
        const char* what;
        bool list;
        int player;
        uint32_t character;
        uint32_t costume;
        bool doNotSave;
        bool changes;
        bool saved;
    };
    // The list gives character 0 two costumes, character 1 one and character 2 none, so valid
    // costumes end at 1, 0 and nowhere. The last two rows separate the reasons for not saving:
    // player 0 was asked not to, while player 2 isn't saved even without being asked.
    const Case cases[] = {
        {"no list", false, 0, 1, 0, false, false, false},
        {"the current choice", true, 0, 0, 0, false, false, false},
        {"character past the list", true, 0, 3, 0, false, false, false},
        {"character without costumes", true, 0, 2, 0, false, false, false},
        {"costume past the character's", true, 0, 1, 1, false, false, false},
        {"costume far past the character's", true, 0, 0, 0xFFFFFFFFu, false, false, false},
        {"another costume of the same character", true, 0, 0, 1, false, true, true},
        {"player 0 without saving", true, 0, 1, 0, true, true, false},
        {"player 2", true, 2, 1, 0, false, true, false},
    };
    for (const Case& c : cases) {
        const int32_t costumes[3] = {2, 1, 0};
        if (c.list) CreateCharacterList(costumes, 3);
        // 9, 9 is no choice from this list, so it can only still be there if nothing was saved.
        SaveGame::SetSelectedCharacter(9, 9);
        m_calls.calls.clear();
        // Set by hand so that a change shows up as the flag dropping, which is what makes the next
        // level load the new character.
        GetPlayerObject(c.player).characterLoaded = true;
        SetPlayerCharacter(c.player, c.character, c.costume, c.doNotSave);
        std::vector<std::string> expected;
        if (c.changes) {
            const std::string p = " " + std::to_string(c.player);
            // Looked up only for a case that changes, since the rejected ones may name a costume
            // that the list doesn't hold.
            const char* name = GetCostumeAnimationName(static_cast<int>(c.character), static_cast<int>(c.costume));
            expected = {"release character" + p, "release resource" + p, std::string("resource ") + name + p};
        }
        EXPECT_EQ(m_calls.calls, expected) << c.what;
        EXPECT_EQ(GetPlayerCharacter(c.player), c.changes ? c.character : 0u) << c.what;
        EXPECT_EQ(GetPlayerCostume(c.player), c.changes ? c.costume : 0u) << c.what;
        EXPECT_EQ(GetPlayerObject(c.player).characterLoaded, !c.changes) << c.what;
        uint32_t character = 0, costume = 0;
        SaveGame::GetSelectedCharacter(&character, &costume);
        EXPECT_EQ(character, c.saved ? c.character : 9u) << c.what;
        EXPECT_EQ(costume, c.saved ? c.costume : 9u) << c.what;
        // Each case counts on starting from character 0, costume 0, and the one called the current
        // choice would otherwise turn into a real change.
        GetPlayerObject(c.player).SetCharacter(0, 0);
        DestroyCharacterList();
    }
}

TEST_F(PlayersManagerTest, DifficultyIsClampedAndPlayer0sLivesInTheSaveData) {
    struct Case {
        int player;
        int value;
        int stored;
    };
    const Case cases[] = {{1, 5, 2}, {1, -3, 0}, {3, 1, 1}, {0, -1, 0}, {0, 7, 2}, {0, 1, 1}};
    for (const Case& c : cases) {
        // Starts the saved value at 1 each time, so a write by a slot other than 0 would be seen:
        // slot 1 set to 5 keeps 2 for itself and leaves the save at 1.
        SaveGame::SetDifficulty(1);
        SetPlayerDifficulty(c.player, c.value);
        EXPECT_EQ(GetPlayerDifficulty(c.player), c.stored) << c.player << " " << c.value;
        EXPECT_EQ(SaveGame::GetDifficulty(), c.player == 0 ? c.stored : 1) << c.player << " " << c.value;
    }
    // Changed behind the manager's back: slot 0 must follow at once, while slot 3 keeps the 1 it
    // was given in the loop.
    SaveGame::SetDifficulty(2);
    EXPECT_EQ(GetPlayerDifficulty(0), 2) << "player 0 reads the save data";
    EXPECT_EQ(GetPlayerDifficulty(3), 1);
}

TEST_F(PlayersManagerTest, SplitScreenViewsFromTheTruncatedGameViewport) {
    // Fractions are cut off, not rounded: rounding would give 11, 21, 1281 and 720, and so shift
    // nearly every view.
    SetGameViewport(GameViewport{10.7f, 20.9f, 1280.6f, 720.3f});
    const float x = 10.0f, y = 20.0f, w = 1280.0f, h = 720.0f;
    struct Case {
        std::vector<int> active;
        std::vector<GameViewport> views;
    };
    // Views go to the active slots in ascending order, so slot 3 gets the second, third or fourth
    // place depending on who else is in. Two players get half-size views, one above the other,
    // pulled a ninth of the width to either side of the centre: with x = 10 and w = 1280 they
    // start at about 187.8 and 472.2. With three, the last sits centred in the lower half.
    const Case cases[] = {
        {{2}, {{x, y, w, h}}},
        {{1, 3}, {{x + w / 4 - w / 9, y, w / 2, h / 2}, {x + w / 4 + w / 9, y + h / 2, w / 2, h / 2}}},
        {{0, 1, 3}, {{x, y, w / 2, h / 2}, {x + w / 2, y, w / 2, h / 2}, {x + w / 4, y + h / 2, w / 2, h / 2}}},
        {{0, 1, 2, 3},
         {{x, y, w / 2, h / 2},
          {x + w / 2, y, w / 2, h / 2},
          {x, y + h / 2, w / 2, h / 2},
          {x + w / 2, y + h / 2, w / 2, h / 2}}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) DeactivatePlayer(i);
        for (int i : c.active) ActivatePlayer(i);
        LayoutPlayerViewports();
        for (size_t k = 0; k < c.active.size(); ++k) {
            const GameViewport& v = GetPlayerViewport(c.active[k]);
            const GameViewport& e = c.views[k];
            EXPECT_FLOAT_EQ(v.x, e.x) << c.active.size() << " active, view " << k;
            EXPECT_FLOAT_EQ(v.y, e.y) << c.active.size() << " active, view " << k;
            EXPECT_FLOAT_EQ(v.width, e.width) << c.active.size() << " active, view " << k;
            EXPECT_FLOAT_EQ(v.height, e.height) << c.active.size() << " active, view " << k;
        }
    }
    // With none active nothing changes.
    GameViewport before = GetPlayerViewport(3);
    for (int i = 0; i < 4; ++i) DeactivatePlayer(i);
    SetGameViewport(GameViewport{0.0f, 0.0f, 640.0f, 360.0f});
    LayoutPlayerViewports();
    EXPECT_FLOAT_EQ(GetPlayerViewport(3).x, before.x);
    EXPECT_FLOAT_EQ(GetPlayerViewport(3).width, before.width);

    // Two players on 1280 x 720 at the origin.
    SetGameViewport(GameViewport{0.0f, 0.0f, 1280.0f, 720.0f});
    Activate({1, 3});
    LayoutPlayerViewports();
    EXPECT_NEAR(GetPlayerViewport(1).x, 177.7778f, 1e-3f);
    EXPECT_NEAR(GetPlayerViewport(3).x, 462.2222f, 1e-3f);
    EXPECT_FLOAT_EQ(GetPlayerViewport(3).y, 360.0f);
}

TEST_F(PlayersManagerTest, TheStepAgesTheActiveSlotsPopups) {
    Activate({1});
    AddPlayerPopupText(1, 0.0f, "gone at the next step", nullptr, Vector4(), 0.0f, 1.0f, 1);
    AddPlayerPopupText(1, 2.0f, "stays", nullptr, Vector4(), 0.0f, 1.0f, 1);
    // Just as short-lived as the first popup, but its slot isn't active, so no time passes for it
    // and it must still be there after the step.
    AddPlayerPopupText(0, 0.0f, "an inactive slot's", nullptr, Vector4(), 0.0f, 1.0f, 1);
    UpdatePlayers(1.0f / 60.0f);
    ASSERT_EQ(GetPlayerPopups(1).Num(), 1);
    EXPECT_STREQ(GetPlayerPopups(1)[0].text, "stays");
    EXPECT_EQ(GetPlayerPopups(0).Num(), 1);
}

TEST_F(PlayersManagerTest, QueuedLeavesComeBeforeJoinsAndActivationRecounts) {
    // Slot 0 starts active and is queued both to leave and to join. Were joins applied first, the
    // join would do nothing and the leave would then take the slot out.
    Activate({0});
    QueuePlayerLeave(0);
    QueuePlayerJoin(0);
    QueuePlayerJoin(3);
    EXPECT_EQ(CountActivePlayers(), 1) << "nothing until applied";
    ApplyQueuedPlayerChanges();
    EXPECT_TRUE(IsPlayerActive(0)) << "a leave then a join of the same slot leaves it in";
    EXPECT_TRUE(IsPlayerActive(3));
    EXPECT_EQ(CountActivePlayers(), 2);
    // A leave on its own this time: slot 0 must stay out, which also shows that the earlier join
    // was used up and isn't applied again.
    QueuePlayerLeave(0);
    ApplyQueuedPlayerChanges();
    EXPECT_EQ(GetFirstActivePlayer(), 3);
    // Direct activation changes need no apply step; the first active slot becomes -1 as soon as
    // the last one is gone.
    DeactivatePlayer(3);
    EXPECT_EQ(GetFirstActivePlayer(), -1);
    EXPECT_EQ(CountActivePlayers(), 0);
}

}  // namespace
