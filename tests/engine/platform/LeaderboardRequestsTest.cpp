/*
 * Drives score requests from end to end: a test queues reads and writes through PlatformServices,
 * calls Update to have them served and looks at what the listener was told. The listener adds a
 * line per event to m_calls, in order, and keeps the rows of finished reads. Pending reads are
 * answered ahead of pending writes. A test that needs a particular scores.dat writes it before
 * Start, since the services open or create the file while starting.
 */
#include "engine/platform/LeaderboardRequests.h"

#include <gtest/gtest.h>

#include "authoring/ScoreFileWriter.h"
#include "engine/platform/LeaderboardFile.h"
#include "engine/platform/LocalUserProfile.h"
#include "tests/engine/platform/ServicesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace {

using Calls = std::vector<std::string>;

// Keeps the rows of the reads it hears of.
class RowKeeper : public RecordingListener {
public:
    using RecordingListener::RecordingListener;
    // Rows are copied as rank:score, such as 1:500, because the request may be reused once it has
    // been served. They pile up over several reads, as nothing here clears them.
    void OnLeaderboardReadDone(LeaderboardReadRequest* r) override {
        RecordingListener::OnLeaderboardReadDone(r);
        EXPECT_TRUE(r->IsPending()) << "still pending while the listeners are told";
        for (const LeaderboardRow& row : r->rows)
            rows.push_back(std::to_string(row.rank) + ":" + std::to_string(row.score));
    }
    std::vector<std::string> rows;
};

class LeaderboardRequests : public ::testing::Test {
protected:
    // Called by the tests themselves instead of running as SetUp, so that a score file can be put
    // in place first. Until then m_services and m_keeper are null.
    void Start() {
        m_game.settings.listener = new RowKeeper(m_calls, "app");
        m_services = new ServicesSession(m_game.settings);
        // The cast relies on the RowKeeper from the settings being the first registered listener.
        m_keeper = static_cast<RowKeeper*>(PlatformServices::GetListeners()[0]);
    }
    void TearDown() override { delete m_services; }
    LeaderboardDescriptor* Board(int index) { return PlatformServices::GetLeaderboard(index); }

    ServicesDataDir m_dir;
    CapturedLog m_log;
    GameServicesSettings m_game;
    ServicesSession* m_services = nullptr;
    Calls m_calls;
    RowKeeper* m_keeper = nullptr;
};

TEST_F(LeaderboardRequests, WritesThenReadsThroughTheServices) {
    Start();
    UserProfile* user = PlatformServices::GetLocalUser();
    LeaderboardDescriptor* board = Board(3);
    ASSERT_NE(PlatformServices::RequestLeaderboardWrite(board, user, 500, 0), nullptr);
    ASSERT_NE(PlatformServices::RequestLeaderboardWrite(board, user, 0, 1), nullptr);  // 2^32: high half
    // Reads are served before writes, so this one still sees an empty board.
    LeaderboardReadRequest* early = PlatformServices::RequestLeaderboardRead(board, 0, user, 0, 10);
    ASSERT_NE(early, nullptr);
    PlatformServices::Update();
    // The number after a finished read is its row count, 0 here because the writes come later. The
    // halves 0 and 1 arrive as one score: 1 * 2^32 + 0 = 4294967296.
    EXPECT_EQ(m_calls, (Calls{"app read done 0", "app write done 500", "app write done 4294967296"}));
    EXPECT_FALSE(early->IsPending());

    m_calls.clear();
    LeaderboardReadRequest* read = PlatformServices::RequestLeaderboardRead(board, 0, user, 0, 10);
    ASSERT_EQ(read, early) << "a served request is free again";
    EXPECT_EQ(read->count, 10u);
    PlatformServices::Update();
    EXPECT_EQ(m_calls, Calls{"app read done 2"});
    EXPECT_EQ(m_keeper->rows, (std::vector<std::string>{"1:4294967296", "2:500"}));
}

TEST_F(LeaderboardRequests, SlotsRunOut) {
    Start();
    LeaderboardDescriptor* board = Board(0);
    LeaderboardReadRequest* reads[4];
    for (LeaderboardReadRequest*& read : reads) {
        read = PlatformServices::RequestLeaderboardRead(board, 0, nullptr, 0, 10);
        ASSERT_NE(read, nullptr);
    }
    EXPECT_EQ(PlatformServices::RequestLeaderboardRead(board, 0, nullptr, 0, 10), nullptr) << "the fifth read";
    // Reads and writes have separate slots, so eight writes still fit while all four reads are
    // taken.
    for (int i = 0; i < 8; ++i) ASSERT_NE(PlatformServices::RequestLeaderboardWrite(board, nullptr, i, 0), nullptr);
    EXPECT_EQ(PlatformServices::RequestLeaderboardWrite(board, nullptr, 9, 0), nullptr) << "the ninth write";
    PlatformServices::CancelLeaderboardRequest(reads[1]);
    EXPECT_TRUE(reads[1]->IsPending()) << "cancelling does nothing";
    PlatformServices::Update();
    // 4 reads and 8 writes make 12 events, so the cancelled read was answered too.
    EXPECT_EQ(m_calls.size(), 12u);
    EXPECT_EQ(PlatformServices::RequestLeaderboardRead(board, 0, nullptr, 0, 10), reads[0]);
}

