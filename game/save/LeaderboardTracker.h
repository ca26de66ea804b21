#pragma once
// The game's local leaderboards: which board holds which score, the score
// post still pending, and a cache of the score lists read back for the
// leaderboard screens. Boards by index: 0 total best score, 1 gold
// collected, 2 Perfect count, 3 + w best score of world w (0 to 4), 8 + 20 w
// + l score of level l of world w; the retro worlds have none. Main thread only.

#include <cstdint>

#include "engine/platform/LeaderboardRequests.h"
#include "engine/platform/PlatformServicesListener.h"

class LeaderboardDescriptor;

constexpr int kLeaderboardCount = 108;
constexpr int kLeaderboardListKinds = 3;
constexpr int kCachedLeaderboardRows = 10;
constexpr int kTotalScoreBoard = 0;
constexpr int kGoldBoard = 1;
constexpr int kPerfectsBoard = 2;
constexpr int kFirstWorldBoard = 3;
constexpr int kFirstLevelBoard = 8;

// One cached list: the first rows of a board as last read.
struct CachedScores {
    LeaderboardRow rows[kCachedLeaderboardRows];
    uint32_t count;
};

class LeaderboardTracker : public PlatformServicesListener {
public:
    LeaderboardTracker();

    // A score post has been served (placed, rejected or failed): it is no
    // longer pending when it is the pending one.
    void OnLeaderboardWriteDone(LeaderboardWriteRequest* request) override;
    void OnLeaderboardWriteRejected(LeaderboardWriteRequest* request) override;
    void OnLeaderboardWriteFailed(LeaderboardWriteRequest* request) override;
    // A read from position 0 of one of the game's boards, with a list kind 0
    // to 2, replaces that list with its first rows (at most 10); any other is
    // ignored.
    void OnLeaderboardReadDone(LeaderboardReadRequest* request) override;

    // Seconds of the frame clock.
    void AddTime(float dt) { m_elapsed += dt; }
    float GetElapsed() const { return m_elapsed; }
    // The cached list of a board of the game and list kind 0 to 2; null for others.
    const CachedScores* GetCachedScores(const LeaderboardDescriptor* board, int kind) const;

private:
    float m_elapsed;
    CachedScores m_cache[kLeaderboardListKinds][kLeaderboardCount];
};

// Registers the tracker with the platform services (game start-up); Destroy
// unregisters and deletes it.
void CreateLeaderboardTracker();
void DestroyLeaderboardTracker();
// Null outside CreateLeaderboardTracker and DestroyLeaderboardTracker.
LeaderboardTracker* GetLeaderboardTracker();

// The platform's descriptors of the boards: total 0 to 2; world 0 to 4;
// level 0 to 19 of world 0 to 4. Null for any other, or when the platform
// has no such board.
LeaderboardDescriptor* GetTotalLeaderboard(int board);
LeaderboardDescriptor* GetWorldLeaderboard(int world);
LeaderboardDescriptor* GetLevelLeaderboard(int world, int level);

// A level's score post is pending.
bool IsLeaderboardQueryPending();
// The post to wait for (PostLevelResults); null for none.
void SetPendingLeaderboardWrite(LeaderboardWriteRequest* request);
