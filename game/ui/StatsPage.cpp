/*
 * Turns the save image's counters and per-level results into label and value text for the
 * statistics page. BuildStatsRows makes one RowWriter, which holds the running y, and hands it to
 * the Add functions in turn, so the order of those calls is the order on the page. The functions
 * that look over the levels, the scores and the times gather their numbers first and write their
 * rows afterwards. Sums and extremes go through ForEachLevelResult, while AddLevelRows has its own
 * loops because it compares one level across the difficulties. No state is kept here between
 * calls.
 */
#include "game/ui/StatsPage.h"

#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/core/Str.h"
#include "engine/platform/Platform.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourcePackage.h"
#include "game/levels/LevelTable.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/zavuzi/CharacterList.h"

namespace {

constexpr int kMainWorlds = 5;
constexpr int kScoredDifficulties = 3;
constexpr int kBossLevel = 19;
// Characters 8 to 13 get play time rows only with the extra content, under names taken from the
// character list.
constexpr int kFirstExtraCharacter = 8;
constexpr int kLastExtraCharacter = 13;
// Characters 2 to 7 hide their name and time until unlocked; 0 and 1 are shown regardless.
constexpr int kFirstLockableCharacter = 2;
constexpr int kLastLockableCharacter = 7;
constexpr float kLevelRowRise = 0.4f;
constexpr float kMilesPerKilometre = 0.6213709712f;
// Hours beyond this do not fit the "%d" of the format.
constexpr double kLargestShownSeconds = 2147483647.0 * 3600.0;

// The retro worlds and how many of their levels count.
constexpr int kRetroWorlds[2][2] = {{5, 19}, {6, 6}};

struct PlayTimeRow {
    int character;
    const char* label;
};
// Listed in page order, not index order: character 5 comes after 7. The index picks the record, so
// a row can move without touching the save.
constexpr PlayTimeRow kPlayTimeRows[] = {
    {0, "MarshalGlimmer Playtime"}, {1, "MarshalgirlGlimmer Playtime"},   {2, "Nunkie Sorrel Playtime"},
    {3, "Dorvik Pellam Playtime"},  {4, "Gambrel Tofferton Playtime"},    {6, "Quorrin Playtime"},
    {7, "ColonelGlimmer Playtime"}, {5, "Retro MarshalGlimmer Playtime"},
};

// Characters the page may read: in the list and in the save image.
int ReadableCharacterCount() {
    // An index has to be valid in both places, so the smaller count wins: 14 listed characters
    // with room for 12 in the save give 12.
    int count = GetCharacterCount();
    return count < kSaveCharacterCount ? count : kSaveCharacterCount;
}

// A missing record counts as no play time, which spares the callers a null check.
float PlayTimeOf(int character) {
    const SaveCharacterRecord* record = SaveGame::GetCharacterRecord(character);
    return record != nullptr ? record->playSeconds : 0.0f;
}

// A level of worlds 0-4 at difficulties 0-2, in the order ties are settled by.
template <typename Visit>
void ForEachLevelResult(Visit visit) {
    // Difficulty is the outermost loop, so a visitor that replaces its pick only on a strictly
    // better value keeps the lower difficulty on a tie, then the lower world, then the lower
    // level. Levels without a result are passed over.
    for (int d = 0; d < kScoredDifficulties; ++d)
        for (int w = 0; w < kMainWorlds; ++w)
            for (int l = 0; l < kSaveLevelCount; ++l)
                if (const SaveLevelResult* result = SaveGame::GetLevelResult(w, l, d)) visit(w, l, *result);
}

// A world of -1 means no level was picked, and LevelRow then writes nothing.
struct LevelPick {
    int world = -1;
    int level = -1;
};

// Appends rows to the caller's array and moves y down after each. The typed writers format into a
// local buffer and end in Row, so the y step is kept in one place. It holds a reference, so the
// array must outlive it.
class RowWriter {
public:
    RowWriter(float lineHeight, DynArray<StatsRow>& rows) : m_height(lineHeight), m_rows(rows) {}

