// The statistics page as rows of (label, value) for save fixtures: a fresh
// save and a well-played one, with and without the extra characters, in
// miles and kilometres; blank rows and level rows read back from the y
// steps. Also the time format and the favourite character.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/levels/LevelTable.h"
#include "game/save/SaveGame.h"
#include "game/ui/StatsPage.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/CharacterResource.h"
#include "tests/support/EnvOverride.h"

namespace {

// Checks the statistics page row by row: the tests fill the global save and the character list,
// BuildStatsRows lays out the page, and Page turns the rows into strings that are compared with an
// expected list. Blank lines and level names are recognised from the y distance between rows, so a
// layout error fails as well as a wrong value. The fixture resets the save and makes eight
// characters before each test, since both outlive a test. Distances depend on LANG when the page
// is built, so it has to be overridden before Page is called.
constexpr float kH = 30.0f;
// Cannot be mistaken for a real row, because Page puts a "|" between label and value.
const char* const kBlank = "--";

// Rows as "label|value"; a blank row as "--"; a level row as "> name".
std::vector<std::string> Page(bool extraContent) {
    DynArray<StatsRow> rows;
    BuildStatsRows(kH, extraContent, rows);
    std::vector<std::string> page;
    // The y at which the next row is expected if it follows directly, one line height below the
    // last one. The first row is expected at 0.
    float y = 0.0f;
    for (const StatsRow& row : rows) {
        // A level name sits 0.6 of a line below the row it belongs to, less than a full step. With
        // the score row at 480, y is 510 and the level row is at 510 + 18 - 30 = 498. The
        // comparison is exact, so this expression must round as the page's own sum does.
        if (row.y == y + 0.6f * kH - kH) {
            EXPECT_STREQ(row.label, "");
            page.push_back(std::string("> ") + row.value);
        } else {
            // A gap of one extra line means a blank row was left out of the array: after a row at
            // 360, y is 390 and the next row comes at 420. Other steps fail the check below, but
            // the row is still listed so that the later comparison stays in line.
            if (row.y == y + kH)
                page.push_back(kBlank);
            else
                EXPECT_EQ(row.y, y) << row.label;
            page.push_back(std::string(row.label) + "|" + row.value);
        }
        // Continues from the row's real position, not from the expected one, so one wrong step is
        // reported once and does not fail the rows after it. After a level row at 498 the next row
        // is due at 528.
        y = row.y + kH;
    }
    return page;
}

// Takes the name from the level table, so the expected pages hold whatever the levels are called
// and check just which level was picked.
std::string LevelName(int w, int l) { return std::string("> ") + GetLevelInfo(w, l).name; }

void ExpectPage(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    // Runs to the end of the longer list and shows "(none)" for the side that has run out.
    // Comparing with EXPECT instead of ASSERT lists all the differences of a page in one run,
    // missing and surplus rows included.
    for (size_t i = 0; i < actual.size() || i < expected.size(); ++i) {
        EXPECT_EQ(i < actual.size() ? actual[i] : "(none)", i < expected.size() ? expected[i] : "(none)")
            << "row " << i;
    }
}

class StatsPageTest : public testing::Test {
protected:
    void SetUp() override {
        // Needed before the characters are made as well as in TearDown: the save is one global
        // object, and values left in it would show up in the counts of the next page.
        ResetSaveGameData(*SaveGame::GetData());
        MakeCharacters(8);
    }
    void TearDown() override {
        DestroyCharacterList();
        ResetSaveGameData(*SaveGame::GetData());
    }
    // Named "C0" up; character 0 has three costumes, 1 two, the rest one.
    void MakeCharacters(int count) {
        // Needs a count of at least 1, since entry 0 is written unconditionally. With eight
        // characters the costumes are 3 + 2 + 6 * 1 = 11; without the first one of each character
        // 3 are left, the total in the "Costumes Worn" row.
        std::vector<int32_t> costumes(count, 1);
        costumes[0] = 3;
        if (count > 1) costumes[1] = 2;
        CreateCharacterList(costumes.data(), count);
        for (int i = 0; i < count; ++i) snprintf(GetCharacterList()->records[i].name, kCharacterTextSize, "C%d", i);
    }
    SaveLevelResult& Result(int w, int l, int d) { return *SaveGame::GetLevelResult(w, l, d); }
    GameStatistics& Stats() { return *SaveGame::GetStatistics(); }

