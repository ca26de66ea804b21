#pragma once
// The platform services: the signed-in user and his save slots, leaderboards,
// achievements and the online connection. On this platform the user is the
// login user, save slots are files in the per-user data directory, the
// leaderboards are the local score file, and achievements and the connection
// do nothing. Static functions over static state; main thread only.
//
// Results are never delivered from inside the call that starts them: they go
// to every listener, in registration order, during the next Update.

#include <cstdint>

#include "engine/core/DynArray.h"

class AchievementDescriptor;
class LeaderboardDescriptor;
class LeaderboardFile;
class LocalUserProfile;
class PlatformServicesListener;
class PlatformSession;
class UserProfile;
struct LeaderboardReadRequest;
struct LeaderboardWriteRequest;

struct PlatformServicesSettings {
    // Everything zero; the caller sets at least entriesPerBoard when it names a score file.
    PlatformServicesSettings();

    const uint32_t* leaderboardIds;  // leaderboardCount ids; not owned
    uint32_t leaderboardCount;
    const uint32_t* achievementIds;  // achievementCount ids; not owned
    uint32_t achievementCount;
    uint32_t reserved;                   // not read
    PlatformServicesListener* listener;  // first listener; owned by the services from Init on
    const char* scoreFileName;           // below the data directory; null: no score file
    uint32_t entriesPerBoard;            // capacity of each board of a new score file
};

namespace PlatformServices {

// Builds the descriptor lists, registers the settings' listener, creates the
// local user (scanning his save slots) and opens the score file, creating a
// new one when the old one cannot be opened or verified.
void Init(const PlatformServicesSettings& settings);
// Once per fixed step: serves pending leaderboard requests, then announces
// finished save-slot writes and reads. Not before Init.
void Update();
// Closes the score file, deletes the user, the descriptors and the listener
// handed over by the settings (other listeners are only forgotten).
void Shutdown();

// Appends; a listener added twice is called twice.
void AddListener(PlatformServicesListener* listener);
// Removes the first occurrence; nothing when absent.
void RemoveListener(PlatformServicesListener* listener);
// For the dispatchers: walk it by index and re-read Num() before every call,
// since listeners may add or remove listeners from their callbacks.
DynArray<PlatformServicesListener*>& GetListeners();

// Calls (listener->*operation)(args...) on every listener in list order.
template <typename... Params, typename... Args>
void NotifyListeners(void (PlatformServicesListener::*operation)(Params...), Args... args) {
    DynArray<PlatformServicesListener*>& listeners = GetListeners();
    for (int i = 0; i < listeners.Num(); ++i) (listeners[i]->*operation)(args...);
}

int GetAchievementCount();
// Null for an index outside the list (and for every entry on this platform).
AchievementDescriptor* GetAchievement(int index);
// Case-sensitive; null entries are passed over.
AchievementDescriptor* FindAchievement(const char* name);
int GetLeaderboardCount();
// Null for an index outside the list.
LeaderboardDescriptor* GetLeaderboard(int index);
// Case-sensitive; null when there is none.
LeaderboardDescriptor* FindLeaderboard(const char* name);
// Position in the leaderboard list; 0 (the first board) when it is not in it.
int GetLeaderboardIndex(const LeaderboardDescriptor* board);

// The profile made by Init; null before.
LocalUserProfile* GetLocalUser();
bool IsAvailable();
bool IsOnlineModeEnabled();
// False: there is no platform sign-in to wait for.
bool IsSignInPromptNeeded();
// False: no connection attempt is started, so no connection callback follows.
bool BeginConnect();
void CancelConnect();
void BeginLevelSession(PlatformSession* session);
void EndLevelSession(PlatformSession* session);
// Null: there are no level sessions here.
PlatformSession* CreateSessionObject();
// Null: achievements do nothing here.
AchievementDescriptor* CreateAchievement(uint32_t id);
uint32_t GetCurrentValue();
void SetCurrentValue(uint32_t value);
// At most 21 characters of ASCII letters, digits, '-' and '_', not beginning
// with "sce_" in any case. The empty name is valid.
bool IsValidSaveName(const char* name);

// The first free read request, filled and pending; null when there is no
// score file or all 4 are pending.
LeaderboardReadRequest* RequestLeaderboardRead(LeaderboardDescriptor* board, uint32_t scope, UserProfile* user,
                                               uint32_t first, uint32_t max);
// The first free write request, filled and pending; null when there is no
// score file or all 8 are pending.
LeaderboardWriteRequest* RequestLeaderboardWrite(LeaderboardDescriptor* board, UserProfile* user, uint32_t scoreLow,
                                                 uint32_t scoreHigh);
// Nothing: a request is always served at the next Update.
void CancelLeaderboardRequest(void* request);
// Every pending read request in slot order, then every pending write request.
void ServeLeaderboardRequests();
// Closes and deletes the score file; pending requests then get the failure callbacks.
void CloseLeaderboardFile();
// The open score file, or null.
LeaderboardFile* GetLeaderboardFile();

}  // namespace PlatformServices