    void Row(const char* label, const char* value) {
        StatsRow row;
        StrCopy(row.label, label, kStatsLabelSize);
        StrCopy(row.value, value, kStatsValueSize);
        row.y = m_y;
        m_rows.Append(row);
        m_y += m_height;
    }
    // The attribute counts the hidden object pointer as argument 1, which makes the format 3 and
    // the first value 4.
    void Format(const char* label, const char* format, ...) __attribute__((format(printf, 3, 4))) {
        char value[kStatsValueSize];
        va_list args;
        va_start(args, format);
        StrFormatV(value, sizeof value, format, args);
        va_end(args);
        Row(label, value);
    }
    void Time(const char* label, float seconds) {
        char value[kStatsValueSize];
        FormatStatsTime(value, sizeof value, seconds);
        Row(label, value);
    }
    void Thousands(const char* label, uint64_t amount) {
        char value[kStatsValueSize];
        FormatThousands(value, sizeof value, amount);
        Row(label, value);
    }
    // The level's name just under the row before, when there is a level.
    void LevelRow(const LevelPick& pick) {
        if (pick.world < 0) return;
        // By now y is already one line below the previous row. With a line height of 10, a score
        // at y 50 leaves y at 60; the name goes to 56 and the next row to 66. The empty label puts
        // the name in the value column.
        m_y -= kLevelRowRise * m_height;
        Row("", GetLevelInfo(pick.world, pick.level).name);
    }
    // Stores no row and only widens the gap, so the array holds nothing but rows with text.
    void Blank() { m_y += m_height; }

private:
    float m_height;
    DynArray<StatsRow>& m_rows;
    float m_y = 0.0f;
};

// The stored distance is in metres for both regions and converted only for display: 5000 becomes
// "5.000 km" or "3.107 miles".
void AddDistance(RowWriter& out, const char* label, float metres) {
    if (IsRegionUS())
        out.Format(label, "%0.3f miles", metres * 0.001f * kMilesPerKilometre);
    else
        out.Format(label, "%0.3f km", metres * 0.001f);
}

// Walks each main level once and looks at its three difficulties together, since the double and
// triple counts need to know how many of them are perfect for the same level.
void AddLevelRows(RowWriter& out) {
    int completed[kScoredDifficulties] = {};
    int unlocked = 0;
    int perfects[kScoredDifficulties + 1] = {};  // levels by how many difficulties are perfect
    int perfectPlus[kScoredDifficulties + 1] = {};
    for (int w = 0; w < kMainWorlds; ++w) {
        for (int l = 0; l < kSaveLevelCount; ++l) {
            if (SaveGame::IsLevelUnlocked(w, l)) ++unlocked;
            int perfect = 0;
            int plus = 0;
            for (int d = 0; d < kScoredDifficulties; ++d) {
                const SaveLevelResult* result = SaveGame::GetLevelResult(w, l, d);
                // A level with no result on this difficulty adds nothing, but it still lands in
                // one of the buckets below.
                if (result == nullptr) continue;
                if (result->completed != 0) ++completed[d];
                if (result->perfect != 0) ++perfect;
                if (result->perfectPlus != 0) ++plus;
            }
            // Each level falls into exactly one bucket. One that is perfect on easy and hard but
            // not on normal goes into perfects[2].
            ++perfects[perfect];
            ++perfectPlus[plus];
        }
    }
    int retroUnlocked = 0;
    // Only the first 19 levels of world 5 and 6 of world 6 are looked at, which gives the 25 shown
    // as the total.
    for (const auto& retro : kRetroWorlds)
        for (int l = 0; l < retro[1]; ++l)
            if (SaveGame::IsLevelUnlocked(retro[0], l)) ++retroUnlocked;

    out.Format("Levels Completed - Easy", "%d/100", completed[0]);
    out.Format("Levels Completed - Normal", "%d/100", completed[1]);
    out.Format("Levels Completed - Hard", "%d/100", completed[2]);
    out.Format("Levels Unlocked", "%d/100", unlocked);
    out.Format("Retro Levels Completed", "%d/25", SaveGame::CountRetroLevelsCompleted());
    out.Format("Retro Levels Unlocked", "%d/25", retroUnlocked);
    // The buckets are exclusive, so "at least one" is the sum of the upper three. With 10, 4 and 1
    // levels in buckets 1 to 3, the rows show 15, 5 and 1.
    out.Format("Perfect Count", "%d/100", perfects[1] + perfects[2] + perfects[3]);
    out.Format("Double Perfect Count", "%d/100", perfects[2] + perfects[3]);
    out.Format("Triple Perfect Count", "%d/100", perfects[3]);
    out.Format("Perfect+ Count", "%d/100", perfectPlus[1] + perfectPlus[2] + perfectPlus[3]);
    out.Format("Double Perfect+ Count", "%d/100", perfectPlus[2] + perfectPlus[3]);
    out.Format("Triple Perfect+ Count", "%d/100", perfectPlus[3]);
}

void AddScoreRows(RowWriter& out, const GameStatistics& stats) {
    uint32_t lowest = 0;
    uint32_t highest = 0;
    LevelPick lowestAt;
    LevelPick highestAt;
    ForEachLevelResult([&](int w, int l, const SaveLevelResult& result) {
        // Zero stands for no score, both in a result and in the running lowest, so it must not win
        // the minimum: 0, 900 and 700 give 700.
        if (result.lowestScore != 0 && (lowest == 0 || result.lowestScore < lowest)) {
            lowest = result.lowestScore;
            lowestAt = {w, l};
        }
        if (result.bestScore > highest) {
            highest = result.bestScore;
            highestAt = {w, l};
        }
    });
    out.Thousands("Total Game Score", SaveGame::GetTotalBestScore());
    out.Thousands("Pot 'o Points", stats.scoreSum);
    // Still zero after the scan means no level has a score, so there is a placeholder and no level
    // name.
    if (lowest == 0) {
        out.Row("Lowest Level Score", "????");
    } else {
        out.Thousands("Lowest Level Score", lowest);
        out.LevelRow(lowestAt);
    }
    if (highest == 0) {
        out.Row("Highest Level Score", "????");
    } else {
        out.Thousands("Highest Level Score", highest);
        out.LevelRow(highestAt);
    }
}

void AddBonkRows(RowWriter& out) {
    uint32_t bonks = 0;
    uint32_t completions = 0;
    uint32_t bosses = 0;
    // Counters from the file: unsigned sums wrap rather than overflow.
    ForEachLevelResult([&](int, int l, const SaveLevelResult& result) {
        bonks += result.hits;
        completions += result.completionCount;
        // Completions of level index 19 count as boss wins, added up over the five main worlds and
        // three difficulties.
        if (l == kBossLevel) bosses += result.completionCount;
    });
    // Completed retro levels add one each, while main levels add every completion.
    const uint32_t beats = static_cast<uint32_t>(SaveGame::CountRetroLevelsCompleted()) + completions;
    out.Format("Total Player Bonks", "%" PRIu32, bonks);
    // The check avoids dividing by zero on a fresh save. 30 bonks over 12 completions and 3 retro
    // levels show 2.000000.
    out.Format("Bonk:Beat Ratio", "%f", beats != 0 ? static_cast<double>(bonks) / static_cast<double>(beats) : 0.0);
    out.Format("Total Bosses Bonked", "%" PRIu32, bosses);
}

void AddCharacterRows(RowWriter& out, bool extraContent) {
    const int readable = ReadableCharacterCount();
    int unlocked = 0;
    // An unlocked character counts only if it is also available, so an unlock left in the save for
    // an absent character is not shown.
    for (int c = 0; c < readable; ++c)
        if (SaveGame::IsCharacterUnlocked(c) && IsCharacterAvailable(c)) ++unlocked;
    out.Format("Characters Unlocked", "%d/%d", unlocked, GetAvailableCharacterCount());
    out.Format("Favorite Character", "%s", GetCharacterName(FindFavouriteCharacter()));
    for (const PlayTimeRow& row : kPlayTimeRows) {
        const bool lockable = row.character >= kFirstLockableCharacter && row.character <= kLastLockableCharacter;
        // A locked character shows neither its name nor its recorded time.
        if (lockable && !SaveGame::IsCharacterUnlocked(row.character))
            out.Time("??? Playtime", 0.0f);
        else
            out.Time(row.label, PlayTimeOf(row.character));
    }
    if (extraContent) {
        // The second bound stops the loop early when the list or the save image holds fewer
        // characters than the range.
        for (int c = kFirstExtraCharacter; c <= kLastExtraCharacter && c < readable; ++c) {
            char label[kStatsLabelSize];
            StrFormat(label, sizeof label, "%s Playtime", GetCharacterName(c));
            out.Time(label, PlayTimeOf(c));
        }
    }
    out.Format("Costumes Worn", "%d/%d", SaveGame::CountUnlockedCostumes(), GetExtraCostumeCount());
}

void AddTimeRows(RowWriter& out, const GameStatistics& stats) {
    float best = 0.0f;
    float worst = 0.0f;
    LevelPick bestAt;
    LevelPick worstAt;
    ForEachLevelResult([&](int w, int l, const SaveLevelResult& result) {
        // A time that is no number cannot be the best one.
        const float fastest = result.shortestSeconds;
        // The first usable time is taken through the world check, since best starts at 0 and no
        // positive time would be below it. Zero means no time: 0, 95 and 80 give 80.
        if (std::isfinite(fastest) && fastest != 0.0f && (bestAt.world < 0 || fastest < best)) {
            best = fastest;
            bestAt = {w, l};
        }
        // Starting from 0 makes zero and NaN fail the comparison, so neither is picked as the
        // worst time.
        if (result.longestSeconds > worst) {
            worst = result.longestSeconds;
            worstAt = {w, l};
        }
    });
    out.Format("Total Play Count", "%" PRIu32, stats.playCount);
    out.Time("Total Play Time", stats.levelSeconds);
    out.Time("Total Game Time", stats.totalSeconds);
    if (bestAt.world < 0) {
        out.Row("Best Level Time", "????");
    } else {
        out.Time("Best Level Time", best);
        out.LevelRow(bestAt);
    }
    if (worstAt.world < 0) {
        out.Row("Worst Level Time", "????");
    } else {
        out.Time("Worst Level Time", worst);
        out.LevelRow(worstAt);
    }
}

void AddMoveRows(RowWriter& out, const GameStatistics& stats) {
    AddDistance(out, "Total Distance Run", stats.distanceRun);
    out.Time("Total Run Time", stats.runSeconds);
    AddDistance(out, "Total Distance Slid", stats.distanceSlid);
    out.Time("Total Slide Time", stats.slideSeconds);
    out.Format("Total Number of Jumps", "%" PRIu32, stats.jumps);
    out.Time("Total Air Time", stats.airSeconds);
    out.Format("Total Dance Count", "%" PRIu32, stats.dances);
    out.Format("Highest Dance Combo", "%" PRIu32, stats.longestDanceCombo);
    out.Time("Total Dance Time", stats.danceSeconds);
    out.Format("Obstacles Jumped Over", "%" PRIu32, stats.obstaclesJumpedOver);
    out.Format("Obstacles Jumped On", "%" PRIu32, stats.trampolinesJumpedOn);
    out.Format("Obstacles Slid Under", "%" PRIu32, stats.obstaclesSlidUnder);
    out.Format("Beats Blocked", "%" PRIu32, stats.beatsBlocked);
    // Kicks are kept in two counters and shown as one sum.
    out.Format("Things Kicked", "%" PRIu32, stats.obstaclesKicked + stats.obstaclesSlideKicked);
}

}  // namespace

