/*
 * Holds the services' listeners, descriptors and local user in one static object that the free
 * functions below read and change. Init fills it and opens or creates the score file, Update first
 * serves leaderboard requests and then announces save-slot results, and Shutdown empties it again.
 * The open score file and the request slots are kept elsewhere and reached through
 * SetLeaderboardFile, ServeLeaderboardRequests and ClearLeaderboardRequests. Sessions,
 * achievements and the connection are answered with constants.
 */
#include "engine/platform/PlatformServices.h"

#include "engine/core/Path.h"
#include "engine/core/Str.h"
#include "engine/platform/LeaderboardFile.h"
#include "engine/platform/LocalUserProfile.h"
#include "engine/platform/PlatformDescriptors.h"
#include "engine/platform/PlatformServicesLeaderboards.h"
#include "engine/platform/PlatformServicesListener.h"
#include "engine/platform/UserDirectories.h"

PlatformServicesSettings::PlatformServicesSettings()
    : leaderboardIds(nullptr),
      leaderboardCount(0),
      achievementIds(nullptr),
      achievementCount(0),
      reserved(0),
      listener(nullptr),
      scoreFileName(nullptr),
      entriesPerBoard(0) {}

namespace {
struct ServicesState {
    DynArray<PlatformServicesListener*> listeners;
    // CreateAchievement returns null here, so this holds one null per configured id; code that
    // walks it must test each entry.
    DynArray<AchievementDescriptor*> achievements;
    DynArray<LeaderboardDescriptor*> leaderboards;
    // The settings' listener: owned, deleted at shutdown. Kept apart from the
    // list so that shutdown never deletes a listener it was only lent.
    PlatformServicesListener* ownedListener = nullptr;
    LocalUserProfile* localUser = nullptr;
    uint32_t currentValue = 0;
};

ServicesState g_services;

void OpenScoreFile(const PlatformServicesSettings& settings) {
    const char* directory = GetSaveDirectory();
    // Without a file name or a save directory no score file is set, and leaderboard requests are
    // then refused with null.
    if (settings.scoreFileName == nullptr || directory[0] == '\0') return;
    Path path;
    if (!StrFormat(path.text, kPathSize, "%s/%s", directory, settings.scoreFileName)) return;
    LeaderboardFile* file = LeaderboardFile::Open(path.text);
    if (file == nullptr) file = LeaderboardFile::Create(path.text, settings.entriesPerBoard);
    PlatformServices::SetLeaderboardFile(file);
}
}  // namespace

namespace PlatformServices {

// Appends to the lists and overwrites the user and owned listener, so a second Init needs a
// Shutdown in between. The id arrays are read only during this call.
void Init(const PlatformServicesSettings& settings) {
    for (uint32_t i = 0; i < settings.achievementCount; ++i)
        g_services.achievements.Append(CreateAchievement(settings.achievementIds[i]));
    for (uint32_t i = 0; i < settings.leaderboardCount; ++i)
        g_services.leaderboards.Append(new LeaderboardDescriptor(settings.leaderboardIds[i]));
    if (settings.listener != nullptr) {
        g_services.ownedListener = settings.listener;
        AddListener(settings.listener);
    }
    g_services.localUser = LocalUserProfile::CreateForLoginUser();
    OpenScoreFile(settings);
}

void Update() {
    ServeLeaderboardRequests();
    if (g_services.localUser != nullptr) g_services.localUser->DispatchSaveResults();
}

void Shutdown() {
    CloseLeaderboardFile();
    // Drops pending requests without any callback. Their slots point at boards and users, so they
    // are emptied before those objects are deleted.
    ClearLeaderboardRequests();
    delete g_services.localUser;
    g_services.localUser = nullptr;
    for (AchievementDescriptor* achievement : g_services.achievements) delete achievement;
    g_services.achievements.Clear();
    for (LeaderboardDescriptor* board : g_services.leaderboards) delete board;
    g_services.leaderboards.Clear();
    // Deleted through its own pointer, so it goes exactly once even if it was removed from the
    // list or added twice.
    delete g_services.ownedListener;
    g_services.ownedListener = nullptr;
    g_services.listeners.Clear();
    g_services.currentValue = 0;
}

void AddListener(PlatformServicesListener* listener) { g_services.listeners.Append(listener); }

void RemoveListener(PlatformServicesListener* listener) { g_services.listeners.Remove(listener); }

DynArray<PlatformServicesListener*>& GetListeners() { return g_services.listeners; }

int GetAchievementCount() { return g_services.achievements.Num(); }

AchievementDescriptor* GetAchievement(int index) {
    if (index < 0 || index >= g_services.achievements.Num()) return nullptr;
    return g_services.achievements[index];
}

AchievementDescriptor* FindAchievement(const char* name) {
    // The null test must come first, because the comparison reads the entry's name.
    for (AchievementDescriptor* achievement : g_services.achievements)
        if (achievement != nullptr && StrEqual(achievement->name, name)) return achievement;
    return nullptr;
}

int GetLeaderboardCount() { return g_services.leaderboards.Num(); }

LeaderboardDescriptor* GetLeaderboard(int index) {
    if (index < 0 || index >= g_services.leaderboards.Num()) return nullptr;
    return g_services.leaderboards[index];
}

LeaderboardDescriptor* FindLeaderboard(const char* name) {
    for (LeaderboardDescriptor* board : g_services.leaderboards)
        if (board != nullptr && StrEqual(board->name, name)) return board;
    return nullptr;
}

// An unknown board and the first board both give 0, so a caller that must tell them apart has to
// check membership itself.
int GetLeaderboardIndex(const LeaderboardDescriptor* board) {
    for (int i = 0; i < g_services.leaderboards.Num(); ++i)
        if (g_services.leaderboards[i] == board) return i;
    return 0;
}

LocalUserProfile* GetLocalUser() { return g_services.localUser; }
bool IsAvailable() { return true; }
bool IsOnlineModeEnabled() { return true; }
bool IsSignInPromptNeeded() { return false; }
bool BeginConnect() { return false; }
void CancelConnect() {}
void BeginLevelSession(PlatformSession*) {}
void EndLevelSession(PlatformSession*) {}
PlatformSession* CreateSessionObject() { return nullptr; }
AchievementDescriptor* CreateAchievement(uint32_t) { return nullptr; }
uint32_t GetCurrentValue() { return g_services.currentValue; }
void SetCurrentValue(uint32_t value) { g_services.currentValue = value; }

bool IsValidSaveName(const char* name) {
    constexpr int kMaxLength = 21;
    int length = 0;
    for (const char* c = name; *c != '\0'; ++c, ++length) {
        // Reached with length 21 only when a 22nd character exists, so a name of exactly 21
        // characters passes.
        if (length == kMaxLength) return false;
        const bool allowed =
            (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '-' || *c == '_';
        if (!allowed) return false;
    }
    // Only the full four-character prefix counts: "SCE_a" is refused, "scene" is accepted.
    return !StrNEqualNoCase(name, "sce_", 4);
}

}  // namespace PlatformServices
