#pragma once
// The player's progress: the records of the save image, as the game holds
// them in memory. The image on disk (SaveGameImage.h) is 49624 little-endian
// bytes with its own fixed offsets; it is read and written field by field,
// so these structs may lay their fields out as the compiler likes. Padding
// fields of the image are kept, so an image read and written again is the
// same bytes.

#include <cstddef>
#include <cstdint>

constexpr uint32_t kSaveGameVersion = 11;

constexpr int kSaveWorldCount = 10;      // the game uses 0 to 6: five main worlds, then retro worlds 5 and 6
constexpr int kSaveLevelCount = 20;      // per world
constexpr int kSaveDifficultyCount = 4;  // the three named difficulties use 0 to 2
constexpr int kSaveCharacterCount = 20;
constexpr int kSaveTreasureCount = 128;  // 0 to 63 are used
constexpr int kSaveUsedTreasureCount = 64;
constexpr int kSaveFlagCount = 32;
constexpr int kSaveRewardCount = 90;
constexpr int kSaveCostumeBits = 32;

// One level at one difficulty.
struct SaveLevelResult {
    uint8_t completed;
    uint8_t alternateExit;  // the alternate exit taken at least once
    uint8_t perfect;
    uint8_t treasureFound;  // the level's treasure
    uint8_t noCheckpoint;   // finished at least once without reaching a checkpoint
    uint8_t perfectPlus;
    uint8_t padding6[2];
    uint32_t hits;          // times the runner was hit
    uint32_t mostFinishes;  // most finishes within one start of the level
    uint32_t lowestScore;   // at completion, 0 = none yet
    uint32_t bestScore;
    uint8_t lowestGold;  // at completion, 0 = none yet
    uint8_t bestGold;
    uint8_t lowestMode;  // mode level at completion, 0 = none yet
    uint8_t highestMode;
    uint8_t goldAvailable;
    uint8_t padding29[3];
    uint32_t goldBits[3];  // bit n: gold piece n ever collected
    uint32_t completionCount;
    float quitSeconds;      // seconds played when leaving the level from the pause menu
    float shortestSeconds;  // completion time, 0 = none yet
    float longestSeconds;
};

struct SaveLevelRecord {
    uint8_t unlocked;
    uint8_t introSeen;
    uint8_t padding2[2];
    SaveLevelResult results[kSaveDifficultyCount];
};

struct SaveWorldRecord {
    uint8_t unlocked;
    uint8_t flag;  // shown by the world map
    uint8_t padding2[2];
    SaveLevelRecord levels[kSaveLevelCount];
};

struct SaveCharacterRecord {
    uint8_t unlocked;
    uint8_t padding1[3];
    uint32_t foundCostumes;     // bit n: costume n picked up in a level
    uint32_t unlockedCostumes;  // bit n: costume n chosen and confirmed
    float playSeconds;
    uint32_t levelsCompleted;
};

// Lifetime totals.
struct GameStatistics {
    float distanceRun;   // 10.666667 units per second of running
    float distanceSlid;  // the same factor
    uint32_t playCount;  // 1 at creation, one more at every successful load
    float totalSeconds;  // total play time, summed in double precision while the game runs
    uint64_t scoreSum;   // of all scores at level completion
    int32_t goldCollected;
    uint32_t reserved28;  // kept as read
    uint32_t jumps;
    uint32_t loopsRun;
    uint32_t dances;
    uint32_t longestDanceCombo;
    float levelSeconds;
    float runSeconds;
    float danceSeconds;
    float airSeconds;
    float slideSeconds;
    uint32_t consecutivePerfects;
    uint32_t obstaclesJumpedOver;
    uint32_t trampolinesJumpedOn;
    uint32_t obstaclesSlidUnder;
    uint32_t beatsBlocked;
    uint32_t obstaclesKicked;
    uint32_t obstaclesSlideKicked;
};

struct SaveGameData {
    uint32_t version;
    uint32_t checksum;
    SaveWorldRecord worlds[kSaveWorldCount];
    SaveCharacterRecord characters[kSaveCharacterCount];
    uint8_t treasures[kSaveTreasureCount];
    uint8_t flags[kSaveFlagCount];  // reset to 0 and carried along; nothing else reads them
    uint8_t rewards[kSaveRewardCount];
    uint8_t padding49498[2];
    GameStatistics statistics;
    uint8_t difficulty;   // 0 "Quite Easy", 1 "Just Right", 2 "Rather Hard"
    uint8_t settingFlag;  // 1 by default; carried along, not read
    uint8_t padding49598[2];
    float musicVolume;
    float sfxVolume;
    float displayCalibration;
    float brightness;
    uint32_t character;  // chosen by player 0
    uint32_t costume;
};

// Fills image with the defaults of a new save: version 11, checksum 0, only
// world 0 and its level 0 unlocked, characters 0 and 1 unlocked, play count
// 1, difficulty 1, setting flag 1, the volumes of the tuning rows "Sound -
// Music Volume" and "Sound - SFX Volume" as they stand, calibration 1.0,
// brightness 0.5, character and costume 0; everything else zero.
void ResetSaveGameData(SaveGameData& image);