void FormatStatsTime(char* out, int size, float seconds) {
    const double t = seconds;
    // Also false for NaN: no undefined conversion of a bad time from the file.
    if (!(t >= 0.0 && t < kLargestShownSeconds)) {
        StrFormat(out, size, "0:00:00");
        return;
    }
    // Each part is cut down, not rounded: 3725.9 seconds give 1 hour, 62 % 60 = 2 minutes and 3725
    // % 60 = 5 seconds, shown as "1:02:05". The limit above keeps the hours within an int.
    const int64_t hours = static_cast<int64_t>(t / 3600.0);
    const int64_t minutes = static_cast<int64_t>(t / 60.0) % 60;
    const int64_t wholeSeconds = static_cast<int64_t>(t) % 60;
    StrFormat(out, size, "%d:%02d:%02d", static_cast<int>(hours), static_cast<int>(minutes),
              static_cast<int>(wholeSeconds));
}

int FindFavouriteCharacter() {
    // Character 0 is the starting pick without an availability check, so there is a result even
    // when nobody has played.
    int favourite = 0;
    float best = PlayTimeOf(0);
    const int readable = ReadableCharacterCount();
    for (int c = 1; c < readable; ++c) {
        const float time = PlayTimeOf(c);
        // Strictly greater, so an equal time keeps the earlier character.
        if (time > best && IsCharacterAvailable(c)) {
            favourite = c;
            best = time;
        }
    }
    return favourite;
}

bool IsExtraContentMounted() {
    const ResourcePackage* package = ResourceManager::FindPackage("dlc1");
    return package != nullptr && package->root != nullptr;
}

// Appends to rows without clearing them while y starts again at 0, so pass an empty array. The
// statistics pointer is used directly and must not be null.
void BuildStatsRows(float lineHeight, bool extraContent, DynArray<StatsRow>& rows) {
    const GameStatistics& stats = *SaveGame::GetStatistics();
    RowWriter out(lineHeight, rows);
    AddLevelRows(out);
    out.Format("Number of Consecutive Perfects", "%" PRIu32, stats.consecutivePerfects);
    out.Blank();
    AddScoreRows(out, stats);
    out.Blank();
    AddBonkRows(out);
    out.Blank();
    out.Format("Gold Bars Grabbed", "%" PRId32, stats.goldCollected);
    out.Format("Rewards Unlocked", "%d/90", SaveGame::CountRewardsUnlocked());
    out.Format("Treasures Collected", "%d/40", SaveGame::CountTreasuresFound());
    out.Blank();
    AddCharacterRows(out, extraContent);
    out.Blank();
    AddTimeRows(out, stats);
    out.Blank();
    AddMoveRows(out, stats);
}
