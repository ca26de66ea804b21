#pragma once
// The interface through which the platform services report finished work
// (save slots, leaderboards, user and storage changes) to the game. Calls come
// only from PlatformServices::Update, on the main thread. Every operation does
// nothing by default; the order of the virtual operations is fixed, including
// those this platform never calls.

#include <cstdint>

class UserProfile;
class SaveSlot;
struct LeaderboardReadRequest;
struct LeaderboardWriteRequest;

class PlatformServicesListener {
public:
    virtual ~PlatformServicesListener() = default;

    virtual void OnUserEvent2() {}
    virtual void OnUserSignedOut(UserProfile*) {}
    virtual void OnUserEvent4() {}
    virtual void OnUserOnlineChanged(UserProfile*) {}
    virtual void OnEvent6() {}
    virtual void OnEvent7() {}
    // The score was placed on the board.
    virtual void OnLeaderboardWriteDone(LeaderboardWriteRequest*) {}
    // The score was not taken (too low, or the score file is read-only).
    virtual void OnLeaderboardWriteRejected(LeaderboardWriteRequest*) {}
    // There is no score file.
    virtual void OnLeaderboardWriteFailed(LeaderboardWriteRequest*) {}
    // The request's rows and count are filled.
    virtual void OnLeaderboardReadDone(LeaderboardReadRequest*) {}
    // There is no score file; the request's count is 0.
    virtual void OnLeaderboardReadFailed(LeaderboardReadRequest*) {}
    virtual void OnEvent13() {}
    virtual void OnEvent14() {}
    virtual void OnEvent15() {}
    virtual void OnStorageDeviceLost() {}
    virtual void OnStorageSelectionReset() {}
    virtual void OnNoStorageSelected() {}
    // A SaveSlot::Load of the slot succeeded.
    virtual void OnSaveSlotLoaded(SaveSlot*) {}
    // errorCode 2: the data are corrupt; other: not readable. Not raised here.
    virtual void OnSaveSlotLoadFailed(SaveSlot*, int32_t /*errorCode*/) {}
    // A SaveSlot::Save of the slot succeeded.
    virtual void OnSaveSlotSaved(SaveSlot*) {}
    // errorCode 4: the file cannot be created; other: the write failed. Not raised here.
    virtual void OnSaveSlotSaveFailed(SaveSlot*, int32_t /*errorCode*/) {}
    virtual void OnEvent23() {}
    virtual void OnConnected() {}
    // allowed: non-zero when the connection is allowed. Not raised here.
    virtual void OnConnectFailed(int32_t /*allowed*/) {}
};
