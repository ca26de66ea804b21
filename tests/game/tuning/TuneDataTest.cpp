// "Gameplay/tune.data": the writer's layout and checksum, the demo data's
// file, and the file read through the tuning loader into the variables,
// with the one fatal error of every bad file.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "authoring/PackageTocWriter.h"
#include "authoring/TuneDataWriter.h"
#include "engine/core/ByteOrder.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Log.h"
#include "engine/resource/ResourceManager.h"
#include "game/tuning/TuneDataFormat.h"
#include "game/tuning/TuneDataResource.h"
#include "game/tuning/TuningLoader.h"
#include "game/tuning/TuningTable.h"
#include "game/tuning/TuningValues.h"
#include "tests/game/tuning/TuningSnapshot.h"
#include "tests/support/BytePatch.h"
#include "tests/support/FatalChild.h"
#include "tests/support/RenderTestRenderer.h"
#include "tests/support/TempDir.h"
#include "tools/mkdata/DemoTuning.h"

namespace {

// The checksum as zlib computes it, from the integrity bytes and the value area.
uint32_t ZlibChecksum(const std::string& file) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, kTuneDataIntegrityBytes, 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(file.data()) + 16, static_cast<uInt>(file.size() - 16));
    return static_cast<uint32_t>(crc);
}

// A value for every row in the file that differs from its default: bools
// flipped, ints and floats moved by a step that depends on the offset.
TuneDataWriter ChangedValues() {
    TuneDataWriter writer;
    FillTuneData(GetTuningTable(), writer);
    const TuningTable& table = GetTuningTable();
    for (int i = 0; i < table.Num(); ++i) {
        const TuningEntry& entry = table.GetEntry(i);
        if (entry.fileOffset == kTuningNotInFile) continue;
        if (entry.type == kTuningBool) {
            // Any non-zero word is true; 3 shows it is not read as the word itself.
            writer.SetWord(entry.fileOffset, *static_cast<const bool*>(entry.variable) ? 0u : 3u);
        } else if (entry.type == kTuningInt) {
            writer.SetInt(entry.fileOffset, *static_cast<const int32_t*>(entry.variable) + entry.fileOffset);
        } else {
            writer.SetFloat(entry.fileOffset, *static_cast<const float*>(entry.variable) + entry.fileOffset / 8.0f);
        }
    }
    // The words no row uses are covered by the checksum all the same.
    for (int32_t unused : {76, 372, 440, 992, 1128, 1220}) writer.SetWord(unused, 0xDEADBEEFu);
    return writer;
}

// A data directory holding only the tuning file, listed.
std::string WriteDataDir(const TempDir& temp, const std::string& tuneData) {
    std::string dir = temp.Join("data");
    temp.WriteFile("data/Gameplay/tune.data", tuneData);
    std::string error;
    EXPECT_TRUE(WritePackageToc(dir, &error)) << error;
    return dir;
}

void StartResources(const std::string& dir) {
    InitFileRequests(PlatformConfig());
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, dir.c_str(), kPathSize);
    ResourceManager::Init(config);
}

void StopResources() {
    CancelFileRequests();
    ResourceManager::Shutdown();
}

// Reads the file of a data directory in temp through the global loader.
void LoadThroughLoader(const TempDir& temp, const std::string& tuneData) {
    StartResources(WriteDataDir(temp, tuneData));
    ASSERT_NE(GetTuningLoader(), nullptr);
    EXPECT_TRUE(GetTuningLoader()->Load());
    // The type is there only for the read.
    EXPECT_EQ(ResourceManager::GetType(kTuneDataResourceType), nullptr);
    StopResources();
}

// Told to a fatal error's hook: whether any tuned variable moved from its default.
std::vector<uint32_t>& DefaultWords() {
    static std::vector<uint32_t> words;
    return words;
}

void ReportUnchanged(const char*) {
    const TuningTable& table = GetTuningTable();
    int changed = 0;
    for (int i = 0; i < table.Num(); ++i) changed += VariableWord(table.GetEntry(i)) != DefaultWords()[i];
    std::printf("changed rows: %d\n", changed);
    std::fflush(stdout);
}

}  // namespace

