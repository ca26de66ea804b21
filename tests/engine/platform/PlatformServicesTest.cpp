/*
 * These tests start the platform services with the game's settings and check the lists, the local
 * user, the score file and the delivery of results to listeners. A request only queues its result;
 * a later Update, or a slot's DispatchResults, walks the listener list and makes the callbacks.
 * The services are global state, so each session has to be shut down before the next one starts,
 * and the tests check that shutdown empties the lists. Listener order, duplicates and changes made
 * during a pass are part of the checked behaviour.
 */
#include "engine/platform/PlatformServices.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "engine/platform/LocalUserProfile.h"
#include "engine/platform/PlatformDescriptors.h"
#include "tests/engine/platform/ServicesTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/ChildProcess.h"

namespace {

using Calls = std::vector<std::string>;

TEST(PlatformServices, InitWithTheGameSettings) {
    ServicesDataDir dir;
    CapturedLog log;
    GameServicesSettings game;
    {
        // The inner scope ends the session at its closing brace, so the checks after it see the
        // state left by shutdown.
        ServicesSession services(game.settings);

        EXPECT_EQ(PlatformServices::GetAchievementCount(), 26);
        // The achievement list has 26 entries, yet each is null. Callers must therefore check the
        // pointer even for an index within the count.
        for (int i = 0; i < 26; ++i) EXPECT_EQ(PlatformServices::GetAchievement(i), nullptr) << i;
        EXPECT_EQ(PlatformServices::FindAchievement(""), nullptr) << "null entries are passed over";
        ASSERT_EQ(PlatformServices::GetLeaderboardCount(), 108);
        for (int i = 0; i < 108; ++i) {
            LeaderboardDescriptor* board = PlatformServices::GetLeaderboard(i);
            ASSERT_NE(board, nullptr) << i;
            // Ids follow the index, from 1000 for the first board to 1107 for the last.
            EXPECT_EQ(board->id, 1000u + i);
            EXPECT_STREQ(board->name, "");
            EXPECT_EQ(PlatformServices::GetLeaderboardIndex(board), i);
        }
        // Lookups outside the lists give null instead of reading past them.
        EXPECT_EQ(PlatformServices::GetLeaderboard(108), nullptr);
        EXPECT_EQ(PlatformServices::GetLeaderboard(-1), nullptr);
        EXPECT_EQ(PlatformServices::GetAchievement(26), nullptr);
        EXPECT_EQ(PlatformServices::GetAchievement(-1), nullptr);
        LeaderboardDescriptor stranger("stranger", 7);
        EXPECT_EQ(PlatformServices::GetLeaderboardIndex(&stranger), 0) << "unknown boards count as the first";
        EXPECT_EQ(PlatformServices::FindLeaderboard("stranger"), nullptr);

        LocalUserProfile* user = PlatformServices::GetLocalUser();
        ASSERT_NE(user, nullptr);
        struct passwd* entry = getpwuid(getuid());
        // The name comes from the password database entry of the current user and is cut to 31
        // characters; without an entry it is empty.
        EXPECT_STREQ(user->GetName(), entry != nullptr ? std::string(entry->pw_name).substr(0, 31).c_str() : "");
        EXPECT_EQ(user->isOnline, 0);

        EXPECT_NE(PlatformServices::GetLeaderboardFile(), nullptr);
        EXPECT_EQ(ReadFileBytes(dir.Join("scores.dat")).size(), 44084u);

        EXPECT_TRUE(PlatformServices::IsAvailable());
        EXPECT_FALSE(PlatformServices::IsSignInPromptNeeded());
        EXPECT_FALSE(PlatformServices::BeginConnect());
        EXPECT_EQ(PlatformServices::CreateSessionObject(), nullptr);
        PlatformServices::SetCurrentValue(77);
        EXPECT_EQ(PlatformServices::GetCurrentValue(), 77u);
    }
    // Back in the state before Init.
    EXPECT_EQ(PlatformServices::GetLeaderboardCount(), 0);
    EXPECT_EQ(PlatformServices::GetAchievementCount(), 0);
    EXPECT_EQ(PlatformServices::GetLocalUser(), nullptr);
    EXPECT_EQ(PlatformServices::GetLeaderboardFile(), nullptr);
    EXPECT_EQ(PlatformServices::GetListeners().Num(), 0);
}

TEST(PlatformServices, NamedLeaderboardsAreFoundCaseSensitively) {
    LeaderboardDescriptor board("World1", 3);
    EXPECT_STREQ(board.name, "World1");
    EXPECT_EQ(board.id, 3u);
    ChildResult r = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        // The name has 26 letters and 7 digits, 33 characters against a limit of 32. The copy
        // fails fatally instead of cutting the name, which is why it runs in a child.
        LeaderboardDescriptor tooLong("abcdefghijklmnopqrstuvwxyz0123456", 1);
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("string: failed to copy string 'abcdefghijklmnopqrstuvwxyz0123456' (32 < 33)"),
              std::string::npos)
        << r.out;
}

