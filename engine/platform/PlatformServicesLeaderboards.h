#pragma once
// Leaderboard steps of the platform services' start and shutdown.

class LeaderboardFile;

namespace PlatformServices {
// Takes ownership of file (null: no score file), deleting one held before.
void SetLeaderboardFile(LeaderboardFile* file);
// Clears every request slot, pending or not.
void ClearLeaderboardRequests();
}  // namespace PlatformServices
