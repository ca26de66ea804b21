/*
 * Keeps score lists read from the platform and remembers the one score post being waited for. The
 * registered tracker receives the platform's callbacks: a write outcome clears the pending post if
 * it is that one, and an accepted read overwrites one cached list, indexed by list kind and board.
 * The pending post is held outside the tracker object, so it can be set and asked about without
 * one.
 */
#include "game/save/LeaderboardTracker.h"

#include <cstring>

#include "engine/platform/PlatformServices.h"
#include "game/levels/CurrentWorld.h"

namespace {

constexpr int kTotalBoards = 3;
constexpr int kLevelsPerWorld = 20;

LeaderboardTracker* g_tracker = nullptr;
LeaderboardWriteRequest* g_pendingWrite = nullptr;

void ForgetIfPending(LeaderboardWriteRequest* request) {
    if (request == g_pendingWrite) g_pendingWrite = nullptr;
}

// The board's index among the game's boards, -1 when it is none of them
// (the platform answers 0 for a board it does not know).
int GameBoardIndex(const LeaderboardDescriptor* board) {
    if (board == nullptr) return -1;
    const int index = PlatformServices::GetLeaderboardIndex(board);
    // Looking the index back up must give the same board: an unknown one gets index 0, but board 0
    // is a different descriptor, so the answer is -1.
    if (index < 0 || index >= kLeaderboardCount || PlatformServices::GetLeaderboard(index) != board) return -1;
    return index;
}

}  // namespace

LeaderboardTracker::LeaderboardTracker() : m_elapsed(0.0f), m_cache() {}

void LeaderboardTracker::OnLeaderboardWriteDone(LeaderboardWriteRequest* request) { ForgetIfPending(request); }
void LeaderboardTracker::OnLeaderboardWriteRejected(LeaderboardWriteRequest* request) { ForgetIfPending(request); }
void LeaderboardTracker::OnLeaderboardWriteFailed(LeaderboardWriteRequest* request) { ForgetIfPending(request); }

void LeaderboardTracker::OnLeaderboardReadDone(LeaderboardReadRequest* request) {
    if (request == nullptr || request->first != 0) return;
    if (request->scope >= static_cast<uint32_t>(kLeaderboardListKinds)) return;
    const int board = GameBoardIndex(request->board);
    if (board < 0) return;
    // Takes the smallest of the reported count, the rows present and 10: a count of 25 with 12
    // rows caches 10. Rows beyond the new count keep older contents, so readers must stop at
    // count.
    uint32_t count = request->count;
    if (count > static_cast<uint32_t>(request->rows.Num())) count = static_cast<uint32_t>(request->rows.Num());
    if (count > static_cast<uint32_t>(kCachedLeaderboardRows)) count = kCachedLeaderboardRows;
    CachedScores& list = m_cache[request->scope][board];
    for (uint32_t i = 0; i < count; ++i) list.rows[i] = request->rows[static_cast<int>(i)];
    list.count = count;
}

const CachedScores* LeaderboardTracker::GetCachedScores(const LeaderboardDescriptor* board, int kind) const {
    const int index = GameBoardIndex(board);
    if (index < 0 || kind < 0 || kind >= kLeaderboardListKinds) return nullptr;
    // Points into the tracker: the next read of that list changes it in place, and its count is 0
    // until a first read.
    return &m_cache[kind][index];
}

void CreateLeaderboardTracker() {
    DestroyLeaderboardTracker();
    g_tracker = new LeaderboardTracker();
    PlatformServices::AddListener(g_tracker);
}

void DestroyLeaderboardTracker() {
    if (g_tracker == nullptr) return;
    PlatformServices::RemoveListener(g_tracker);
    delete g_tracker;
    g_tracker = nullptr;
    // With the listener gone no callback would clear the pending post, so it is forgotten here.
    g_pendingWrite = nullptr;
}

LeaderboardTracker* GetLeaderboardTracker() { return g_tracker; }

LeaderboardDescriptor* GetTotalLeaderboard(int board) {
    if (board < 0 || board >= kTotalBoards) return nullptr;
    return PlatformServices::GetLeaderboard(board);
}

LeaderboardDescriptor* GetWorldLeaderboard(int world) {
    if (world < 0 || world >= kMainWorldCount) return nullptr;
    return PlatformServices::GetLeaderboard(kFirstWorldBoard + world);
}

LeaderboardDescriptor* GetLevelLeaderboard(int world, int level) {
    if (world < 0 || world >= kMainWorldCount || level < 0 || level >= kLevelsPerWorld) return nullptr;
    // World 2, level 5 is board 8 + 40 + 5 = 53; the last, world 4, level 19, is 107.
    return PlatformServices::GetLeaderboard(kFirstLevelBoard + kLevelsPerWorld * world + level);
}

bool IsLeaderboardQueryPending() { return g_pendingWrite != nullptr; }

void SetPendingLeaderboardWrite(LeaderboardWriteRequest* request) { g_pendingWrite = request; }
