#include "game/save/LeaderboardTracker.h"

namespace {
LeaderboardTracker* g_tracker = nullptr;
}  // namespace

void CreateLeaderboardTracker() {
    if (g_tracker == nullptr) g_tracker = new LeaderboardTracker;
}

void DestroyLeaderboardTracker() {
    delete g_tracker;
    g_tracker = nullptr;
}

LeaderboardTracker* GetLeaderboardTracker() { return g_tracker; }