TEST_F(LeaderboardRequests, PendingRequestsFailWhenTheFileGoes) {
    Start();
    LeaderboardDescriptor* board = Board(0);
    ASSERT_NE(PlatformServices::RequestLeaderboardWrite(board, nullptr, 11, 0), nullptr);
    LeaderboardReadRequest* read = PlatformServices::RequestLeaderboardRead(board, 0, nullptr, 0, 10);
    ASSERT_NE(read, nullptr);
    // Closing the file leaves the queued requests pending; the next Update reports them as failed.
    // A read requested after that gets null at once.
    PlatformServices::CloseLeaderboardFile();
    PlatformServices::Update();
    EXPECT_EQ(m_calls, (Calls{"app read failed 0", "app write failed 11"}));
    EXPECT_EQ(read->rows.Num(), 0);
    EXPECT_EQ(PlatformServices::RequestLeaderboardRead(board, 0, nullptr, 0, 10), nullptr);
}

TEST_F(LeaderboardRequests, TamperedFileAnswersWritesWithTheRejection) {
    ScoreFileWriter writer(108, 10);
    writer.Add(7, "someone", 1234);
    std::string bytes = writer.Build();
    bytes[4] ^= 0x40;
    WriteBytesTo(m_dir.Join("scores.dat"), bytes);
    Start();
    EXPECT_EQ(CapturedLog::Count("leaderboard: tampering detected; new scores will not be accepted"), 1)
        << CapturedLog::Text();
    ASSERT_NE(PlatformServices::RequestLeaderboardWrite(Board(7), nullptr, 99999, 0), nullptr);
    ASSERT_NE(PlatformServices::RequestLeaderboardRead(Board(7), 0, nullptr, 0, 10), nullptr);
    PlatformServices::Update();
    // A write is rejected when the table is read-only and failed when there is no file; reads
    // still work on a read-only table.
    EXPECT_EQ(m_calls, (Calls{"app read done 1", "app write rejected 99999"}));
    EXPECT_EQ(m_keeper->rows, std::vector<std::string>{"1:1234"});
    EXPECT_EQ(ReadFileBytes(m_dir.Join("scores.dat")), bytes);
}

TEST_F(LeaderboardRequests, DamagedFileIsKeptAsideAndReplaced) {
    ScoreFileWriter writer(108, 10);
    writer.Add(0, "old", 5);
    // Has to be set before Build to reach the bytes. A file of version 2 is refused, so the
    // services move it to scores.dat.bad and start with an empty table.
    writer.version = 2;
    const std::string old = writer.Build();
    WriteBytesTo(m_dir.Join("scores.dat"), old);
    Start();
    EXPECT_EQ(CapturedLog::Count("leaderboard: file version mismatch"), 1) << CapturedLog::Text();
    EXPECT_EQ(ReadFileBytes(m_dir.Join("scores.dat.bad")), old);
    EXPECT_EQ(ReadFileBytes(m_dir.Join("scores.dat")), ScoreFileWriter(108, 10).Build());
    ASSERT_NE(PlatformServices::GetLeaderboardFile(), nullptr);
    EXPECT_TRUE(PlatformServices::GetLeaderboardFile()->IsWritable());
}

TEST_F(LeaderboardRequests, AGoodFileIsKeptAcrossStarts) {
    ScoreFileWriter writer(108, 10);
    // Board 107 is the last of the 108, so finding its row shows that the table is usable to its
    // end.
    writer.Add(107, "kept", 77);
    WriteBytesTo(m_dir.Join("scores.dat"), writer.Build());
    Start();
    EXPECT_EQ(CapturedLog::Text(), "");
    ASSERT_NE(PlatformServices::RequestLeaderboardRead(Board(107), 0, nullptr, 0, 10), nullptr);
    PlatformServices::Update();
    EXPECT_EQ(m_keeper->rows, std::vector<std::string>{"1:77"});
    EXPECT_FALSE(PathExists(m_dir.Join("scores.dat.bad")));
}

}  // namespace
