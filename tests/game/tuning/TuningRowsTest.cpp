// The game's tuning rows as the tuning file and its tools rely on them:
// every key with its type, file offset and compiled-in default, the counts
// by group and type, the file words they cover, and the camera defaults
// that are copies of the camera rig's.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/tuning/TuneDataFormat.h"
#include "game/tuning/TuningTable.h"
#include "game/tuning/TuningValues.h"
#include "tests/game/tuning/TuningSnapshot.h"

namespace {

// Shortens the rows below. It has to stay the table's own marker, because the offsets are compared
// directly.
constexpr int kNotInFile = kTuningNotInFile;

// What the table should hold for one key. The default is kept as text so that one list can serve
// all three types; HoldsDefault converts it according to the type of the table's entry.
struct ExpectedRow {
    // Passed to Find as it stands, so blanks and unusual spellings are part of the key and must
    // match the table exactly.
    std::string key;
    char type;  // 'b' bool, 'i' int, 'f' float
    // Counted in bytes from the start of the file, header included, which is why the smallest is
    // 16. Rows without a word in the file have kNotInFile.
    int offset;
    std::string value;  // the default as written: "true"/"false", an integer, a float
};

// Every row outside the regular camera presets.
const ExpectedRow kRows[] = {
    {"Beats - Distance Activate", 'f', 1276, "2"},
    {"Beats - Distance Block Despawn", 'f', 1280, "4"},
    {"Beats - Distance Idle", 'f', 1272, "6"},
    {"Beats - Distance Spawn", 'f', 1268, "6"},
    {"Beats - Miss Threshold", 'f', 1200, "2"},
    {"Beats- Goomba Forgiveness", 'f', 1068, "0.1"},
    {"Camera - Follow Coeff", 'f', 92, "2"},
    {"Camera - Follow Mass", 'f', 96, "1"},
    {"Camera - Invert Up", 'i', kNotInFile, "0"},
    {"Camera - MG X Target", 'f', 100, "3"},
    {"Camera - MG Y Center Range", 'f', 108, "4.5"},
    {"Camera - MG Y Target", 'f', 104, "0.7"},
    {"Camera - OffsetX", 'f', 80, "5.5"},
    {"Camera - OffsetY", 'f', 84, "1.75"},
    {"Camera - OffsetZ", 'f', 88, "-14"},
    {"Cannon - Angle Max", 'f', 1308, "90"},
    {"Cannon - Angle Min", 'f', 1304, "0"},
    {"Cannon - Beats Per Sweep", 'f', 1300, "4"},
    {"Cannon - Debug Always", 'b', kNotInFile, "false"},
    {"Cannon - Debug Enable", 'b', kNotInFile, "true"},
    {"Cannon - Dist Past End", 'f', 1284, "48"},
    {"Cannon - Dist to Target", 'f', 1288, "32"},
    {"Cannon - Gravity Coeff", 'f', 1296, "1"},
    {"Cannon - Muzzle Velocithy", 'f', 1292, "85.3"},
    {"Dance - Num Beats", 'f', 1092, "2"},
    {"Dance - Score Bonus", 'i', 1088, "1000"},
    {"Dance - Variable Length", 'b', 1432, "true"},
    {"Debug - CollisionDraw", 'b', kNotInFile, "false"},
    {"Debug - Enable", 'b', kNotInFile, "false"},
    {"Debug - Enable Multiplayer", 'b', kNotInFile, "true"},
    {"Debug - Enable reports", 'b', kNotInFile, "true"},
    {"Debug - EnableGold", 'b', kNotInFile, "true"},
    {"Debug - EnableRumble", 'b', kNotInFile, "true"},
    {"Debug - EnableSafeFrame", 'b', kNotInFile, "false"},
    {"Debug - FastBoot", 'b', kNotInFile, "false"},
    {"Debug - Invincible", 'b', kNotInFile, "false"},
    {"Debug - PerfectMode", 'b', kNotInFile, "false"},
    {"Debug - PerfectModeAutoSkip", 'b', kNotInFile, "false"},
    {"Debug - SkipMenu", 'b', kNotInFile, "false"},
    {"Fan - Boss Acceleration", 'f', 1112, "90"},
    {"Fan - Boss Max Height", 'f', 1116, "6"},
    {"Fan - Quibs Acceleration", 'f', 1104, "150"},
    {"Fan - Quibs Max Height", 'f', 1108, "9"},
    {"Fan - Wrins Acceleration", 'f', 1096, "50"},
    {"Fan - Wrins Max Height", 'f', 1100, "5"},
    {"FinalBoss - Spiral Loops", 'f', 1336, "7"},
    {"FinalBoss - Spiral Radius", 'f', 1332, "42"},
    {"FinalBoss - World Origin X", 'f', 1340, "0"},
    {"FinalBoss - World Origin Y", 'f', 1344, "0"},
    {"FinalBoss - World Origin Z", 'f', 1348, "42"},
    {"Gravity - Glide Coeff", 'f', 20, "0.8333333"},
    {"Gravity - GoombaJump", 'f', 36, "1"},
    {"Gravity - GoombaSuperJump", 'f', 40, "0.2"},
    {"Gravity - Normal", 'f', 16, "85.333336"},
    {"Gravity - SuperJumpHigh", 'f', 24, "0.2"},
    {"Gravity - SuperJumpLong", 'f', 28, "0.2"},
    {"Gravity - SuperJumpLow", 'f', 32, "0.2"},
    {"LevelEnd - Goto Next Level", 'b', kNotInFile, "true"},
    {"Loop - 2x Circle Points Base", 'f', 1256, "1000"},
    {"Loop - 2x Circle Points Exp", 'f', 1260, "1.041"},
    {"Loop - 2x Circle Radius", 'f', 1208, "2"},
    {"Loop - 2x Square Points Base", 'f', 1248, "1000"},
    {"Loop - 2x Square Points Exp", 'f', 1252, "1.5"},
    {"Loop - 2x Square Side Len", 'f', 1216, "3"},
    {"Loop - Auto Entry", 'b', 1264, "true"},
    {"Loop - Circle Degree Window", 'f', 1224, "30"},
    {"Loop - Circle Points Base", 'f', 1228, "1000"},
    {"Loop - Circle Points Exp", 'f', 1232, "1.041"},
    {"Loop - Circle Radius", 'f', 1204, "3"},
    {"Loop - Square Frames Window", 'f', 1236, "8"},
    {"Loop - Square Points Base", 'f', 1240, "1000"},
    {"Loop - Square Points Exp", 'f', 1244, "2"},
    {"Loop - Square Side Len", 'f', 1212, "4"},
    {"Music - Hyper Volume", 'f', 1180, "1"},
    {"Music - Mega Volume", 'f', 1184, "1"},
    {"Music - Super Volume", 'f', 1188, "1"},
    {"Music - Ultra Volume", 'f', 1192, "1"},
    {"Music - Xtra Volume", 'f', 1196, "1"},
    {"Player - GoombaJumpVelY", 'f', 64, "16"},
    {"Player - GoombaSuperJumpVel", 'f', 68, "16"},
    {"Player - JumpVelocityY", 'f', 44, "16"},
    {"Player - SlideJumpVelocityY", 'f', 48, "17.5"},
    {"Player - StartX", 'f', kNotInFile, "2"},
    {"Player - StartY", 'f', kNotInFile, "5"},
    {"Player - StartZ", 'f', kNotInFile, "0"},
    {"Player - SuperJumpHighVelocityY", 'f', 56, "60"},
    {"Player - SuperJumpLongVelocityY", 'f', 60, "60"},
    {"Player - SuperJumpLowVelocityY", 'f', 52, "40"},
    {"Player - Wiley E Coyote Frames", 'f', 72, "2"},
    {"Rail - Attach Dist Above Pos", 'f', 1084, "1.75"},
    {"Rail - BeatsToDropDown", 'f', 1080, "0.25"},
    {"Rail - BeatsToPullUp", 'f', 1076, "0.25"},
    {"Rail - Dump to MEL", 'b', kNotInFile, "false"},
    {"Rail - Tangent Boost", 'f', 1072, "30"},
    {"Rumble - Big Duration", 'f', 1316, "2"},
    {"Rumble - Big Magnitude", 'f', 1312, "0.8"},
    {"Rumble - FramesBlock", 'f', kNotInFile, "0.075"},
    {"Rumble - FramesCollision", 'f', kNotInFile, "0.1"},
    {"Rumble - FramesKick", 'f', kNotInFile, "0.075"},
    {"Rumble - FramesLand", 'f', kNotInFile, "0.05"},
    {"Rumble - Rail Magnitude", 'f', 1328, "0.3"},
    {"Rumble - Small Duration", 'f', 1324, "1"},
    {"Rumble - Small Magnitude", 'f', 1320, "0.4"},
    {"Sound - Ability Volume", 'f', 1136, "1"},
    {"Sound - Allow Chording", 'b', 1176, "true"},
    {"Sound - Bonk Volume", 'f', 1172, "1"},
    {"Sound - Checkpt Volume", 'f', 1144, "1"},
    {"Sound - Disable", 'b', kNotInFile, "false"},
    {"Sound - Gold Volume", 'f', 1140, "1"},
    {"Sound - Invisible Volume", 'f', 1152, "1"},
    {"Sound - Loop Volume", 'f', 1160, "1"},
    {"Sound - Master Volume", 'f', 1120, "0.707"},
    {"Sound - Mode Volume", 'f', 1148, "1"},
    {"Sound - Music Volume", 'f', 1124, "1"},
    {"Sound - SFX Volume", 'f', 1132, "1"},
    {"Sound - SonicBoom Volume", 'f', 1168, "1"},
    {"Sound - SuperJump Volume", 'f', 1156, "1"},
    {"Sound - Voice Volume", 'f', 1164, "1"},
    {"Timing - FinishDelay", 'f', kNotInFile, "6"},
    {"Timing - LevelBPM", 'f', kNotInFile, "160"},
    {"Timing - LevelSpeedX", 'f', kNotInFile, "4"},
    {"Timing - LevelSpeedY", 'f', kNotInFile, "0"},
    {"xScore - BonusAvoid", 'i', 1020, "100"},
    {"xScore - BonusBlock", 'i', 1004, "4000"},
    {"xScore - BonusChallengeEnd", 'i', 1016, "1000000"},
    {"xScore - BonusCheckpointSkip", 'i', 1064, "200000"},
    {"xScore - BonusDoor", 'i', 1052, "30000"},
    {"xScore - BonusDoubleLoop", 'i', 1032, "7500"},
    {"xScore - BonusGold", 'i', 1008, "10000"},
    {"xScore - BonusGoomba", 'i', 1000, "2000"},
    {"xScore - BonusGrindPerSec", 'i', 1044, "1000"},
    {"xScore - BonusKey", 'i', 1048, "15000"},
    {"xScore - BonusLoop", 'i', 1028, "6000"},
    {"xScore - BonusModeUp", 'i', 1012, "50000"},
    {"xScore - BonusPerfect", 'i', 1056, "2000000"},
    {"xScore - BonusPerfectPlus", 'i', 1060, "2000000"},
    {"xScore - BonusSlide", 'i', 1024, "200"},
    {"xScore - BonusSpeedBoost", 'i', 1040, "3000"},
    {"xScore - BonusSuperJump", 'i', 996, "3000"},
    {"xScore - BonusTreasure", 'i', 1036, "2000000"},
    {"xScore - MultiplierExtra", 'i', 988, "100"},
    {"xScore - MultiplierHyper", 'i', 972, "1"},
    {"xScore - MultiplierMega", 'i', 976, "10"},
    {"xScore - MultiplierNether", 'i', 968, "1"},
    {"xScore - MultiplierSuper", 'i', 980, "20"},
    {"xScore - MultiplierUltra", 'i', 984, "50"},
    {"yCollision - Hang Height", 'f', 1372, "1.4"},
    {"yCollision - Hang OffsetX", 'f', 1376, "0.25"},
    {"yCollision - Hang OffsetY", 'f', 1380, "0.75"},
    {"yCollision - Hang Width", 'f', 1368, "0.5"},
    {"yCollision - Jump Height", 'f', 1388, "1"},
    {"yCollision - Jump OffsetX", 'f', 1392, "0.25"},
    {"yCollision - Jump OffsetY", 'f', 1396, "1"},
    {"yCollision - Jump Width", 'f', 1384, "0.5"},
    {"yCollision - Run Height", 'f', 1356, "1"},
    {"yCollision - Run OffsetX", 'f', 1360, "0.25"},
    {"yCollision - Run OffsetY", 'f', 1364, "1"},
    {"yCollision - Run Width", 'f', 1352, "0.5"},
    {"yCollision - Slide Height", 'f', 1404, "0.45"},
    {"yCollision - Slide OffsetX", 'f', 1408, "0.25"},
    {"yCollision - Slide OffsetY", 'f', 1412, "0.225"},
    {"yCollision - Slide Width", 'f', 1400, "0.5"},
    {"yCollision - Tuck Height", 'f', 1420, "0.75"},
    {"yCollision - Tuck OffsetX", 'f', 1424, "0.25"},
    {"yCollision - Tuck OffsetY", 'f', 1428, "0.375"},
    {"yCollision - Tuck Width", 'f', 1416, "0.5"},
    // The camera states whose rows do not follow the twelve-field pattern.
    {"zCamera - Loop - Pos Lock", 'b', 352, "true"},
    {"zCamera - Loop -1.Pre-interp", 'f', 356, "0.5"},
    {"zCamera - Loop -2.Interp In", 'f', 360, "1"},
    {"zCamera - Loop -3.Stall", 'f', 364, "1.5"},
    {"zCamera - Loop -4.Interp Out", 'f', 368, "1"},
    {"zCamera - Loop Truck X", 'f', 376, "5.5"},
    {"zCamera - Loop Truck Y", 'f', 380, "1.75"},
    {"zCamera - Loop Dolly", 'f', 384, "-14"},
    {"zCamera - Loop Orb Phi", 'f', 388, "0"},
    {"zCamera - Loop Orb Theta", 'f', 392, "0"},
    {"zCamera - Loop Pan", 'f', 396, "0"},
    {"zCamera - Loop Tilt", 'f', 400, "0"},
    {"zCamera - Loop Roll", 'f', 404, "0"},
    {"zCamera - Loop Zoom", 'f', 408, "55"},
    {"zCamera - Loop Spring Mass", 'f', 412, "1"},
    {"zCamera - Loop Spring Damp", 'f', 416, "2"},
    {"zCamera - Loop2x - Pos Lock", 'b', 420, "false"},
    {"zCamera - Loop2x -1.Pre-interp", 'f', 424, "0.5"},
    {"zCamera - Loop2x -2.Interp In", 'f', 428, "1"},
    {"zCamera - Loop2x -3.Stall", 'f', 432, "1.5"},
    {"zCamera - Loop2x -4.Interp Out", 'f', 436, "1"},
    {"zCamera - Loop2x Truck X", 'f', 444, "5.5"},
    {"zCamera - Loop2x Truck Y", 'f', 448, "3"},
    {"zCamera - Loop2x Dolly", 'f', 452, "22"},
    {"zCamera - Loop2x Orb Phi", 'f', 456, "0"},
    {"zCamera - Loop2x Orb Theta", 'f', 460, "0"},
    {"zCamera - Loop2x Pan", 'f', 464, "0"},
    {"zCamera - Loop2x Tilt", 'f', 468, "0"},
    {"zCamera - Loop2x Roll", 'f', 472, "0"},
    {"zCamera - Loop2x Zoom", 'f', 476, "38"},
    {"zCamera - Loop2x Spring Mass", 'f', 480, "1"},
    {"zCamera - Loop2x Spring Damp", 'f', 484, "2"},
    {"zCamera - CheckPt - Duration", 'f', 584, "6"},
    {"zCamera - CheckPt Interp", 'f', 588, "2"},
    {"zCamera - CheckPt Truck X", 'f', 592, "5.5"},
    {"zCamera - CheckPt Truck Y", 'f', 596, "1.75"},
    {"zCamera - CheckPt Dolly", 'f', 600, "14"},
    {"zCamera - CheckPt Phi", 'f', 604, "0"},
    {"zCamera - CheckPt Theta", 'f', 608, "0"},
    {"zCamera - CheckPt Pan", 'f', 612, "0"},
    {"zCamera - CheckPt Tilt", 'f', 616, "0"},
    {"zCamera - CheckPt Roll", 'f', 620, "0"},
    {"zCamera - CheckPt Zoom", 'f', 624, "55"},
    {"zCamera - CheckPt Spr Mass", 'f', 628, "1"},
    {"zCamera - CheckPt Spr Damp", 'f', 632, "2"},
    {"zzCamera - LevelMap Truck X", 'f', 924, "0"},
    {"zzCamera - LevelMap Truck Y", 'f', 928, "0"},
    {"zzCamera - LevelMap Dolly", 'f', 932, "20"},
    {"zzCamera - LevelMap Orb Phi", 'f', 936, "40"},
    {"zzCamera - LevelMap Orb Theta", 'f', 940, "0"},
    {"zzCamera - LevelMap Pan", 'f', 944, "0"},
    {"zzCamera - LevelMap Tilt", 'f', 948, "0"},
    {"zzCamera - LevelMap Roll", 'f', 952, "0"},
    {"zzCamera - LevelMap Zoom", 'f', 956, "38"},
    {"zzCamera - LevelMap Spring Mass", 'f', 960, "1"},
    {"zzCamera - LevelMap Spring Damp", 'f', 964, "2"},
};

// A camera state whose twelve floats lie in consecutive words from its first offset.
struct PresetState {
    // The part of the key between "zCamera - " and the field name.
    const char* word;
    // Field i lies at this offset plus 4 * i. Start covers 112 to 156, and Run-In follows at 160,
    // 48 bytes after it.
    int firstOffset;
    bool cannonWords;  // "Interp", "Mass", "Damp" in place of "Interp Time", "Spring Mass", "Spring Damp"
    // In the order of the field names in AllExpectedRows: interpolation time first, then the
    // position, angle and zoom fields, and the spring's mass and damping last. A value in the
    // wrong place is checked against another field.
    const char* defaults[12];
};

// The lists are macros because an array member can be initialised from braces but not from another
// array. Here 5.5, 1.75, -14 and the mass 1 equal the defaults of the "Camera - " rows, which
// CameraDefaultsCopyTheRigOnceAtStart checks.
#define FOLLOW_DEFAULTS \
    { "2", "5.5", "1.75", "-14", "0", "0", "0", "0", "0", "55", "1", "2" }
// Differs from the follow list in three places: Truck Y is 2, Dolly is 17 and Zoom is 38. None of
// these states is among the copies of the camera rig.
#define RAIL_DEFAULTS \
    { "2", "5.5", "2", "17", "0", "0", "0", "0", "0", "38", "1", "2" }
// The compiled-in values of both cannon cameras are all zero, also for zoom and spring mass.
#define CANNON_DEFAULTS \
    { "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" }

// Thirteen states of twelve fields give 156 rows. The gaps between their offsets belong to states
// listed one by one in kRows: 352 to 484 to Loop and Loop2x, 584 to 632 to CheckPt.
const PresetState kPresetStates[] = {
    {"Start", 112, false, FOLLOW_DEFAULTS},    {"Run-In", 160, false, FOLLOW_DEFAULTS},
    {"Run", 208, false, FOLLOW_DEFAULTS},      {"Jump", 256, false, FOLLOW_DEFAULTS},
    {"Slide", 304, false, FOLLOW_DEFAULTS},    {"Transport", 488, false, FOLLOW_DEFAULTS},
    {"Bonk", 536, false, FOLLOW_DEFAULTS},     {"End", 636, false, FOLLOW_DEFAULTS},
    {"CannonAim", 684, true, CANNON_DEFAULTS}, {"CannonShot", 732, true, CANNON_DEFAULTS},
    {"RailRun", 780, false, RAIL_DEFAULTS},    {"RailHang", 828, false, RAIL_DEFAULTS},
    {"Fan", 876, false, RAIL_DEFAULTS},
};

// Joins the rows written out in kRows with those generated from the presets. The result is not
// sorted, which does no harm because each row is looked up by its key.
std::vector<ExpectedRow> AllExpectedRows() {
    std::vector<ExpectedRow> rows(std::begin(kRows), std::end(kRows));
    // The index is both the place in the state's defaults and the word in the file, so this order
    // must not change alone.
    const char* const words[12] = {"Interp Time", "Truck X", "Truck Y", "Dolly", "Orb Phi",     "Orb Theta",
                                   "Pan",         "Tilt",    "Roll",    "Zoom",  "Spring Mass", "Spring Damp"};
    for (const PresetState& state : kPresetStates) {
        for (int i = 0; i < 12; ++i) {
            std::string word = words[i];
            // The cannon states shorten just three of the twelve names, at index 0, 10 and 11. The
            // other nine are the same for every preset.
            if (state.cannonWords && i == 0) word = "Interp";
            if (state.cannonWords && i == 10) word = "Mass";
            if (state.cannonWords && i == 11) word = "Damp";
            // For Run and i = 9 this gives "zCamera - Run Zoom" at 208 + 36 = 244 with the default
            // "55". For CannonShot and i = 11 it gives "zCamera - CannonShot Damp" at 732 + 44 =
            // 776.
            rows.push_back({std::string("zCamera - ") + state.word + " " + word, 'f', state.firstOffset + 4 * i,
                            state.defaults[i]});
        }
    }
    return rows;
}

// Turns the table's type into the letter used in the expected rows, so that a mismatch prints as
// two readable letters.
char TypeLetter(uint32_t type) {
    switch (type) {
        case kTuningBool:
            return 'b';
        case kTuningInt:
            return 'i';
        case kTuningFloat:
            return 'f';
        default:
            // No expected row has this letter, so an unknown type fails the comparison.
            return '?';
    }
}

// The row's variable as the default is written in the table.
bool HoldsDefault(const TuningEntry& entry, const std::string& value) {
    // The entry's own type decides how its untyped pointer is read. The expected letter is not
    // used here; the caller compares it separately.
    switch (entry.type) {
        case kTuningBool:
            // Any text other than "true" stands for false, so a misspelt value in a bool row would
            // be taken as false.
            return *static_cast<const bool*>(entry.variable) == (value == "true");
        case kTuningInt:
            return *static_cast<const int32_t*>(entry.variable) == std::strtol(value.c_str(), nullptr, 10);
        case kTuningFloat:
            // Compared without a tolerance: the text must round to the very float the variable
            // holds. A default such as 0.8333333 therefore has to be written with enough digits.
            return *static_cast<const float*>(entry.variable) == std::strtof(value.c_str(), nullptr);
        default:
            // An unknown type counts as a wrong default, so the row is reported and not passed
            // over.
            return false;
    }
}

// The group is the text before the first hyphen, without blanks at its end. Later hyphens do not
// matter: "zCamera - Loop -1.Pre-interp" belongs to "zCamera".
std::string GroupOf(const std::string& key) {
    // A key without a hyphen would be its own group, since substr then takes the whole string.
    // Trimming is what puts "Beats- Goomba Forgiveness" and "Beats - Miss Threshold" into the same
    // group.
    std::string group = key.substr(0, key.find('-'));
    while (!group.empty() && group.back() == ' ') group.pop_back();
    return group;
}

}  // namespace

