// The save reader: what it makes of every stored version, with its log
// lines and the corrupt-save question; the converters of versions 7, 8 and
// 9 field by field, with their backups; and the indices and settings an
// edited save cannot bring out of range.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "authoring/LegacySaveImageBuilder.h"
#include "authoring/SaveImageBuilder.h"
#include "game/levels/GameViewport.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameImage.h"
#include "game/save/SaveReader.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PlayerCharacters.h"
#include "tests/game/save/SaveStorageFixture.h"
#include "tests/support/BytePatch.h"

namespace {

using SaveReading = SaveStorageFixture;

// The volumes are read from the tuning table's variables at each call, so the image matches a new
// save under the current tuning.
std::string ValidImage() { return SaveImageBuilder(Tuning::SoundMusicVolume, Tuning::SoundSfxVolume).Build(); }

// The bytes with the checksum at offset 4 made right for them.
std::string WithChecksum(std::string bytes) {
    // The checksum field is not part of the sum, so its old content does not matter and it can be
    // written last. With exactly 8 bytes just the version counts, and the size test keeps the
    // subtraction from going below zero.
    const Bytef* data = reinterpret_cast<const Bytef*>(bytes.data());
    uLong crc = crc32(crc32(0L, Z_NULL, 0), data, 4);
    if (bytes.size() > 8) crc = crc32(crc, data + 8, static_cast<uInt>(bytes.size() - 8));
    SetU32(bytes, 4, static_cast<uint32_t>(crc));
    return bytes;
}

// Cuts the end off or adds zeros. The stored checksum stays as it was, so a test that is after a
// size error wraps the result in WithChecksum; otherwise the mismatch would come first.
std::string Resized(std::string bytes, size_t size) {
    bytes.resize(size, '\0');
    return bytes;
}

// Little-endian, with zeros after the fourth byte and cut short below four. U32Bytes(11, 6) gives
// 0B 00 00 00 00 00: a readable version with an incomplete checksum behind it.
std::string U32Bytes(uint32_t value, size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < 4 && i < size; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

// The reader's own log lines, in order.
std::vector<std::string> ReaderLines() {
    std::vector<std::string> lines;
    // The prefix stops before the punctuation, so it catches both the header line with its colon
    // and the messages that go on with a dash. Lines from other code are dropped, so they cannot
    // upset the comparisons.
    for (const std::string& line : CapturedLog::Lines())
        if (line.rfind("ReadSaveGameData", 0) == 0) lines.push_back(line);
    return lines;
}

// The line logged as soon as a version can be read, for example "ReadSaveGameData: 11, 49624".
std::string Header(uint32_t version, size_t size) {
    return "ReadSaveGameData: " + std::to_string(version) + ", " + std::to_string(size);
}

// The image of a new save as the reader leaves it after a load.
std::string DefaultsAfterLoad() {
    SaveGameData data;
    ResetSaveGameData(data);
    // A new save starts with a play count of 1 and the load adds one. The checksum stays 0, as the
    // reset left it.
    data.statistics.playCount = 2;
    std::string bytes(kSaveGameImageSize, '\0');
    WriteSaveGameImage(data, reinterpret_cast<uint8_t*>(&bytes[0]));
    return bytes;
}

// --- The converters' fixture: a distinct value in every field of an old
// image, and the image the game must make of it.

uint32_t ResultId(int w, int l, int d) { return static_cast<uint32_t>(((w * 20 + l) * 4 + d) * 16 + 1); }

// Writes the source half of the conversion test; ExpectedConversion repeats the same formulas for
// the result, so the two must change together. Counts and offsets come from the builder, which
// lets one function serve versions 7, 8 and 9 despite their different layouts.
void FillLegacy(LegacySaveImageBuilder& b) {
    for (int w = 0; w < b.WorldCount(); ++w) {
        // Values above 1 in a flag byte show whether the byte is copied as it stands or reduced to
        // true and false.
        b.PatchU8(b.WorldOffset(w), static_cast<uint8_t>(1 + w));
        b.PatchU8(b.WorldOffset(w) + 1, static_cast<uint8_t>(0x10 + w));
        b.PatchU8(b.WorldOffset(w) + 2, 0xAA);  // padding, never carried
        for (int l = 0; l < 20; ++l) {
            // Locked and unlocked levels alternate, so the version 7 rule that derives introSeen
            // from unlocked is tested both ways. The byte after it starts at 0xE0 and can't be
            // mistaken for either value.
            b.PatchU8(b.LevelOffset(w, l), static_cast<uint8_t>((w + l) % 2));
            b.PatchU8(b.LevelOffset(w, l) + 1, static_cast<uint8_t>(0xE0 + l));
            for (int d = 0; d < 4; ++d) {
                const size_t at = b.LevelResultOffset(w, l, d);
                // Ids lie 16 apart, so id + 1 to id + 7 never run into the next result. World 1,
                // level 2, difficulty 3 gives ((20 + 2) * 4 + 3) * 16 + 1 = 1457. The largest is
                // 12785, small enough for the float multiples below to be exact.
                const uint32_t id = ResultId(w, l, d);
                // The six flag bytes rise by one, so two swapped flags give a different image even
                // though they have the same type.
                for (int i = 0; i < 6; ++i) b.PatchU8(at + static_cast<size_t>(i), static_cast<uint8_t>(1 + i + d));
                b.PatchU8(at + 6, 0xAA);
                for (int i = 0; i < 4; ++i)
                    b.PatchU32(at + 8 + 4 * static_cast<size_t>(i), id + static_cast<uint32_t>(i));
                for (int i = 0; i < 5; ++i)
                    b.PatchU8(at + 24 + static_cast<size_t>(i), static_cast<uint8_t>(20 + i + l));
                b.PatchU8(at + 29, 0xAA);
                // Shifting by the index gives the three gold words different values: id, 2 * id
                // and 4 * id.
                for (int i = 0; i < 3; ++i) b.PatchU32(at + 32 + 4 * static_cast<size_t>(i), id << i);
                b.PatchU32(at + 44, id + 7);
                b.PatchF32(at + 48, static_cast<float>(id) * 0.5f);
                b.PatchF32(at + 52, static_cast<float>(id) * 0.25f);
                b.PatchF32(at + 56, static_cast<float>(id) * 2.0f);
            }
        }
    }
    for (int c = 0; c < b.CharacterCount(); ++c) {
        const size_t at = b.CharacterOffset(c);
        b.PatchU8(at, static_cast<uint8_t>(c % 2));
        b.PatchU8(at + 1, 0xAA);
        b.PatchU32(at + 4, 0x100u + static_cast<uint32_t>(c));
        b.PatchU32(at + 8, 0x200u + static_cast<uint32_t>(c));
        b.PatchF32(at + 12, static_cast<float>(c) * 1.5f);
        b.PatchU32(at + 16, 1000u + static_cast<uint32_t>(c));
    }
    // A period of 3 rather than 2 keeps the treasure pattern distinct from the alternating
    // rewards.
    for (int n = 0; n < b.TreasureCount(); ++n) b.PatchU8(b.TreasuresOffset() + static_cast<size_t>(n), n % 3 == 0);
    for (int n = 0; n < 32; ++n) b.PatchU8(b.FlagsOffset() + static_cast<size_t>(n), static_cast<uint8_t>(n + 1));
    for (int n = 0; n < 90; ++n) b.PatchU8(b.RewardsOffset() + static_cast<size_t>(n), n % 2);
    b.PatchU8(b.RewardsOffset() + 90, 0xAA);
    const size_t s = b.StatisticsOffset();
    b.PatchF32(s, 123.5f);
    b.PatchF32(s + 4, 45.25f);
    // The play count is the one statistic that the load itself changes, so 40 here is expected as
    // 41.
    b.PatchU32(s + 8, 40);
    b.PatchF32(s + 12, 3600.5f);
    b.PatchU64(s + 16, 0x1122334455667788ull);
    // The remaining 18 words carry their own offset, from 0x5018 at 24 to 0x505C at 92, so a
    // misplaced word tells where it came from.
    for (size_t offset = 24; offset < 96; offset += 4) b.PatchU32(s + offset, 0x5000u + static_cast<uint32_t>(offset));
    b.PatchU8(b.DifficultyOffset(), 2);
    b.PatchU8(b.DifficultyOffset() + 1, 0x33);
    b.PatchF32(b.VolumesOffset(), 0.25f);
    b.PatchF32(b.VolumesOffset() + 4, 0.5f);
    b.PatchF32(b.VolumesOffset() + 8, 1.25f);
    b.PatchF32(b.VolumesOffset() + 12, 0.625f);
    // The chosen character and costume behind the settings are not taken.
    b.PatchU32(b.VolumesOffset() + 16, 5);
    b.PatchU32(b.VolumesOffset() + 20, 2);
}

// Begins with a new save, so a field not assigned below, such as the chosen character or costume,
// is expected at its default. The version is then already the current one.
SaveGameData ExpectedConversion(const LegacySaveImageBuilder& b, uint32_t version, uint32_t storedChecksum) {
    SaveGameData e;
    ResetSaveGameData(e);
    // The conversion carries the old file's checksum into the image unchanged. It does not
    // describe the converted data.
    e.checksum = storedChecksum;
    for (int w = 0; w < kSaveWorldCount; ++w) {
        SaveWorldRecord& world = e.worlds[w];
        // Worlds that the old version did not have are expected as freshly constructed records,
        // not as the reset made them.
        if (w >= b.WorldCount()) {
            world = SaveWorldRecord();
            continue;
        }
        world.unlocked = static_cast<uint8_t>(1 + w);
        world.flag = static_cast<uint8_t>(0x10 + w);
        for (int l = 0; l < 20; ++l) {
            SaveLevelRecord& level = world.levels[l];
            level.unlocked = static_cast<uint8_t>((w + l) % 2);
            // Version 7's second byte is dropped; its intro counts as seen when unlocked.
            level.introSeen = version == 7 ? level.unlocked : static_cast<uint8_t>(0xE0 + l);
            for (int d = 0; d < 4; ++d) {
                SaveLevelResult& r = level.results[d];
                const uint32_t id = ResultId(w, l, d);
                // The pointers follow the order of the bytes in the file, so the index is the byte
                // offset within the result. Reordering them would break the match with FillLegacy.
                uint8_t* bytes[6] = {&r.completed,     &r.alternateExit, &r.perfect,
                                     &r.treasureFound, &r.noCheckpoint,  &r.perfectPlus};
                for (int i = 0; i < 6; ++i) *bytes[i] = static_cast<uint8_t>(1 + i + d);
                r.hits = id;
                r.mostFinishes = id + 1;
                r.lowestScore = id + 2;
                r.bestScore = id + 3;
                uint8_t* golds[5] = {&r.lowestGold, &r.bestGold, &r.lowestMode, &r.highestMode, &r.goldAvailable};
                for (int i = 0; i < 5; ++i) *golds[i] = static_cast<uint8_t>(20 + i + l);
                for (int i = 0; i < 3; ++i) r.goldBits[i] = id << i;
                r.completionCount = id + 7;
                r.quitSeconds = static_cast<float>(id) * 0.5f;
                r.shortestSeconds = static_cast<float>(id) * 0.25f;
                r.longestSeconds = static_cast<float>(id) * 2.0f;
            }
        }
    }
    for (int c = 0; c < kSaveCharacterCount; ++c) {
        SaveCharacterRecord& ch = e.characters[c];
        // Clearing the record first drops the reset's unlocked flags and sets the expected
        // padding, since the 0xAA that FillLegacy puts there must not come across. Characters
        // unknown to the old version stay in this state.
        ch = SaveCharacterRecord();
        if (c >= b.CharacterCount()) continue;
        ch.unlocked = static_cast<uint8_t>(c % 2);
        ch.foundCostumes = 0x100u + static_cast<uint32_t>(c);
        ch.unlockedCostumes = 0x200u + static_cast<uint32_t>(c);
        ch.playSeconds = static_cast<float>(c) * 1.5f;
        ch.levelsCompleted = 1000u + static_cast<uint32_t>(c);
    }
    // Treasures past the old count are expected as 0; the count is tested first, so the pattern
    // does not run on into them.
    for (int n = 0; n < kSaveTreasureCount; ++n) e.treasures[n] = n < b.TreasureCount() && n % 3 == 0;
    for (int n = 0; n < 32; ++n) e.flags[n] = static_cast<uint8_t>(n + 1);
    for (int n = 0; n < 90; ++n) e.rewards[n] = n % 2;
    GameStatistics& st = e.statistics;
    st.distanceRun = 123.5f;
    st.distanceSlid = 45.25f;
    st.playCount = 41;  // one more for the load
    st.totalSeconds = 3600.5f;
    st.scoreSum = 0x1122334455667788ull;
    // The fields in stored order, from offset 24. Those that are not uint32_t are reached through
    // a cast because FillLegacy stored raw words in them: it is the bit pattern that must survive,
    // not a converted number.
    uint32_t* words[] = {reinterpret_cast<uint32_t*>(&st.goldCollected),
                         &st.reserved28,
                         &st.jumps,
                         &st.loopsRun,
                         &st.dances,
                         &st.longestDanceCombo,
                         reinterpret_cast<uint32_t*>(&st.levelSeconds),
                         reinterpret_cast<uint32_t*>(&st.runSeconds),
                         reinterpret_cast<uint32_t*>(&st.danceSeconds),
                         reinterpret_cast<uint32_t*>(&st.airSeconds),
                         reinterpret_cast<uint32_t*>(&st.slideSeconds),
                         &st.consecutivePerfects,
                         &st.obstaclesJumpedOver,
                         &st.trampolinesJumpedOn,
                         &st.obstaclesSlidUnder,
                         &st.beatsBlocked,
                         &st.obstaclesKicked,
                         &st.obstaclesSlideKicked};
    // Index 0 gives 0x5018 and index 17 gives 0x505C, the same values that FillLegacy derived from
    // the byte offsets.
    for (size_t i = 0; i < 18; ++i) *words[i] = 0x5000u + static_cast<uint32_t>(24 + 4 * i);
    // Difficulty, volumes, calibration and brightness all lie within what the reader accepts, so
    // the range checks after the conversion leave them alone. A setting outside would come back as
    // its default and hide a wrong offset.
    e.difficulty = 2;
    e.settingFlag = 0x33;
    e.musicVolume = 0.25f;
    e.sfxVolume = 0.5f;
    e.displayCalibration = 1.25f;
    e.brightness = 0.625f;
    return e;
}

std::string ImageOf(const SaveGameData& data) {
    std::string bytes(kSaveGameImageSize, '\0');
    WriteSaveGameImage(data, reinterpret_cast<uint8_t*>(&bytes[0]));
    return bytes;
}

// The first differing byte, to say where two images part.
std::string FirstDifference(const std::string& a, const std::string& b) {
    // Compares the common length first, so "sizes differ" means that the shorter image is a prefix
    // of the longer one.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return "first difference at byte " + std::to_string(i);
    return a.size() == b.size() ? "equal" : "sizes differ";
}

}  // namespace

TEST_F(SaveReading, AVersion11SaveIsTakenAsItIs) {
    // The patches below touch the chosen character at 49616, the costume at 49620, the brightness
    // at 49612 and the play count at 49508, which is 8 bytes into the statistics.
    SaveImageBuilder builder(0.3f, 0.6f);
    builder.PatchU32(49616, 5);
    builder.PatchU32(49620, 2);
    builder.PatchF32(49612, 0.75f);
    builder.PatchU32(49508, 41);
    builder.PatchU32(SaveImageBuilder::LevelResultOffset(6, 19, 0) + 20, 999999);
    builder.PatchU8(SaveImageBuilder::CharacterOffset(19) + 2, 0x42);  // padding comes along too
    const std::string stored = builder.Build();
    ASSERT_TRUE(LoadMainData(stored));

    EXPECT_EQ(ReaderLines(), std::vector<std::string>{Header(11, 49624)});
    // The patched copy still has the stored checksum, so this also requires that loading does not
    // recompute it after raising the play count.
    EXPECT_EQ(ImageBytes(), PatchU32(stored, 49508, 42)) << "only the play count moves";
    EXPECT_EQ(GetPlayerCharacter(0), 5u);
    EXPECT_EQ(GetPlayerCostume(0), 2u);
    EXPECT_EQ(GetBrightness(), 0.75f);
    EXPECT_TRUE(SaveGame::IsStorageReady());
    EXPECT_EQ(ErrorPopup::GetQuestion(), 0);
    // Data that are accepted as the current version need neither a copy set aside nor a backup
    // under their version number.
    EXPECT_FALSE(PathExists(AsideFile()));
    EXPECT_FALSE(PathExists(Join("zintaro.v11")));
}

TEST_F(SaveReading, AVersion10SaveIsRelabelledWithABackup) {
    SaveImageBuilder builder(0.3f, 0.6f);
    builder.PatchU32(0, 10);
    builder.PatchU32(SaveImageBuilder::LevelResultOffset(1, 2, 3) + 44, 17);
    const std::string stored = builder.Build();
    ASSERT_TRUE(LoadMainData(stored));
    EXPECT_EQ(ReaderLines(), std::vector<std::string>{Header(10, 49624)});
    // Version 10 has the same layout as 11, so apart from the version word and the play count,
    // which goes from 1 to 2, each byte must stay, the stored checksum among them.
    EXPECT_EQ(ImageBytes(), PatchU32(PatchU32(stored, 0, 11), 49508, 2));
    // The backup holds the data as they were stored, still labelled 10, so it must not be taken
    // from the relabelled image.
    EXPECT_EQ(ReadFileBytes(Join("zintaro.v10")), stored);
    EXPECT_TRUE(SaveGame::IsStorageReady());
}

TEST_F(SaveReading, RefusedDataStayOnDiskWithACopy) {
    const std::string valid = ValidImage();
    const std::string v8 = LegacySaveImageBuilder(8).Build();
    const std::string v9 = LegacySaveImageBuilder(9).Build();
    struct Case {
        const char* name;
        std::string main;
        const char* message;  // the line after the header, or null
        bool header;
        int question;
    };
    // With fewer than 4 bytes there is no version to log, and exactly 4 bytes of version 7 or
    // later are dropped without message or question. From there on a refusal raises the question.
    // Cases about size or version get a correct checksum, so that the checksum test cannot answer
    // first. Versions 8 and 9 may be as long as the current image, 49624 bytes, but not 49628.
    const Case cases[] = {
        {"3 bytes", std::string("\x0b\0\0", 3), nullptr, false, 0},
        {"4 bytes of version 7", U32Bytes(7, 4), nullptr, true, 0},
        {"4 bytes of version 12", U32Bytes(12, 4), nullptr, true, 0},
        {"6 bytes of version 11", U32Bytes(11, 6), "ReadSaveGameData - size mismatch", true, kQuestionCorrupt},
        {"version 12", WithChecksum(PatchU32(valid, 0, 12)), "ReadSaveGameData - invalid version", true,
         kQuestionCorrupt},
        {"a byte changed", PatchU8(valid, 30000, 1), "ReadSaveGameData - checksum mismatch", true, kQuestionCorrupt},
        {"the version changed", PatchU32(valid, 0, 10), "ReadSaveGameData - checksum mismatch", true, kQuestionCorrupt},
        {"the last byte changed", PatchU8(valid, 49623, 9), "ReadSaveGameData - checksum mismatch", true,
         kQuestionCorrupt},
        {"version 11 too short", WithChecksum(Resized(valid, 49620)), "ReadSaveGameData - size mismatch", true,
         kQuestionCorrupt},
        {"version 11 too long", WithChecksum(Resized(valid, 49628)),
         "ReadSaveGameData - same version, but size mismatch", true, kQuestionCorrupt},
        {"version 8 too short", WithChecksum(Resized(v8, 34684)), "ReadSaveGameData - size mismatch", true,
         kQuestionCorrupt},
        {"version 9 too short", WithChecksum(Resized(v9, 49620)), "ReadSaveGameData - size mismatch", true,
         kQuestionCorrupt},
        {"version 8 too long", WithChecksum(Resized(v8, 49628)), "ReadSaveGameData - outdated version that's too big!",
         true, kQuestionCorrupt},
        {"version 9 too long", WithChecksum(Resized(v9, 49628)), "ReadSaveGameData - outdated version that's too big!",
         true, kQuestionCorrupt},
    };
    for (const Case& c : cases) {
        ErrorPopup::Clear();
        // Question, storage state and log are cleared for each case, so none can pass on what the
        // one before it left behind.
        SaveGame::ReleaseStorageDevice();
        CapturedLog::Lines().clear();
        const std::string before = ImageBytes();
        // The case holds just the main data; this wraps them in the slot file's own format. The
        // whole file is kept to compare with what is on disk afterwards.
        const std::string file = SlotFileBytes(c.main);
        WriteSlotFile(file);
        // The load itself reports success even though the data are refused. The refusal shows in
        // the storage not being ready, which is checked below.
        ASSERT_TRUE(Load()) << c.name;

        std::vector<std::string> expected;
        if (c.header) expected.push_back(Header(GetU32(c.main + std::string(4, '\0'), 0), c.main.size()));
        if (c.message != nullptr) expected.push_back(c.message);
        EXPECT_EQ(ReaderLines(), expected) << c.name;
        EXPECT_EQ(ErrorPopup::GetQuestion(), c.question) << c.name;
        EXPECT_EQ(ImageBytes(), before) << c.name << ": the image keeps what it held";
        EXPECT_FALSE(SaveGame::IsStorageReady()) << c.name;
        // Refusing must neither rewrite nor delete the slot file, and the copy set aside has to be
        // the complete file rather than just the main data.
        EXPECT_EQ(ReadFileBytes(SlotFile()), file) << c.name;
        EXPECT_EQ(ReadFileBytes(AsideFile()), file) << c.name;
    }

    // An empty main blob is no save file at all; handed over as such, it is refused.
    SaveGame::ReleaseStorageDevice();
    // Calls the reader directly, since no stored file leads to it with a null pointer and size 0.
    ReadSaveGameData(Slot(), nullptr, 0);
    EXPECT_FALSE(SaveGame::IsStorageReady());
}

TEST_F(SaveReading, VersionsUpTo6TakeTheDefaultsAfterABackup) {
    SaveImageBuilder builder(0.3f, 0.6f);
    // A best score that differs from a new save: were any of the old data taken over, the image
    // would no longer equal the defaults.
    builder.PatchU32(SaveImageBuilder::LevelResultOffset(1, 2, 3) + 20, 5000);
    const std::string image = builder.Build();
    struct Case {
        uint32_t version;
        std::string main;
    };
    // The version is decided before size and checksum, so even 4 bytes of version 3 are accepted
    // here, while 4 bytes of version 7 are refused in the test above.
    const Case cases[] = {
        {5, PatchU32(image, 0, 5)},                // the checksum no longer fits: not looked at
        {5, WithChecksum(PatchU32(image, 0, 5))},  // nor when it does
        {6, WithChecksum(Resized(PatchU32(image, 0, 6), 20000))},
        {0, U32Bytes(0, 12)},
        {3, U32Bytes(3, 4)},
    };
    for (const Case& c : cases) {
        ErrorPopup::Clear();
        CapturedLog::Lines().clear();
        // Disturbs the image in memory before each load. Otherwise the defaults left by the case
        // before would satisfy the comparison even if this load wrote nothing.
        SaveGame::GetStatistics()->jumps = 8;
        ASSERT_TRUE(LoadMainData(c.main)) << c.version;
        EXPECT_EQ(ReaderLines(), std::vector<std::string>{Header(c.version, c.main.size())}) << c.version;
        EXPECT_EQ(ImageBytes(), DefaultsAfterLoad()) << c.version;
        EXPECT_EQ(ErrorPopup::GetQuestion(), 0) << c.version;
        EXPECT_TRUE(SaveGame::IsStorageReady()) << c.version;
        char name[16];
        // The version is padded to two digits, so version 5 is backed up as zintaro.v05.
        std::snprintf(name, sizeof name, "zintaro.v%02u", c.version);
        EXPECT_EQ(ReadFileBytes(Join(name)), c.main) << c.version;
    }
}

TEST_F(SaveReading, OldVersionsAreConvertedFieldByField) {
    struct Case {
        uint32_t version;
        size_t size;  // 0: the builder's own
    };
    // Besides each version's own size, two longer images are loaded: 49624 bytes is the most an
    // old version may have, and 40000 lies in between. The bytes behind the old fields must not
    // change the result.
    for (const Case& c : {Case{7, 0}, Case{8, 0}, Case{9, 0}, Case{8, 49624}, Case{7, 40000}}) {
        const std::string name = "version " + std::to_string(c.version) + ", " + std::to_string(c.size);
        CapturedLog::Lines().clear();
        ErrorPopup::Clear();
        LegacySaveImageBuilder builder(c.version);
        FillLegacy(builder);
        // The size changes before Build, so the stored data, the backup and the logged size all
        // refer to the longer image.
        if (c.size != 0) builder.Resize(c.size);
        const std::string stored = builder.Build();
        EXPECT_EQ(stored.size(), c.size != 0 ? c.size : c.version < 9 ? 34688u : 49624u) << name;
        ASSERT_TRUE(LoadMainData(stored)) << name;

        EXPECT_EQ(ReaderLines(), (std::vector<std::string>{Header(c.version, stored.size()),
                                                           "ReadSaveGameData - converting outdated version"}))
            << name;
        // The expected image takes its counts from the same builder and its checksum from the
        // stored bytes, so the comparison covers the whole image, padding included.
        const std::string expected = ImageOf(ExpectedConversion(builder, c.version, GetU32(stored, 4)));
        const std::string converted = ImageBytes();
        EXPECT_TRUE(converted == expected) << name << ": " << FirstDifference(converted, expected);
        EXPECT_EQ(SaveGame::GetData()->version, 11u) << name;
        EXPECT_EQ(ErrorPopup::GetQuestion(), 0) << name;
        EXPECT_TRUE(SaveGame::IsStorageReady()) << name;
        char backup[16];
        std::snprintf(backup, sizeof backup, "zintaro.v%02u", c.version);
        EXPECT_EQ(ReadFileBytes(Join(backup)), stored) << name;
        // The first write after the conversion replaces the old save with the current version.
        ASSERT_TRUE(SaveGame::Write()) << name;
        // After a write, the stored main data and the image in memory must agree byte for byte, so
        // the next load meets a current save and has nothing to convert.
        EXPECT_EQ(StoredMainData(), ImageBytes()) << name;
        PlatformServices::Update();
    }
}

TEST(SaveConverter, StopsWhereTheDataEnd) {
    LegacySaveImageBuilder builder(8);
    FillLegacy(builder);
    const std::string bytes = builder.Build();
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // The fields end 8 bytes before the image: the chosen character and costume are not read.
    for (size_t size : {size_t{34680}, size_t{34688}}) {
        SaveGameData image;
        ResetSaveGameData(image);
        EXPECT_TRUE(ConvertSaveGameData(data, size, image)) << size;
    }
    // The sizes stop inside the version, right after the header, within the records and one byte
    // before the end of the fields. The buffer behind the pointer is always complete, so success
    // here would mean that the converter went past the size it was given.
    for (size_t size : {size_t{0}, size_t{3}, size_t{8}, size_t{9}, size_t{4885}, size_t{34563}, size_t{34679}}) {
        SaveGameData image;
        ResetSaveGameData(image);
        EXPECT_FALSE(ConvertSaveGameData(data, size, image)) << size;
    }
}

TEST(SaveConverter, ReaderFieldsByVersionAlignmentAndEnd) {
    const uint8_t bytes[10] = {0x11, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0x99, 0xAB};
    // The reader stands for a version 5 save. The arguments after the destination are the default,
    // the first version that stores the field and, optionally, the last one.
    SaveReader reader(bytes, sizeof bytes, 5);
    uint8_t small = 0;
    uint32_t word = 0;
    reader.U8(small, 7, 6);  // not stored before version 6: the default, nothing read
    EXPECT_EQ(small, 7);
    reader.U8(small, 7, 1, 4);  // no longer stored after version 4
    EXPECT_EQ(small, 7);
    // Neither skipped field may use up bytes, or all the fields after it would be read from the
    // wrong place.
    EXPECT_EQ(reader.GetPosition(), 0u);
    reader.U8(small, 0, 1);
    EXPECT_EQ(small, 0x11);
    // The position is 1 after the byte before, so alignment skips three bytes and the word comes
    // from 4 to 7, low byte first. First and last version are both 5, which shows that the range
    // includes its ends.
    reader.U32(word, 0, 5, 5);  // aligned to 4 first
    EXPECT_EQ(word, 0x12345678u);
    reader.U8(small, 0, 1);
    EXPECT_EQ(small, 0x99);
    EXPECT_EQ(reader.GetPosition(), 9u);
    // One byte left: the word would pass the end after its alignment.
    word = 0xDEAD;
    // The position 9 aligns to 12, past the 10 bytes.
    reader.U32(word, 0, 1);
    EXPECT_FALSE(reader.IsOk());
    EXPECT_EQ(word, 0xDEADu) << "a failed read leaves the destination";
    // The byte 0xAB at position 9 would still fit. It is not read because a failure is permanent,
    // so a caller can read all the fields and check IsOk once at the end.
    reader.U8(small, 0, 1);
    EXPECT_EQ(small, 0x99) << "nothing is read once the reader failed";
    uint8_t notStored = 1;
    reader.U8(notStored, 3, 9);
    EXPECT_EQ(notStored, 3) << "a field the version lacks still takes its default";

    SaveReader pastEnd(bytes, 9, 1);
    // The position goes from 1 to 4 and then to 16, beyond the 9 bytes, so alignment has to check
    // the end even when no field follows.
    pastEnd.U8(small, 0, 1);
    pastEnd.Align(4);
    pastEnd.Align(16);
    EXPECT_FALSE(pastEnd.IsOk()) << "aligning past the end fails";
}

TEST_F(SaveReading, IndicesAndSettingsOutOfRangeTakeTheirDefaults) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        // The main data are the input; the members after them are the values expected in the image
        // once the load has checked them.
        std::string main;
        uint8_t difficulty;
        uint32_t character;
        uint32_t costume;
        float music;
        float sfx;
        float calibration;
        float brightness;
    };
    // One volume argument fills three settings: music takes it as it is, sound effects take it
    // negated and the calibration takes it again. With 0.5 the image is expected to hold 0.5, -0.5
    // and 0.5, since a negative volume is finite and is kept.
    auto current = [](uint32_t version, uint8_t difficulty, uint32_t character, uint32_t costume, float volume,
                      float brightness) {
        SaveImageBuilder b(volume, -volume);
        b.PatchU32(0, version);
        b.PatchU8(49596, difficulty);
        b.PatchU32(49616, character);
        b.PatchU32(49620, costume);
        b.PatchF32(49608, volume);
        b.PatchF32(49612, brightness);
        return b.Build();
    };
    // Leaves the other settings at the builder's values, so the sound effect volume and the
    // calibration are expected as 0, while the difficulty and the two non-finite floats fall back
    // to their defaults. The checks thus apply after a conversion too.
    LegacySaveImageBuilder old(9);
    old.PatchU8(old.DifficultyOffset(), 255);
    old.PatchF32(old.VolumesOffset(), nan);
    old.PatchF32(old.VolumesOffset() + 12, -inf);
    // Characters go up to 19 and costumes up to 31, one for each bit of a 32-bit mask. A refused
    // character takes its costume along: costume 3 would be in range, but becomes 0 with character
    // 20. Difficulty 3 falls back to 1 although each level stores four results.
    const Case cases[] = {
        {"all out of range", current(11, 9, 20, 3, nan, -inf), 1, 0, 0, Tuning::SoundMusicVolume,
         Tuning::SoundSfxVolume, 1.0f, 0.5f},
        {"infinite volumes", current(11, 3, 40, 0, inf, inf), 1, 0, 0, Tuning::SoundMusicVolume, Tuning::SoundSfxVolume,
         1.0f, 0.5f},
        {"costume beyond the bits", current(10, 2, 4, 32, 0.5f, 0.25f), 2, 4, 0, 0.5f, -0.5f, 0.5f, 0.25f},
        {"in range", current(11, 0, 19, 31, 0.5f, 1.0f), 0, 19, 31, 0.5f, -0.5f, 0.5f, 1.0f},
        {"converted", old.Build(), 1, 0, 0, Tuning::SoundMusicVolume, 0.0f, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        // A setting out of range does not make the save corrupt: the load goes on and just that
        // value is replaced.
        ASSERT_TRUE(LoadMainData(c.main)) << c.name;
        const SaveGameData& image = *SaveGame::GetData();
        EXPECT_EQ(image.difficulty, c.difficulty) << c.name;
        EXPECT_EQ(image.character, c.character) << c.name;
        EXPECT_EQ(image.costume, c.costume) << c.name;
        EXPECT_EQ(image.musicVolume, c.music) << c.name;
        EXPECT_EQ(image.sfxVolume, c.sfx) << c.name;
        EXPECT_EQ(image.displayCalibration, c.calibration) << c.name;
        EXPECT_EQ(image.brightness, c.brightness) << c.name;
        // The current difficulty's results are the level's own.
        EXPECT_EQ(SaveGame::GetLevelResult(0, 0, -1), &SaveGame::GetData()->worlds[0].levels[0].results[c.difficulty])
            << c.name;
        // The brightness handed on to the viewport must be finite as well, not just the value kept
        // in the image.
        EXPECT_TRUE(std::isfinite(GetBrightness())) << c.name;
    }
}