TEST(TuneDataWriter, LaysOutTheHeaderAndChecksumsTheValues) {
    TuneDataWriter writer;
    EXPECT_TRUE(writer.SetFloat(16, 85.333336f));
    EXPECT_TRUE(writer.SetInt(968, -7));
    EXPECT_TRUE(writer.SetBool(1432, true));
    EXPECT_TRUE(writer.SetWord(76, 0x01020304u));
    // Only value words can be set.
    for (int32_t offset : {-4, 0, 12, 15, 18, 1433, 1436, 1440}) EXPECT_FALSE(writer.SetWord(offset, 1)) << offset;
    EXPECT_EQ(writer.GetWord(12), 0u);

    std::string file = writer.Build();
    ASSERT_EQ(file.size(), kTuneDataSize);
    EXPECT_EQ(GetU32(file, 0), 0u);
    EXPECT_EQ(GetU32(file, 4), 0u);
    EXPECT_EQ(GetU32(file, 8), 1436u);
    EXPECT_EQ(GetU32(file, 12), ZlibChecksum(file));
    EXPECT_EQ(GetU32(file, 16), 0x42AAAAABu);
    EXPECT_EQ(GetU32(file, 968), 0xFFFFFFF9u);
    EXPECT_EQ(GetU32(file, 1432), 1u);
    EXPECT_EQ(GetU32(file, 76), 0x01020304u);
    EXPECT_EQ(GetU32(file, 20), 0u);

    // The integrity bytes take part: a plain crc32 of the values is another number.
    uLong plain = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(file.data()) + 16, 1420);
    EXPECT_NE(GetU32(file, 12), static_cast<uint32_t>(plain));
    EXPECT_TRUE(IsTuneDataValid(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
}

TEST(TuneData, TheDemoDataHoldTheDefaultsWithGravityDownwards) {
    TempDir temp;
    ASSERT_TRUE(WriteDemoData(temp.Path()));
    std::string file = ReadFileBytes(temp.Join("Gameplay/tune.data"));
    ASSERT_EQ(file.size(), kTuneDataSize);
    EXPECT_EQ(GetU32(file, 12), ZlibChecksum(file));
    const TuningTable& table = GetTuningTable();
    const TuningEntry* gravity = table.Find("Gravity - Normal");
    ASSERT_NE(gravity, nullptr);
    // The end cannon's cameras follow the shot as the run camera follows the
    // runner, drawn back further; the built-in ones are all zero.
    auto cannon = [](const std::string& key) {
        return key.rfind("zCamera - CannonAim ", 0) == 0 || key.rfind("zCamera - CannonShot ", 0) == 0;
    };
    for (int i = 0; i < table.Num(); ++i) {
        const TuningEntry& entry = table.GetEntry(i);
        if (entry.fileOffset == kTuningNotInFile || &entry == gravity || cannon(table.GetKey(i))) continue;
        EXPECT_EQ(GetU32(file, static_cast<size_t>(entry.fileOffset)), VariableWord(entry)) << table.GetKey(i);
    }
    auto fileFloat = [&](const char* key) {
        const TuningEntry* entry = table.Find(key);
        uint32_t word = entry != nullptr ? GetU32(file, static_cast<size_t>(entry->fileOffset)) : 0u;
        float value;
        std::memcpy(&value, &word, sizeof value);
        return value;
    };
    for (const char* state : {"zCamera - CannonAim", "zCamera - CannonShot"}) {
        SCOPED_TRACE(state);
        const std::string s = state;
        EXPECT_EQ(Tuning::ZCameraCannonAim.dolly, 0.0f);
        EXPECT_EQ(fileFloat((s + " Zoom").c_str()), Tuning::ZCameraRun.zoom);
        EXPECT_EQ(fileFloat((s + " Truck Y").c_str()), Tuning::ZCameraRun.truckY);
        EXPECT_EQ(fileFloat((s + " Mass").c_str()), Tuning::ZCameraRun.springMass);
        EXPECT_GT(std::fabs(fileFloat((s + " Dolly").c_str())), std::fabs(Tuning::ZCameraRun.dolly));
        EXPECT_GT(fileFloat((s + " Interp").c_str()), 0.0f);
    }
    EXPECT_GT(std::fabs(fileFloat("zCamera - CannonShot Dolly")), std::fabs(fileFloat("zCamera - CannonAim Dolly")));
    for (size_t unused : {76, 372, 440, 992, 1128, 1220}) EXPECT_EQ(GetU32(file, unused), 0u) << unused;

    // Read back through the loader, only gravity and the cannon's cameras
    // change; gravity to the same size, pointing down.
    TuningSnapshot keep;
    std::vector<uint32_t> before;
    for (int i = 0; i < table.Num(); ++i) before.push_back(VariableWord(table.GetEntry(i)));
    const float size = Tuning::GravityNormal;
    StartResources(temp.Path());
    EXPECT_TRUE(GetTuningLoader()->Load());
    StopResources();
    EXPECT_EQ(Tuning::GravityNormal, -size);
    EXPECT_LT(Tuning::GravityNormal, 0.0f);
    for (int i = 0; i < table.Num(); ++i) {
        if (&table.GetEntry(i) == gravity || cannon(table.GetKey(i))) continue;
        EXPECT_EQ(VariableWord(table.GetEntry(i)), before[static_cast<size_t>(i)]) << table.GetKey(i);
    }
    EXPECT_EQ(Tuning::ZCameraCannonShot.dolly, fileFloat("zCamera - CannonShot Dolly"));
}

TEST(TuneData, AFileAppliesItsValuesAndLeavesTheRowsItLacks) {
    TuningSnapshot keep;
    const TuningTable& table = GetTuningTable();
    std::vector<uint32_t> before;
    for (int i = 0; i < table.Num(); ++i) before.push_back(VariableWord(table.GetEntry(i)));
    TuneDataWriter writer = ChangedValues();
    std::string file = writer.Build();
    // The header's first three words are neither read nor checksummed.
    SetU32(file, 0, 0xFFFFFFFFu);
    SetU32(file, 4, 12345u);
    SetU32(file, 8, 7u);
    TempDir temp;
    LoadThroughLoader(temp, file);

    int inFile = 0;
    for (int i = 0; i < table.Num(); ++i) {
        const TuningEntry& entry = table.GetEntry(i);
        uint32_t now = VariableWord(entry);
        if (entry.fileOffset == kTuningNotInFile) {
            EXPECT_EQ(now, before[static_cast<size_t>(i)]) << table.GetKey(i) << " is not in the file";
            continue;
        }
        ++inFile;
        uint32_t word = writer.GetWord(entry.fileOffset);
        EXPECT_EQ(now, entry.type == kTuningBool ? (word != 0 ? 1u : 0u) : word) << table.GetKey(i);
        EXPECT_NE(now, before[static_cast<size_t>(i)]) << table.GetKey(i);
    }
    EXPECT_EQ(inFile, 349);
    // A few through their names, as gameplay code reads them.
    EXPECT_FALSE(Tuning::DanceVariableLength);
    EXPECT_EQ(Tuning::XScoreMultiplierNether, 1 + 968);
    EXPECT_EQ(Tuning::GravityNormal, 85.333336f + 2.0f);
    EXPECT_EQ(Tuning::ZCameraCheckPt.preset.springDamp, 2.0f + 79.0f);
    EXPECT_FALSE(Tuning::DebugSkipMenu);
    EXPECT_EQ(Tuning::TimingLevelBpm, 160.0f);
}

TEST(TuneData, ADamagedOrShortFileIsFatalBeforeAnyValueIsApplied) {
    const std::string good = ChangedValues().Build();
    struct Case {
        std::string what;
        std::string bytes;
    };
    std::vector<Case> cases;
    // One changed byte anywhere in the checksummed range: the first and last
    // value bytes, a value in the middle, each word that belongs to no row,
    // and the checksum itself.
    for (size_t offset : {16, 700, 1435, 76, 372, 440, 992, 1128, 1223, 12, 15}) {
        std::string bytes = good;
        bytes[offset] = static_cast<char>(bytes[offset] ^ 0x10);
        cases.push_back({"byte " + std::to_string(offset) + " changed", bytes});
    }
    // Short files, also one whose checksum matches the bytes it has.
    for (size_t size : {0, 4, 15, 16, 1000, 1435})
        cases.push_back({std::to_string(size) + " bytes", good.substr(0, size)});
    std::string cut = good.substr(0, 1000);
    uLong crc = crc32(crc32(crc32(0L, Z_NULL, 0), kTuneDataIntegrityBytes, 4),
                      reinterpret_cast<const Bytef*>(cut.data()) + 16, static_cast<uInt>(cut.size() - 16));
    SetU32(cut, 12, static_cast<uint32_t>(crc));
    cases.push_back({"1000 bytes with their own checksum", cut});

    DefaultWords().clear();
    const TuningTable& table = GetTuningTable();
    for (int i = 0; i < table.Num(); ++i) DefaultWords().push_back(VariableWord(table.GetEntry(i)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir temp;
        ChildResult r = RunInChild([&] {
            CreateLog(StdoutAndFileSink);
            SetFatalErrorHook(ReportUnchanged);
            LoadThroughLoader(temp, c.bytes);
        });
        ExpectFatalExit(r, kTuneDataFatalMessage);
        EXPECT_NE(r.out.find("changed rows: 0\n"), std::string::npos) << r.out;
    }
}

TEST(TuneData, AMissingFileIsARequiredFileNotFound) {
    TempDir temp;
    ExpectFatalRun(
        [&] {
            temp.WriteFile("data/Gameplay/other.txt", "x");
            std::string error;
            WritePackageToc(temp.Join("data"), &error);
            StartResources(temp.Join("data"));
            GetTuningLoader()->Load();
        },
        "resource: failed to load required file Gameplay/tune.data");
}
