// The leaderboard request slots of the platform services and the score file
// that serves them.

#include "engine/platform/LeaderboardFile.h"
#include "engine/platform/LeaderboardRequests.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PlatformServicesLeaderboards.h"
#include "engine/platform/PlatformServicesListener.h"

namespace {
// Owned here and replaced only through SetLeaderboardFile. While it is null, new requests are
// refused and pending ones fail when served.
LeaderboardFile* g_scoreFile = nullptr;
LeaderboardReadRequest g_readRequests[kLeaderboardReadRequestCount];
LeaderboardWriteRequest g_writeRequests[kLeaderboardWriteRequestCount];
}  // namespace

// Also empties the rows, which Set leaves alone.
void LeaderboardReadRequest::Clear() {
    board = nullptr;
    scope = 0;
    user = nullptr;
    first = 0;
    count = 0;
    rows.Empty();
    pending = 0;
}

// The rows of an earlier answer stay in place until Serve runs, so they mean nothing while the
// request is pending.
void LeaderboardReadRequest::Set(LeaderboardDescriptor* board_, uint32_t scope_, UserProfile* user_, uint32_t first_,
                                 uint32_t max) {
    board = board_;
    scope = scope_;
    user = user_;
    first = first_;
    count = max;
    pending = 1;
}

// On entry count is the most rows wanted, on return the number delivered: a request for 10 that
// finds 3 rows ends with count 3.
void LeaderboardReadRequest::Serve(LeaderboardFile* file) {
    if (file == nullptr) {
        rows.Empty();
        count = 0;
        PlatformServices::NotifyListeners(&PlatformServicesListener::OnLeaderboardReadFailed, this);
    } else {
        file->ReadRows(rows, board, first, count);
        count = static_cast<uint32_t>(rows.Num());
        PlatformServices::NotifyListeners(&PlatformServicesListener::OnLeaderboardReadDone, this);
    }
    // Cleared only after the listeners have run, so a request made from a callback cannot take
    // this slot and overwrite the answer being read.
    pending = 0;
}

void LeaderboardWriteRequest::Clear() {
    board = nullptr;
    user = nullptr;
    score = 0;
    pending = 0;
}

void LeaderboardWriteRequest::Set(LeaderboardDescriptor* board_, UserProfile* user_, uint64_t score_) {
    board = board_;
    user = user_;
    score = score_;
    pending = 1;
}

void LeaderboardWriteRequest::Serve(LeaderboardFile* file) {
    if (file == nullptr) {
        PlatformServices::NotifyListeners(&PlatformServicesListener::OnLeaderboardWriteFailed, this);
    } else if (file->PostScore(board, user, score) >= 0) {
        PlatformServices::NotifyListeners(&PlatformServicesListener::OnLeaderboardWriteDone, this);
    } else {
        PlatformServices::NotifyListeners(&PlatformServicesListener::OnLeaderboardWriteRejected, this);
    }
    pending = 0;
}

namespace PlatformServices {

// The pointer returned refers to a static slot that is reused once served, so listeners should
// copy what they want to keep.
LeaderboardReadRequest* RequestLeaderboardRead(LeaderboardDescriptor* board, uint32_t scope, UserProfile* user,
                                               uint32_t first, uint32_t max) {
    if (g_scoreFile == nullptr) return nullptr;
    for (LeaderboardReadRequest& request : g_readRequests) {
        if (request.IsPending()) continue;
        request.Set(board, scope, user, first, max);
        return &request;
    }
    return nullptr;
}

LeaderboardWriteRequest* RequestLeaderboardWrite(LeaderboardDescriptor* board, UserProfile* user, uint32_t scoreLow,
                                                 uint32_t scoreHigh) {
    if (g_scoreFile == nullptr) return nullptr;
    for (LeaderboardWriteRequest& request : g_writeRequests) {
        if (request.IsPending()) continue;
        // The high half is widened before the shift, since shifting a 32-bit value by 32 is
        // undefined. High 1 and low 5 give 4294967301.
        request.Set(board, user, (static_cast<uint64_t>(scoreHigh) << 32) | scoreLow);
        return &request;
    }
    return nullptr;
}

void CancelLeaderboardRequest(void*) {}

// Slots are tested as the loops reach them, so a request filed from a callback is served in this
// same pass if its slot lies further on, otherwise at the next Update.
void ServeLeaderboardRequests() {
    for (LeaderboardReadRequest& request : g_readRequests)
        if (request.IsPending()) request.Serve(g_scoreFile);
    for (LeaderboardWriteRequest& request : g_writeRequests)
        if (request.IsPending()) request.Serve(g_scoreFile);
}

void CloseLeaderboardFile() { SetLeaderboardFile(nullptr); }

LeaderboardFile* GetLeaderboardFile() { return g_scoreFile; }

// The old file is closed and deleted before the new pointer is stored, so the file passed in must
// not be the one already held.
void SetLeaderboardFile(LeaderboardFile* file) {
    if (g_scoreFile != nullptr) {
        g_scoreFile->Close();
        delete g_scoreFile;
    }
    g_scoreFile = file;
}

void ClearLeaderboardRequests() {
    for (LeaderboardReadRequest& request : g_readRequests) request.Clear();
    for (LeaderboardWriteRequest& request : g_writeRequests) request.Clear();
}

}  // namespace PlatformServices
