#pragma once
// What readers of a leaderboard receive, and the read and write requests that
// the platform services serve in their next update.

#include <cstdint>

#include "engine/core/DynArray.h"

class LeaderboardDescriptor;
class LeaderboardFile;
class UserProfile;

struct LeaderboardRow {
    char name[32];    // always terminated
    uint32_t userId;  // 0 for local scores
    uint32_t rank;    // 1-based position on the board
    uint64_t score;
};

struct LeaderboardReadRequest {
    // All fields zero, not pending; the rows keep their storage.
    void Clear();
    bool IsPending() const { return pending != 0; }
    // Fills the request and sets it pending; the rows keep their storage.
    void Set(LeaderboardDescriptor* board, uint32_t scope, UserProfile* user, uint32_t first, uint32_t max);
    // Reads the rows from file (none and the failure callback when file is
    // null), tells every listener, then clears pending.
    void Serve(LeaderboardFile* file);

    LeaderboardDescriptor* board;
    uint32_t scope;     // filter value; not used by the local table
    UserProfile* user;  // not used by the local table
    uint32_t first;     // 0-based first position
    uint32_t count;     // rows asked for; rows delivered once served
    DynArray<LeaderboardRow> rows;
    uint8_t pending;
};

struct LeaderboardWriteRequest {
    void Clear();
    bool IsPending() const { return pending != 0; }
    void Set(LeaderboardDescriptor* board, UserProfile* user, uint64_t score);
    // Posts the score to file (the failure callback when file is null), tells
    // every listener whether it was placed, then clears pending.
    void Serve(LeaderboardFile* file);

    LeaderboardDescriptor* board;
    UserProfile* user;  // whose name goes with the score
    uint64_t score;
    uint8_t pending;
};

constexpr int kLeaderboardReadRequestCount = 4;
constexpr int kLeaderboardWriteRequestCount = 8;
