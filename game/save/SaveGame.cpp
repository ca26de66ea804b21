// The image and the accessors of worlds, levels and their results.

#include "game/save/SaveGame.h"

#include <initializer_list>

#include "game/levels/CurrentWorld.h"
#include "game/levels/LevelTable.h"

namespace {

constexpr int kGameWorldCount = 7;
// The named difficulties; the fourth result is never played.
constexpr int kPlayedDifficulties = 3;

// The defaults of a new save from the start of the program; the tuning
// values they take are constants until then.
struct ImageHolder {
    ImageHolder() { ResetSaveGameData(image); }
    SaveGameData image;
};
ImageHolder g_save;

}  // namespace

namespace SaveGame {

SaveGameData* GetData() { return &g_save.image; }

// Range check that the level and result getters build on: null from here passes through
// GetLevelRecord into GetLevelResult.
SaveWorldRecord* GetWorldRecord(int w) {
    if (w < 0 || w >= kSaveWorldCount) return nullptr;
    return &g_save.image.worlds[w];
}

SaveLevelRecord* GetLevelRecord(int w, int l) {
    SaveWorldRecord* world = GetWorldRecord(w);
    if (world == nullptr || l < 0 || l >= kSaveLevelCount) return nullptr;
    return &world->levels[l];
}

SaveLevelResult* GetLevelResult(int w, int l, int d) {
    SaveLevelRecord* level = GetLevelRecord(w, l);
    // The current difficulty comes from the save file, so it is checked as well.
    if (d < 0) d = g_save.image.difficulty;
    // The stored difficulty is an unsigned byte, so after the replacement just the upper bound is
    // open. A stored 7 gives null for a negative d, while a query for difficulty 0 still works.
    if (level == nullptr || d >= kSaveDifficultyCount) return nullptr;
    return &level->results[d];
}

SaveCharacterRecord* GetCharacterRecord(int c) {
    if (c < 0 || c >= kSaveCharacterCount) return nullptr;
    return &g_save.image.characters[c];
}

GameStatistics* GetStatistics() { return &g_save.image.statistics; }

bool IsWorldUnlocked(int w) {
    const SaveWorldRecord* world = GetWorldRecord(w);
    return world != nullptr && world->unlocked != 0;
}

// Writes while the byte is 0 and not otherwise, so another non-zero value from a loaded image
// survives. IsWorldUnlocked takes any non-zero byte as set.
void UnlockWorld(int w) {
    SaveWorldRecord* world = GetWorldRecord(w);
    if (world != nullptr && world->unlocked == 0) world->unlocked = 1;
}

bool IsWorldFlagSet(int w) {
    const SaveWorldRecord* world = GetWorldRecord(w);
    return world != nullptr && world->flag != 0;
}

void SetWorldFlag(int w) {
    SaveWorldRecord* world = GetWorldRecord(w);
    if (world != nullptr && world->flag == 0) world->flag = 1;
}

bool IsLevelUnlocked(int w, int l) {
    const SaveLevelRecord* level = GetLevelRecord(w, l);
    return level != nullptr && level->unlocked != 0;
}

void UnlockLevel(int w, int l) {
    SaveLevelRecord* level = GetLevelRecord(w, l);
    if (level != nullptr && level->unlocked == 0) level->unlocked = 1;
}

bool IsIntroSeen(int w, int l) {
    const SaveLevelRecord* level = GetLevelRecord(w, l);
    return level != nullptr && level->introSeen != 0;
}

void SetIntroSeen(int w, int l, bool seen) {
    SaveLevelRecord* level = GetLevelRecord(w, l);
    if (level != nullptr) level->introSeen = seen ? 1 : 0;
}

bool IsLevelCompletedAt(int w, int l, int d) {
    const SaveLevelResult* result = GetLevelResult(w, l, d);
    return result != nullptr && result->completed != 0;
}

bool IsLevelCompleted(int w, int l) {
    // Difficulty 3 is left out: a completed byte there does not make the level count as completed
    // here, though IsLevelCompletedAt would report it.
    for (int d = 0; d < kPlayedDifficulties; ++d)
        if (IsLevelCompletedAt(w, l, d)) return true;
    return false;
}

bool IsLevelCompletedAtCurrentDifficulty(int w, int l) { return IsLevelCompletedAt(w, l, -1); }

// Sets the completed byte alone; scores, times and counts of the result are left to the caller. A
// negative d marks the current difficulty.
void MarkLevelCompleted(int w, int l, int d) {
    SaveLevelResult* result = GetLevelResult(w, l, d);
    if (result != nullptr && result->completed == 0) result->completed = 1;
}

bool IsWorldSpecialLevelCompleted(int w) {
    const LevelInfo* special = FindWorldSpecialLevel(w);
    return special != nullptr && IsLevelCompleted(w, special->level);
}

// Reads treasureFound and, unlike IsLevelCompleted, includes the fourth result.
bool IsLevelFlaggedAnyDifficulty(int w, int l) {
    const SaveLevelRecord* level = GetLevelRecord(w, l);
    if (level == nullptr) return false;
    for (const SaveLevelResult& result : level->results)
        if (result.treasureFound != 0) return true;
    return false;
}

// Takes the largest and not the sum, since the results are of the same level: best golds of 12,
// 20, 17 and 0 give 20.
int GetLevelBestGold(int w, int l) {
    const SaveLevelRecord* level = GetLevelRecord(w, l);
    if (level == nullptr) return 0;
    if (IsRetroWorld(w)) return level->results[0].bestGold;
    int best = 0;
    for (const SaveLevelResult& result : level->results)
        if (result.bestGold > best) best = result.bestGold;
    return best;
}

// A world outside the image adds up to 0, because GetLevelBestGold answers 0 for its levels.
int GetWorldBestGold(int w) {
    int sum = 0;
    for (int l = 0; l < kSaveLevelCount; ++l) sum += GetLevelBestGold(w, l);
    return sum;
}

int GetTotalBestGold() {
    int sum = 0;
    for (int w = 0; w < kGameWorldCount; ++w) sum += GetWorldBestGold(w);
    return sum;
}

// A level enters the sum once, with its best difficulty: scores of 300 and 500 in one level and
// 200 in another give 700.
uint32_t GetWorldBestScore(int w) {
    const SaveWorldRecord* world = GetWorldRecord(w);
    if (world == nullptr) return 0;
    uint32_t sum = 0;
    for (const SaveLevelRecord& level : world->levels) {
        uint32_t best = 0;
        for (const SaveLevelResult& result : level.results)
            if (result.bestScore > best) best = result.bestScore;
        sum += best;
    }
    return sum;
}

uint32_t GetTotalBestScore() {
    uint32_t sum = 0;
    for (int w = 0; w < kMainWorldCount; ++w) sum += GetWorldBestScore(w);
    // Reads result 0 directly; GetWorldBestScore would take the largest of the four results and
    // could give more for these worlds.
    for (int w : {kFirstRetroWorld, kLastRetroWorld})
        for (const SaveLevelRecord& level : g_save.image.worlds[w].levels) sum += level.results[0].bestScore;
    return sum;
}

// A level counts once per difficulty, so one that is perfect at three difficulties adds 3. The
// comparison yields 0 or 1 whatever non-zero value the byte holds.
int CountPerfects() {
    int count = 0;
    for (int w = 0; w < kMainWorldCount; ++w)
        for (const SaveLevelRecord& level : g_save.image.worlds[w].levels)
            for (const SaveLevelResult& result : level.results) count += result.perfect != 0;
    return count;
}

int CountRetroLevelsCompleted() {
    int count = 0;
    // Nineteen levels here and six below, so 25 is the most this can return.
    for (int l = 0; l <= 18; ++l) count += IsLevelCompletedAt(kFirstRetroWorld, l, 0);
    for (int l = 0; l <= 5; ++l) count += IsLevelCompletedAt(kLastRetroWorld, l, 0);
    return count;
}

uint8_t GetDifficulty() { return g_save.image.difficulty; }

// Stores the byte unchecked. A value above 3 makes lookups with a negative d answer null or false
// until it is changed.
void SetDifficulty(uint8_t difficulty) {
    if (g_save.image.difficulty != difficulty) g_save.image.difficulty = difficulty;
}

// The settings are plain fields, neither clamped here nor passed on to sound or display.
float GetMusicVolume() { return g_save.image.musicVolume; }
void SetMusicVolume(float volume) { g_save.image.musicVolume = volume; }
float GetSfxVolume() { return g_save.image.sfxVolume; }
void SetSfxVolume(float volume) { g_save.image.sfxVolume = volume; }
float GetDisplayCalibration() { return g_save.image.displayCalibration; }
void SetDisplayCalibration(float calibration) { g_save.image.displayCalibration = calibration; }
float GetBrightness() { return g_save.image.brightness; }
void SetBrightness(float brightness) { g_save.image.brightness = brightness; }

// Both pointers are written without a check, so neither may be null.
void GetSelectedCharacter(uint32_t* character, uint32_t* costume) {
    *character = g_save.image.character;
    *costume = g_save.image.costume;
}

// The pair is not compared with the character list: a character of 20 or more is stored, and
// GetCharacterRecord answers null for it.
void SetSelectedCharacter(uint32_t character, uint32_t costume) {
    if (g_save.image.character != character || g_save.image.costume != costume) {
        g_save.image.character = character;
        g_save.image.costume = costume;
    }
}

}  // namespace SaveGame