    // The save of a player who has played a while.
    void PlayAWhile() {
        // Supplies the highest score, the longest time and 7 of the 10 bonks. The 7322 seconds are
        // 2 hours, 2 minutes and 2 seconds.
        SaveLevelResult& a = Result(0, 3, 0);
        a.completed = 1;
        a.perfect = 1;
        a.perfectPlus = 1;
        a.lowestScore = 1200;
        a.bestScore = 1234567;
        a.hits = 7;
        a.completionCount = 3;
        a.shortestSeconds = 95.5f;
        a.longestSeconds = 7322.0f;
        // Together with difficulty 0 this makes level 3 of world 0 perfect on three difficulties.
        // It then counts once in each of the single, double and triple rows, not three times in
        // the first.
        Result(0, 3, 1).perfect = 1;
        Result(0, 3, 2).perfect = 1;
        // The second perfect level, so "Perfect Count" is 2 while the double and triple counts
        // stay at 1. Its 900 points and 61.2 seconds are the lowest score and the best time.
        SaveLevelResult& b = Result(1, 5, 1);
        b.completed = 1;
        b.perfect = 1;
        b.lowestScore = 900;
        b.shortestSeconds = 61.2f;
        // Ties go to the first in difficulty, world, level order.
        Result(2, 0, 2).lowestScore = 900;
        // Equals the best score of world 0, level 3, which comes earlier in the order, so the page
        // must go on naming that level.
        Result(3, 2, 2).bestScore = 1234567;
        // Comparisons with NaN are false, so a search that started from this value would never
        // leave it. The best time must still be the 61.2 seconds of world 1, level 5.
        Result(2, 1, 2).shortestSeconds = std::numeric_limits<float>::quiet_NaN();
        // The boss row expects 1, this level's completion count, and not its 3 hits. Those hits go
        // into the total of 7 + 3 = 10 bonks, and the 3 completions of the ordinary level stay out
        // of the boss row.
        SaveLevelResult& boss = Result(1, 19, 1);
        boss.hits = 3;
        boss.completionCount = 1;
        // Worlds and difficulties the page does not read.
        Result(0, 3, 3).completed = 1;
        // Larger than the other scores on purpose: it must not become the highest level score, yet
        // it does go into the total game score.
        Result(0, 3, 3).bestScore = 99999999;
        // Level 0 is already unlocked in a new save, so unlocking it again must not count twice:
        // the row shows 5, not 6.
        for (int l = 0; l < 5; ++l) SaveGame::UnlockLevel(0, l);
        // Of the five levels unlocked here and on the next line, the retro row counts 3, and of
        // the two completed below it counts 1. The others lie outside the range behind the total
        // of 25. None of them adds to the 5/100 of the main levels.
        for (int l : {0, 18, 19}) SaveGame::UnlockLevel(5, l);
        for (int l : {5, 6}) SaveGame::UnlockLevel(6, l);
        Result(5, 0, 0).completed = 1;
        Result(6, 6, 0).completed = 1;

        GameStatistics& s = Stats();
        s.consecutivePerfects = 2;
        // More than 32 bits can hold, so the row shows 5,000,000,000 only if the sum stays 64 bits
        // wide up to the text.
        s.scoreSum = 5000000000ull;
        s.goldCollected = 4321;
        s.playCount = 9;
        s.levelSeconds = 3725.9f;
        // NaN has to come out as 0:00:00, as does the negative dance time further down.
        s.totalSeconds = std::numeric_limits<float>::quiet_NaN();
        // One mile in metres, which makes the expected row exactly 1.000 miles.
        s.distanceRun = 1609.344f;
        s.runSeconds = 60.0f;
        s.slideSeconds = 1.5f;
        s.jumps = 12;
        s.airSeconds = 3599.0f;
        s.dances = 5;
        s.longestDanceCombo = 3;
        s.danceSeconds = -4.0f;
        s.obstaclesJumpedOver = 21;
        s.trampolinesJumpedOn = 22;
        s.obstaclesSlidUnder = 23;
        s.beatsBlocked = 24;
        // The two kinds of kick share one row, "Things Kicked", which expects 2 + 3 = 5.
        s.obstaclesKicked = 2;
        s.obstaclesSlideKicked = 3;
        // Includes both ends of the 90 rewards, 0 and 89, so a loop that starts late or stops
        // early gives less than 3.
        for (int n : {0, 11, 89}) SaveGame::GetData()->rewards[n] = 1;
        // Six flags are set but the row expects 5, since one of the high indices lies beyond what
        // the page counts.
        for (int n : {0, 1, 2, 3, 63, 70}) SaveGame::GetData()->treasures[n] = 1;

        // With the two characters a new save already has, this gives 4 unlocked.
        SaveGame::GetData()->characters[3].unlocked = 1;
        SaveGame::GetData()->characters[7].unlocked = 1;
        SaveGame::GetCharacterRecord(0)->playSeconds = 100.0f;
        SaveGame::GetCharacterRecord(1)->playSeconds = 3725.9f;
        // Ties with character 1 to the last digit, so the favourite must be the one with the lower
        // index.
        SaveGame::GetCharacterRecord(3)->playSeconds = 3725.9f;
        SaveGame::GetCharacterRecord(7)->playSeconds = 60.0f;
        // More than anyone, but not available.
        SaveGame::GetCharacterRecord(4)->playSeconds = 5000.0f;
        GetCharacterList()->records[4].available = 0;
        // One bit stands for one costume: 0x6 has two bits set and 0x2 below has one, which gives
        // the 3 of "3/3".
        SaveGame::GetCharacterRecord(0)->unlockedCostumes = 0x6;
        SaveGame::GetCharacterRecord(1)->unlockedCostumes = 0x2;
    }
};

// A new save has level 0 unlocked and one play.
TEST_F(StatsPageTest, AFreshSaveShowsZerosAndQuestionMarks) {
    // A German region gives kilometres, so the two distance rows end in "km". Without the override
    // they would depend on the machine that runs the test.
    EnvOverride lang("LANG", "de_DE.UTF-8");
    ExpectPage(Page(false), {
                                "Levels Completed - Easy|0/100",
                                "Levels Completed - Normal|0/100",
                                "Levels Completed - Hard|0/100",
                                "Levels Unlocked|1/100",
                                "Retro Levels Completed|0/25",
                                "Retro Levels Unlocked|0/25",
                                "Perfect Count|0/100",
                                "Double Perfect Count|0/100",
                                "Triple Perfect Count|0/100",
                                "Perfect+ Count|0/100",
                                "Double Perfect+ Count|0/100",
                                "Triple Perfect+ Count|0/100",
                                "Number of Consecutive Perfects|0",
                                kBlank,
                                "Total Game Score|0",
                                "Pot 'o Points|0",
                                "Lowest Level Score|????",
                                "Highest Level Score|????",
                                kBlank,
                                "Total Player Bonks|0",
                                "Bonk:Beat Ratio|0.000000",
                                "Total Bosses Bonked|0",
                                kBlank,
                                "Gold Bars Grabbed|0",
                                "Rewards Unlocked|0/90",
                                "Treasures Collected|0/40",
                                kBlank,
                                "Characters Unlocked|2/8",
                                "Favorite Character|C0",
                                "MarshalGlimmer Playtime|0:00:00",
                                "MarshalgirlGlimmer Playtime|0:00:00",
                                "??? Playtime|0:00:00",
                                "??? Playtime|0:00:00",
                                "??? Playtime|0:00:00",
                                "??? Playtime|0:00:00",
                                "??? Playtime|0:00:00",
                                "??? Playtime|0:00:00",
                                "Costumes Worn|0/3",
                                kBlank,
                                "Total Play Count|1",
                                "Total Play Time|0:00:00",
                                "Total Game Time|0:00:00",
                                "Best Level Time|????",
                                "Worst Level Time|????",
                                kBlank,
                                "Total Distance Run|0.000 km",
                                "Total Run Time|0:00:00",
                                "Total Distance Slid|0.000 km",
                                "Total Slide Time|0:00:00",
                                "Total Number of Jumps|0",
                                "Total Air Time|0:00:00",
                                "Total Dance Count|0",
                                "Highest Dance Combo|0",
                                "Total Dance Time|0:00:00",
                                "Obstacles Jumped Over|0",
                                "Obstacles Jumped On|0",
                                "Obstacles Slid Under|0",
                                "Beats Blocked|0",
                                "Things Kicked|0",
                            });
    EXPECT_EQ(FindFavouriteCharacter(), 0);
}

TEST_F(StatsPageTest, AWellPlayedSaveInMiles) {
    EnvOverride lang("LANG", "en_US.UTF-8");
    PlayAWhile();
    // The total score is 99,999,999 from difficulty 3 plus 1,234,567 taken once, though two
    // results hold that score. Times drop their fraction: 3725.9 seconds is 1:02:05 and 61.2 is
    // 0:01:01.
    ExpectPage(Page(false), {
                                "Levels Completed - Easy|1/100",
                                "Levels Completed - Normal|1/100",
                                "Levels Completed - Hard|0/100",
                                "Levels Unlocked|5/100",
                                "Retro Levels Completed|1/25",
                                "Retro Levels Unlocked|3/25",
                                "Perfect Count|2/100",
                                "Double Perfect Count|1/100",
                                "Triple Perfect Count|1/100",
                                "Perfect+ Count|1/100",
                                "Double Perfect+ Count|0/100",
                                "Triple Perfect+ Count|0/100",
                                "Number of Consecutive Perfects|2",
                                kBlank,
                                // Its own sum also takes difficulty 3.
                                "Total Game Score|101,234,566",
                                "Pot 'o Points|5,000,000,000",
                                "Lowest Level Score|900",
                                LevelName(1, 5),
                                "Highest Level Score|1,234,567",
                                LevelName(0, 3),
                                kBlank,
                                "Total Player Bonks|10",
                                "Bonk:Beat Ratio|2.000000",
                                "Total Bosses Bonked|1",
                                kBlank,
                                "Gold Bars Grabbed|4321",
                                "Rewards Unlocked|3/90",
                                "Treasures Collected|5/40",
                                kBlank,
                                "Characters Unlocked|4/7",
                                "Favorite Character|C1",
                                "MarshalGlimmer Playtime|0:01:40",
                                "MarshalgirlGlimmer Playtime|1:02:05",
                                "??? Playtime|0:00:00",
                                "Dorvik Pellam Playtime|1:02:05",
                                "??? Playtime|0:00:00",
                                "??? Playtime|0:00:00",
                                "ColonelGlimmer Playtime|0:01:00",
                                "??? Playtime|0:00:00",
                                "Costumes Worn|3/3",
                                kBlank,
                                "Total Play Count|9",
                                "Total Play Time|1:02:05",
                                "Total Game Time|0:00:00",
                                "Best Level Time|0:01:01",
                                LevelName(1, 5),
                                "Worst Level Time|2:02:02",
                                LevelName(0, 3),
                                kBlank,
                                "Total Distance Run|1.000 miles",
                                "Total Run Time|0:01:00",
                                "Total Distance Slid|0.000 miles",
                                "Total Slide Time|0:00:01",
                                "Total Number of Jumps|12",
                                "Total Air Time|0:59:59",
                                "Total Dance Count|5",
                                "Highest Dance Combo|3",
                                "Total Dance Time|0:00:00",
                                "Obstacles Jumped Over|21",
                                "Obstacles Jumped On|22",
                                "Obstacles Slid Under|23",
                                "Beats Blocked|24",
                                "Things Kicked|5",
                            });
    EXPECT_EQ(FindFavouriteCharacter(), 1);
}

TEST_F(StatsPageTest, DistancesFollowTheRegion) {
    Stats().distanceRun = 1609.344f;
    const struct {
        const char* lang;
        const char* shown;
    } cases[] = {
        {"en_US.UTF-8", "Total Distance Run|1.000 miles"},
        {"de_DE", "Total Distance Run|1.609 km"},
        {"en_GB.UTF-8", "Total Distance Run|1.609 km"},
        {nullptr, "Total Distance Run|1.609 km"},
    };
    // Two of the cases share a language but not a country: en_US gives miles and en_GB kilometres.
    // The distance stays at 1609.344 metres, so just the unit and the number may change.
    for (const auto& c : cases) {
        // Lives for one pass of the loop, and the page is built inside that pass. A null value
        // stands for LANG not being set, which falls back to kilometres.
        EnvOverride lang("LANG", c.lang);
        std::vector<std::string> page = Page(false);
        bool found = false;
        for (const std::string& row : page) found = found || row == c.shown;
        EXPECT_TRUE(found) << (c.lang != nullptr ? c.lang : "(unset)");
    }
}

// The extra characters' rows follow the retro row, and stop at the end of the list.
TEST_F(StatsPageTest, TheExtraCharactersPlayTimesOnlyWithTheirPackage) {
    // The "|" right after "Playtime" ties the match to the end of the label. "Total Play Time" is
    // written with a space and is not caught.
    auto playRows = [](const std::vector<std::string>& page) {
        std::vector<std::string> rows;
        for (const std::string& row : page)
            if (row.find("Playtime|") != std::string::npos) rows.push_back(row);
        return rows;
    };
    // Eight characters with fixed rows plus six extra ones, C8 to C13. Character 9 gets a time, so
    // a leak into the page without the package would be visible.
    MakeCharacters(14);
    SaveGame::GetCharacterRecord(9)->playSeconds = 3725.9f;
    std::vector<std::string> without = playRows(Page(false));
    ASSERT_EQ(without.size(), 8u);
    EXPECT_EQ(without.back(), "??? Playtime|0:00:00");
    std::vector<std::string> with = playRows(Page(true));
    // Must stop the test on a mismatch, because the iterator arithmetic below is valid only with
    // at least eight rows.
    ASSERT_EQ(with.size(), 14u);
    const std::vector<std::string> extra(with.begin() + 8, with.end());
    ExpectPage(extra, {"C8 Playtime|0:00:00", "C9 Playtime|1:02:05", "C10 Playtime|0:00:00", "C11 Playtime|0:00:00",
                       "C12 Playtime|0:00:00", "C13 Playtime|0:00:00"});

    // The list now ends inside the extra range, so just C8 and C9 may follow the eight fixed rows.
    // Reading on to C13 would run past the list.
    MakeCharacters(10);
    with = playRows(Page(true));
    ASSERT_EQ(with.size(), 10u);
    EXPECT_EQ(with.back(), "C9 Playtime|1:02:05");
}

TEST_F(StatsPageTest, FavouriteIsTheAvailableCharacterWithMostPlayTime) {
    MakeCharacters(14);
    struct Case {
        const char* what;
        // Character index and seconds played; characters not named here keep zero.
        std::vector<std::pair<int, float>> times;
        std::vector<int> unavailable;
        int favourite;
    };
    const Case cases[] = {
        {"none played", {}, {}, 0},
        {"a tie keeps the lower index", {{5, 60}, {2, 60}, {9, 10}}, {}, 2},
        {"character 0 ties", {{0, 60}, {3, 60}}, {}, 0},
        {"an unavailable one is passed over", {{5, 60}, {2, 30}}, {5}, 2},
        {"character 0 needs no availability", {{0, 10}}, {0}, 0},
        {"a time that is no number never wins", {{0, 1}, {4, std::nanf("")}, {6, 2}}, {}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Builds the list and the save anew for each case, because a character made unavailable or
        // a time left over from the case before would change the result.
        MakeCharacters(14);
        ResetSaveGameData(*SaveGame::GetData());
        for (const auto& time : c.times) SaveGame::GetCharacterRecord(time.first)->playSeconds = time.second;
        for (int i : c.unavailable) GetCharacterList()->records[i].available = 0;
        // The search starts from character 0 and moves on only for a strictly longer time. This
        // explains why 0 is the answer when nobody has played, why it wins ties, and why it is
        // accepted even when unavailable.
        EXPECT_EQ(FindFavouriteCharacter(), c.favourite);
    }
    // Only characters of the list count.
    ResetSaveGameData(*SaveGame::GetData());
    // The save still has a record for character 5, but the list ends at 2, so its 100 seconds must
    // not count.
    MakeCharacters(3);
    SaveGame::GetCharacterRecord(5)->playSeconds = 100.0f;
    EXPECT_EQ(FindFavouriteCharacter(), 0);
    // A list longer than the save's records: the search ends at the last record.
    MakeCharacters(kSaveCharacterCount + 5);
    // The last valid record. The list has five more characters than the save has records, so a
    // search bounded by the list alone would read past the save.
    SaveGame::GetCharacterRecord(kSaveCharacterCount - 1)->playSeconds = 200.0f;
    EXPECT_EQ(FindFavouriteCharacter(), kSaveCharacterCount - 1);
    bool favouriteRow = false;
    // Building the whole page also walks the overlong list. The name C19 follows from 20 save
    // records, so this text has to change along with kSaveCharacterCount.
    for (const std::string& row : Page(true)) favouriteRow = favouriteRow || row == "Favorite Character|C19";
    EXPECT_TRUE(favouriteRow);
}

// Seconds are cut, not rounded, so 59.999 stays 0:00:59. Hours are not wrapped into days: 360000
// seconds is 100:00:00. Negative, infinite and NaN values show as zero, and so does 1e30, which
// would not fit an integer; converting such a float is undefined in C++.
TEST(StatsTimeTest, HoursMinutesSecondsAndNothingUnshowable) {
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {
        {0.0f, "0:00:00"},
        {3725.9f, "1:02:05"},
        {59.999f, "0:00:59"},
        {360000.0f, "100:00:00"},
        {-1.0f, "0:00:00"},
        {-0.0f, "0:00:00"},
        {std::numeric_limits<float>::quiet_NaN(), "0:00:00"},
        {std::numeric_limits<float>::infinity(), "0:00:00"},
        {-std::numeric_limits<float>::infinity(), "0:00:00"},
        {1e30f, "0:00:00"},
    };
    for (const auto& c : cases) {
        char text[32];
        FormatStatsTime(text, sizeof text, c.seconds);
        EXPECT_STREQ(text, c.shown) << c.seconds;
    }
}

}  // namespace