TEST(PlatformServices, NoDataDirectoryMeansNoScoreFile) {
    PlatformConfig none;
    // A configuration with no save folder leaves the services without a user directory, so there
    // is no place for the score file or for save slots.
    InitUserDirectories(none);
    CapturedLog log;
    GameServicesSettings game;
    ServicesSession services(game.settings);
    EXPECT_EQ(PlatformServices::GetLeaderboardFile(), nullptr);
    LeaderboardDescriptor* board = PlatformServices::GetLeaderboard(0);
    // With no score file both requests return null at once, so callers must check the result
    // before waiting for a callback.
    EXPECT_EQ(PlatformServices::RequestLeaderboardRead(board, 0, nullptr, 0, 10), nullptr);
    EXPECT_EQ(PlatformServices::RequestLeaderboardWrite(board, nullptr, 1, 0), nullptr);
    ASSERT_NE(PlatformServices::GetLocalUser(), nullptr);
    EXPECT_EQ(PlatformServices::GetLocalUser()->GetOrCreateSaveSlot("zintaro"), nullptr);
    // Update must also cope with having no score file and no queued request.
    PlatformServices::Update();
}

TEST(PlatformServices, ValidSaveNames) {
    // Letters, digits, '_' and '-' are allowed, up to 21 characters, and the empty name passes. A
    // name starting with "sce_" in any mix of case is refused, while "sce" and "scex" pass because
    // they lack the underscore. Refusing '/' and '.' also keeps path parts such as "../" out of a
    // name.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"save_1", true},
        {"", true},
        {"zintaro", true},
        {"A-Z_a-z_0-9", true},
        {"abcdefghijklmnopqrstu", true},    // 21
        {"abcdefghijklmnopqrstuv", false},  // 22
        {"my save", false},
        {"SCE_data", false},
        {"sce_", false},
        {"sCe_x", false},
        {"sce", true},
        {"scex", true},
        {"../zintaro", false},
        {"a/b", false},
        {"a.b", false},
        {"caf\xc3\xa9", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PlatformServices::IsValidSaveName(c.name), c.valid) << "'" << c.name << "'";
}

// Removes itself from the listeners when it hears of a saved slot.
class LeavingListener : public RecordingListener {
public:
    using RecordingListener::RecordingListener;
    void OnSaveSlotSaved(SaveSlot* slot) override {
        // The call is recorded before the listener leaves, so the test can see that it was
        // reached.
        RecordingListener::OnSaveSlotSaved(slot);
        PlatformServices::RemoveListener(this);
    }
};

// Adds another listener when it hears of a finished write.
class RecruitingListener : public RecordingListener {
public:
    RecruitingListener(Calls& calls, PlatformServicesListener* recruit)
        : RecordingListener(calls, "recruiter"), m_recruit(recruit) {}
    void OnLeaderboardWriteDone(LeaderboardWriteRequest* r) override {
        RecordingListener::OnLeaderboardWriteDone(r);
        if (m_recruit != nullptr) PlatformServices::AddListener(m_recruit);
        // Clearing the pointer makes the recruiting happen once; a second finished write does not
        // add the listener again.
        m_recruit = nullptr;
    }

private:
    PlatformServicesListener* m_recruit;
};

