/*
 * Holds spawn requests in one map shared by all callers and built on first use.
 */
#include "game/beats/BeatSavedRequests.h"

#include <map>

#include "game/beats/BeatSpawnRequest.h"

namespace {

std::map<uint64_t, BeatSpawnRequest>& SavedRequests() {
    static std::map<uint64_t, BeatSpawnRequest> requests;
    return requests;
}

}  // namespace

void SaveBeatRequest(uint64_t serialId, const BeatSpawnRequest& request) { SavedRequests().emplace(serialId, request); }

// The pointer leads into the map: later saves leave it valid, since map nodes do not move, but
// ClearSavedBeatRequests ends its life.
const BeatSpawnRequest* FindSavedBeatRequest(uint64_t serialId) {
    auto found = SavedRequests().find(serialId);
    return found != SavedRequests().end() ? &found->second : nullptr;
}

void ClearSavedBeatRequests() { SavedRequests().clear(); }

int CountSavedBeatRequests() { return static_cast<int>(SavedRequests().size()); }