// This reads the live variables, not a stored copy of the defaults. A test that changes them must
// put them back, or this one fails when it runs later in the same process.
TEST(TuningRows, EveryRowHasItsKeyTypeOffsetAndDefault) {
    const TuningTable& table = GetTuningTable();
    std::vector<ExpectedRow> expected = AllExpectedRows();
    // Checks the test's own list first: 222 rows written out and 156 generated. With a wrong list
    // the comparisons below would say little about the table.
    ASSERT_EQ(expected.size(), 378u);
    // Together with the lookups below this also finds surplus rows: if every expected key is
    // present and the counts agree, there is no room for another one.
    EXPECT_EQ(table.Num(), 378);
    for (const ExpectedRow& row : expected) {
        const TuningEntry* entry = table.Find(row.key.c_str());
        // A missing row is reported and skipped, not asserted, so that one run names all missing
        // rows and the null entry is never read.
        if (entry == nullptr) {
            ADD_FAILURE() << "the table has no row \"" << row.key << "\"";
            continue;
        }
        EXPECT_EQ(TypeLetter(entry->type), row.type) << row.key;
        EXPECT_EQ(entry->fileOffset, row.offset) << row.key;
        EXPECT_TRUE(HoldsDefault(*entry, row.value)) << row.key << " does not start at " << row.value;
    }
}

