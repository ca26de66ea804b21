#pragma once
// The request that placed each beat instance, by the instance's serial id.
// An entry is kept when the instance is made and outlives it, so a restart
// can find the placement of any beat made since the last clear. Main thread only.

#include <cstdint>

struct BeatSpawnRequest;

// Keeps a copy of request for serialId; an id already kept keeps its first request.
void SaveBeatRequest(uint64_t serialId, const BeatSpawnRequest& request);
// The request kept for serialId, or null.
const BeatSpawnRequest* FindSavedBeatRequest(uint64_t serialId);
// Forgets every request (the beat managers' reset).
void ClearSavedBeatRequests();
// How many requests are kept.
int CountSavedBeatRequests();
