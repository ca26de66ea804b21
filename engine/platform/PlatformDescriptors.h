#pragma once
// The descriptors of the platform services' leaderboards and achievements.

#include <cstdint>

class LeaderboardDescriptor {
public:
    // Empty name.
    explicit LeaderboardDescriptor(uint32_t id);
    // Fatal when name has 32 or more characters.
    LeaderboardDescriptor(const char* name, uint32_t id);
    virtual ~LeaderboardDescriptor() = default;

    char name[32];
    uint32_t id;
};

class AchievementDescriptor {
public:
    // Empty name.
    explicit AchievementDescriptor(uint32_t id);
    virtual ~AchievementDescriptor() = default;

    char name[32];
    uint32_t id;
};