TEST(TuningRows, KeysRunInByteOrder) {
    const TuningTable& table = GetTuningTable();
    // Starts at 1 because each key is compared with the one before it. The order is strict, so the
    // same key twice fails too. A blank sorts before a hyphen, which puts "Beats - Miss Threshold"
    // ahead of "Beats- Goomba Forgiveness".
    for (int i = 1; i < table.Num(); ++i)
        EXPECT_LT(std::strcmp(table.GetKey(i - 1), table.GetKey(i)), 0)
            << "\"" << table.GetKey(i - 1) << "\" before \"" << table.GetKey(i) << "\"";
    // The lower-case group words sort after every capitalised one.
    ASSERT_GT(table.Num(), 0);
    // Fixes both ends of the table by name. The pairwise check alone would also pass for a table
    // that had lost its first or last row.
    EXPECT_STREQ(table.GetKey(0), "Beats - Distance Activate");
    EXPECT_STREQ(table.GetKey(table.Num() - 1), "zzCamera - LevelMap Zoom");
}

TEST(TuningRows, CountsByGroupAndType) {
    // The counts start at zero, so a group can be counted from its first row on without being set
    // up.
    struct GroupCounts {
        int rows = 0;
        int floats = 0;
        int ints = 0;
        int bools = 0;
        // Counted across the types: such a row is also in one of the three counts above.
        int notInFile = 0;
        // All five counts must agree. Comparing only the number of rows would miss one whose type
        // changed or that moved in or out of the file.
        bool operator==(const GroupCounts& o) const {
            return rows == o.rows && floats == o.floats && ints == o.ints && bools == o.bools &&
                   notInFile == o.notInFile;
        }
    };
    // The arguments are rows, floats, ints, bools and rows not in the file. The middle three add
    // up to the first, as in Cannon with 7 + 0 + 2 = 9.
    auto counts = [](int rows, int floats, int ints, int bools, int notInFile) {
        GroupCounts c;
        c.rows = rows;
        c.floats = floats;
        c.ints = ints;
        c.bools = bools;
        c.notInFile = notInFile;
        return c;
    };
    // The 201 zCamera rows are the 156 of the presets, 16 each for Loop and Loop2x and 13 for
    // CheckPt. Its two bools are the "Pos Lock" rows of the two loops.
    const std::map<std::string, GroupCounts> expected = {
        {"Beats", counts(6, 6, 0, 0, 0)},       {"Camera", counts(9, 8, 1, 0, 1)},
        {"Cannon", counts(9, 7, 0, 2, 2)},      {"Dance", counts(3, 1, 1, 1, 0)},
        {"Debug", counts(12, 0, 0, 12, 12)},    {"Fan", counts(6, 6, 0, 0, 0)},
        {"FinalBoss", counts(5, 5, 0, 0, 0)},   {"Gravity", counts(7, 7, 0, 0, 0)},
        {"LevelEnd", counts(1, 0, 0, 1, 1)},    {"Loop", counts(15, 14, 0, 1, 0)},
        {"Music", counts(5, 5, 0, 0, 0)},       {"Player", counts(11, 11, 0, 0, 3)},
        {"Rail", counts(5, 4, 0, 1, 1)},        {"Rumble", counts(9, 9, 0, 0, 4)},
        {"Sound", counts(15, 13, 0, 2, 1)},     {"Timing", counts(4, 4, 0, 0, 4)},
        {"xScore", counts(24, 0, 24, 0, 0)},    {"yCollision", counts(20, 20, 0, 0, 0)},
        {"zCamera", counts(201, 199, 0, 2, 0)}, {"zzCamera", counts(11, 11, 0, 0, 0)},
    };
    std::map<std::string, GroupCounts> actual;
    GroupCounts total;
    const TuningTable& table = GetTuningTable();
    for (int i = 0; i < table.Num(); ++i) {
        const TuningEntry& entry = table.GetEntry(i);
        // Each row is added to its group and to the total in one pass. The map creates a group
        // with zero counts when its first key appears.
        for (GroupCounts* c : {&actual[GroupOf(table.GetKey(i))], &total}) {
            ++c->rows;
            // A comparison adds 1 or 0. A row of unknown type is counted in rows alone, so the
            // three types would no longer add up to it.
            c->floats += entry.type == kTuningFloat;
            c->ints += entry.type == kTuningInt;
            c->bools += entry.type == kTuningBool;
            c->notInFile += entry.fileOffset == kTuningNotInFile;
        }
    }
    // The types add up, 330 + 26 + 22 = 378. The 29 rows not in the file leave 349, the number of
    // offsets the next test expects.
    EXPECT_TRUE(total == counts(378, 330, 26, 22, 29))
        << total.rows << " rows: " << total.floats << " float, " << total.ints << " int, " << total.bools << " bool, "
        << total.notInFile << " not in the file";
    // This has to come before the loop, because looking up a missing group in actual adds it and
    // would change the size. It is also the check that finds a group nobody expects.
    EXPECT_EQ(actual.size(), expected.size());
    for (const auto& [group, c] : expected) {
        // A group the table lacks is created here with zero counts and fails against the expected
        // ones.
        EXPECT_TRUE(actual[group] == c) << group << ": " << actual[group].rows << " rows, " << actual[group].floats
                                        << " float, " << actual[group].ints << " int, " << actual[group].bools
                                        << " bool, " << actual[group].notInFile << " not in the file";
    }
}

