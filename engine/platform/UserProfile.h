#pragma once
// The signed-in user of the platform services. On this platform there are no
// achievements, presence or storage devices to speak of: the data directory is
// the storage.

#include <cstdint>

class AchievementDescriptor;

class UserProfile {
public:
    // name is cut to 31 characters; not online.
    UserProfile(const char* name, uint32_t value1, uint32_t value2);
    virtual ~UserProfile() = default;

    UserProfile(const UserProfile&) = delete;
    UserProfile& operator=(const UserProfile&) = delete;

    const char* GetName() const { return name; }
    bool IsAchievementUnlocked(const AchievementDescriptor* achievement) const;
    void UnlockAchievement(const AchievementDescriptor* achievement);
    // True: the data directory is the storage.
    bool HasStorageDevice() const;
    // True.
    bool SelectStorageDevice();
    void ReleaseStorageDevice();
    void SetPresence(uint32_t presenceId);
    void HandleRowUser(uint32_t userId);

    char name[32];
    uint32_t value1;   // not read on this platform
    uint32_t value2;   // not read on this platform
    uint8_t isOnline;  // 0 for the local user
};