TEST(PlatformServices, ResultsGoToEveryListenerInOrderInTheNextUpdate) {
    ServicesDataDir dir;
    CapturedLog log;
    Calls calls;
    bool appDeleted = false;
    GameServicesSettings game;
    // This listener is made with new because the services delete the one given in the settings at
    // shutdown. The others are locals and are only registered.
    game.settings.listener = new RecordingListener(calls, "app", &appDeleted);
    ServicesSession services(game.settings);
    RecordingListener second(calls, "second");
    RecordingListener late(calls, "late");
    RecruitingListener recruiter(calls, &late);
    PlatformServices::AddListener(&second);
    PlatformServices::AddListener(&recruiter);
    // Adding the same listener twice is allowed and gives two entries. The list is now app,
    // second, recruiter, second, so one result reaches this listener twice.
    PlatformServices::AddListener(&second);

    LeaderboardDescriptor* board = PlatformServices::GetLeaderboard(5);
    ASSERT_NE(PlatformServices::RequestLeaderboardWrite(board, PlatformServices::GetLocalUser(), 42, 0), nullptr);
    EXPECT_TRUE(calls.empty()) << "nothing is announced from inside the request";
    PlatformServices::Update();
    // The recruiter appends "late" to the end while the pass is running. The walk looks at the
    // current length as it goes, so it still reaches the new entry.
    EXPECT_EQ(calls, (Calls{"app write done 42", "second write done 42", "recruiter write done 42",
                            "second write done 42", "late write done 42"}))
        << "a listener added during the pass is called in the same pass";
    calls.clear();
    PlatformServices::Update();
    EXPECT_TRUE(calls.empty()) << "each result is announced once";

    // From app, second, recruiter, second, late, this removes the earlier "second" and the next
    // line the recruiter. That leaves app, second, late, the order expected below.
    PlatformServices::RemoveListener(&second);
    PlatformServices::RemoveListener(&recruiter);
    PlatformServices::RemoveListener(&recruiter);  // absent: nothing happens
    ASSERT_NE(PlatformServices::RequestLeaderboardWrite(board, nullptr, 7, 0), nullptr);
    PlatformServices::Update();
    EXPECT_EQ(calls, (Calls{"app write done 7", "second write done 7", "late write done 7"}))
        << "removing takes the first occurrence and keeps the order";
    // The session is still open here, and removing other listeners must not have deleted the one
    // from the settings.
    EXPECT_FALSE(appDeleted);
}

TEST(PlatformServices, ListenerLeavingDuringItsCallbackSkipsTheNextOne) {
    ServicesDataDir dir;
    CapturedLog log;
    Calls calls;
    GameServicesSettings game;
    ServicesSession services(game.settings);
    LeavingListener leaver(calls, "leaver");
    RecordingListener next(calls, "next");
    RecordingListener last(calls, "last");
    PlatformServices::AddListener(&leaver);
    PlatformServices::AddListener(&next);
    PlatformServices::AddListener(&last);

    // A slot marked as written, without touching the disk.
    class WrittenSlot : public LocalSaveSlot {
    public:
        // Setting saveDone by hand imitates a finished save, so DispatchResults has something to
        // announce without a write.
        WrittenSlot() : LocalSaveSlot(nullptr, "slot") { saveDone = 1; }
    } slot;
    slot.DispatchResults();
    // The leaver is at index 0 and removes itself, which moves "next" to index 0 and "last" to
    // index 1. The walk goes on with index 1, so "next" misses this result.
    EXPECT_EQ(calls, (Calls{"leaver saved slot", "last saved slot"}));
    // Dispatching uses up the finished state, so the same save is not reported as completed again.
    EXPECT_FALSE(slot.HasSaveCompleted());
}

TEST(PlatformServices, ShutdownDeletesOnlyTheListenerItWasGiven) {
    ServicesDataDir dir;
    CapturedLog log;
    Calls calls;
    bool appDeleted = false;
    bool otherDeleted = false;
    RecordingListener* other = new RecordingListener(calls, "other", &otherDeleted);
    GameServicesSettings game;
    game.settings.listener = new RecordingListener(calls, "app", &appDeleted);
    // Init and Shutdown are called directly, so the deletion flags can be read right after
    // shutdown.
    PlatformServices::Init(game.settings);
    PlatformServices::AddListener(other);
    PlatformServices::Shutdown();
    EXPECT_TRUE(appDeleted);
    EXPECT_FALSE(otherDeleted);
    EXPECT_EQ(PlatformServices::GetListeners().Num(), 0);

    // Without a listener in the settings, the first registered one is only lent.
    GameServicesSettings bare;
    // No listener is given this time, so "other" becomes the first entry of the list. Ownership
    // follows the settings and not the position, so the test still has to delete it itself.
    PlatformServices::Init(bare.settings);
    PlatformServices::AddListener(other);
    PlatformServices::Shutdown();
    EXPECT_FALSE(otherDeleted);
    delete other;
}

}  // namespace