TEST(TuningRows, OffsetsCoverTheFileButSixWords) {
    const TuningTable& table = GetTuningTable();
    // Holds each offset once. It serves both to find two rows on one word and to work out which
    // words are left over.
    std::set<int> used;
    for (int i = 0; i < table.Num(); ++i) {
        int offset = table.GetEntry(i).fileOffset;
        // The marker is not a position in the file, so it must not reach the range checks or the
        // set.
        if (offset == kTuningNotInFile) continue;
        // Values are whole four-byte words, so an offset between two of them would read parts of
        // both.
        EXPECT_EQ(offset % 4, 0) << table.GetKey(i);
        EXPECT_GE(offset, static_cast<int>(kTuneDataValuesOffset)) << table.GetKey(i);
        EXPECT_LE(offset, static_cast<int>(kTuneDataLastValueOffset)) << table.GetKey(i);
        // insert reports false when the offset is already there, which means that two rows would
        // read the same word.
        EXPECT_TRUE(used.insert(offset).second) << table.GetKey(i) << " shares offset " << offset;
    }
    // 378 rows less the 29 that are not in the file.
    EXPECT_EQ(used.size(), 349u);
    std::vector<int> unused;
    // Goes through all value words from 16 to 1432, which are 355. With 349 in use, six remain.
    for (int offset = 16; offset < 1436; offset += 4)
        if (used.count(offset) == 0) unused.push_back(offset);
    // In rising order, as the loop finds them. They are gaps between neighbouring rows: 76 lies
    // between "Player - Wiley E Coyote Frames" at 72 and "Camera - OffsetX" at 80. A new row
    // placed on one of them has to be taken off this list.
    EXPECT_EQ(unused, (std::vector<int>{76, 372, 440, 992, 1128, 1220}));
}

TEST(TuningRows, CameraDefaultsCopyTheRigOnceAtStart) {
    // The test overwrites global tuning variables below, and other tests compare those with their
    // defaults.
    TuningSnapshot keep;
    TuningTable& table = GetTuningTable();
    // One expected copy: the row should start as the source row's value times the factor.
    struct Copy {
        std::string row;
        const char* source;
        float factor;
    };
    std::vector<Copy> copies;
    // Loop is in this list although its rows are written out in kRows, since the four keys built
    // below have the same form there. CheckPt is not, because its names and the sign of its Dolly
    // differ.
    const char* const follow[] = {"Start", "Run-In", "Run", "Jump", "Slide", "Loop", "Bonk", "Transport", "End"};
    auto add = [&](const std::string& row, const char* source, float factor) {
        copies.push_back({row, source, factor});
    };
    for (const char* state : follow) {
        add(std::string("zCamera - ") + state + " Truck X", "Camera - OffsetX", 1);
        add(std::string("zCamera - ") + state + " Truck Y", "Camera - OffsetY", 1);
        add(std::string("zCamera - ") + state + " Dolly", "Camera - OffsetZ", 1);
        // Spring Damp is not listed for these states, although its default 2 is equal to that of
        // "Camera - Follow Coeff".
        add(std::string("zCamera - ") + state + " Spring Mass", "Camera - Follow Mass", 1);
    }
    add("zCamera - CheckPt Truck X", "Camera - OffsetX", 1);
    add("zCamera - CheckPt Truck Y", "Camera - OffsetY", 1);
    // The only copy with its sign turned: the offset -14 becomes a Dolly of 14.
    add("zCamera - CheckPt Dolly", "Camera - OffsetZ", -1);
    add("zCamera - CheckPt Spr Mass", "Camera - Follow Mass", 1);
    // Of the Loop2x fields just the mass is expected to be a copy. Its Truck Y of 3 and Dolly of
    // 22 differ from the rig's 1.75 and -14.
    add("zCamera - Loop2x Spring Mass", "Camera - Follow Mass", 1);
    add("zzCamera - LevelMap Spring Mass", "Camera - Follow Mass", 1);
    add("zzCamera - LevelMap Spring Damp", "Camera - Follow Coeff", 1);

    for (const Copy& copy : copies) {
        float value = 0;
        float source = 0;
        // Asserted, because after a failed lookup both values could still be zero and would
        // compare as equal.
        ASSERT_TRUE(table.GetFloat(copy.row.c_str(), &value)) << copy.row;
        ASSERT_TRUE(table.GetFloat(copy.source, &source)) << copy.source;
        // The factors are 1 and -1, so the product is exact and needs no tolerance.
        EXPECT_EQ(value, copy.factor * source) << copy.row << " against " << copy.source;
    }
    // A later change of the rig does not reach the copies.
    for (const char* source :
         {"Camera - OffsetX", "Camera - OffsetY", "Camera - OffsetZ", "Camera - Follow Mass", "Camera - Follow Coeff"})
        ASSERT_TRUE(table.SetFloat(source, 99.0f));
    // 99 is not the default of any of these rows, so finding it would mean that a row follows its
    // source. The negative value covers the CheckPt Dolly, whose factor is -1.
    for (const Copy& copy : copies) {
        float value = 0;
        // The result is not checked again, since the first loop has already shown that each of
        // these rows can be read.
        table.GetFloat(copy.row.c_str(), &value);
        EXPECT_NE(value, 99.0f) << copy.row;
        EXPECT_NE(value, -99.0f) << copy.row;
    }
}

TEST(TuningRows, TheWorldOriginReadsTheCurrentValues) {
    TuningSnapshot keep;
    // Nines in all four components, so that one the call does not write would show in the
    // comparison. The fourth has no tuning row and is expected to become 0.
    Vector4 origin(9, 9, 9, 9);
    // The function fills the vector it is given and returns that same object, so a call can be
    // used directly inside an expression.
    EXPECT_EQ(&ReadTuningVector(origin, Tuning::FinalBossWorldOrigin), &origin);
    EXPECT_EQ(origin, Vector4(0, 0, 42, 0));
    // Set through the table by key, while the read below goes through the variable. This shows
    // that both reach the same storage.
    ASSERT_TRUE(GetTuningTable().SetFloat("FinalBoss - World Origin X", -3.5f));
    ASSERT_TRUE(GetTuningTable().SetFloat("FinalBoss - World Origin Y", 7.0f));
    // The vector is a copy made at the time of the call, so a change to the rows shows only after
    // reading again.
    ReadTuningVector(origin, Tuning::FinalBossWorldOrigin);
    // Z was not set and keeps its default 42, so each component comes from its own row.
    EXPECT_EQ(origin, Vector4(-3.5f, 7, 42, 0));
}
