// Music files through the resource manager on the demo sound project: what
// the resource keeps, the banks it loads (named groups, then one per chord
// used) and releases, and the bad files that end the program.

#include <string>
#include <vector>

#include "authoring/MusicFileWriter.h"
#include "authoring/PackageTocWriter.h"
#include "game/sound/MusicFileReader.h"
#include "game/sound/MusicResource.h"
#include "tests/game/sound/SoundTestSupport.h"
#include "tests/support/BytePatch.h"
#include "tests/support/FatalChild.h"

namespace {

const char kMusicFile[] = "Music/level.mus";

std::string MusicBytes(const MusicFileDef& def) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildMusicFile(def, &bytes, &error)) << error;
    return bytes;
}

// Six sections that use chords 2 and 0 only, often; two named groups.
MusicFileDef TwoChordMusic() {
    MusicFileDef def;
    def.name = "two chords";
    def.soundGroups = {"zintaro/world1", "zintaro/results"};
    for (int s = 0; s < 6; ++s) {
        def.sections[s].stemEvent = 1199 + s;
        def.sections[s].sequence = {2, 0, 2, 2, 0};
    }
    def.sections[4].chords = {
        {2,
         {{10, 1120, {3, 5, -1, 8}}, {20, 1121, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}}, {30, 1122, {-1, 4}}}},
        {0, {}}};
    return def;
}

class MusicResourceTest : public SoundTest {
protected:
    void TearDown() override {
        if (m_music != nullptr) m_music->Release();
        if (m_soundStarted) UnregisterMusicResourceType();
        SoundTest::TearDown();
    }

    // Writes the file, starts the sound system and loads it.
    MusicResource* Load(const std::string& bytes) {
        WriteFileAndToc(bytes);
        StartSound();
        RegisterMusicResourceType();
        m_music = static_cast<MusicResource*>(ResourceManager::LoadNow(kMusicFile));
        PumpLoads();
        return m_music;
    }
    void WriteFileAndToc(const std::string& bytes) {
        m_temp.WriteFile(std::string("data/") + kMusicFile, bytes);
        std::string error;
        ASSERT_TRUE(WritePackageToc(m_temp.Join("data"), &error)) << error;
    }
    static std::string BankName(SoundBankResource* bank) { return bank != nullptr ? bank->GetName() : "null"; }

    MusicResource* m_music = nullptr;
};

TEST_F(MusicResourceTest, NamedGroupsThenOneGroupPerChordUsedInAscendingIdOnceEach) {
    MusicFileDef def = TwoChordMusic();
    def.sections[1].sequence[4] = 7;  // no chord group: a null entry
    // A chord past section 3's five entries is not counted.
    MusicResource* music = Load(PatchU32(MusicBytes(def), kMusicSectionsOffset + 3 * kMusicSectionSize + 8 + 4 * 5, 3));
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->loaded);
    std::vector<std::string> banks;
    for (SoundBankResource* bank : music->GetSoundGroups()) banks.push_back(BankName(bank));
    EXPECT_EQ(banks, (std::vector<std::string>{"world1.fsb", "results.fsb", "C.fsb", "G.fsb", "null"}));
    for (SoundBankResource* bank : music->GetSoundGroups())
        if (bank != nullptr) {
            EXPECT_TRUE(IsSoundBankLoaded(bank)) << BankName(bank);
        }

    // What the players read: stems, sequences, chords with their notes.
    const MusicFileContents& contents = music->GetContents();
    EXPECT_STREQ(contents.name, "two chords");
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(contents.sections[s].stemEvent, 1199 + s);
        EXPECT_EQ(contents.sections[s].sectionIndex, static_cast<uint32_t>(s));
        EXPECT_EQ(contents.chordTables[s].sectionIndex, static_cast<uint32_t>(s));
    }
    EXPECT_EQ(contents.sections[3].sequenceLength, 5u);
    EXPECT_EQ(contents.sections[3].sequence[5], 3) << "kept, not used";
    EXPECT_TRUE(contents.chordTables[0].chords.IsEmpty()) << "a section without chords";
    const DynArray<MusicChord>& chords = contents.chordTables[4].chords;
    ASSERT_EQ(chords.Num(), 2);
    EXPECT_EQ(chords[0].id, 2);
    EXPECT_TRUE(chords[1].notes.IsEmpty());
    ASSERT_EQ(chords[0].notes.Num(), 3);
    const uint32_t successors[] = {2, 14, 0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(chords[0].notes[k].id, 10 * (k + 1));
        EXPECT_EQ(chords[0].notes[k].eventIndex, 1120 + k);
        EXPECT_EQ(chords[0].notes[k].successorCount, successors[k]) << "note " << k;
    }
}

TEST_F(MusicResourceTest, TheBanksAreReleasedWithTheResource) {
    MusicResource* music = Load(MusicBytes(TwoChordMusic()));
    ASSERT_NE(music, nullptr);
    std::vector<SoundBankResource*> banks;
    std::vector<int> counts;
    for (SoundBankResource* bank : music->GetSoundGroups()) {
        bank->AddRef();
        banks.push_back(bank);
        counts.push_back(bank->refCount);
    }
    ASSERT_EQ(banks.size(), 4u);
    music->Release();
    m_music = nullptr;
    for (size_t i = 0; i < banks.size(); ++i) {
        EXPECT_EQ(banks[i]->refCount, counts[i] - 1) << BankName(banks[i]);
        banks[i]->Release();
    }
}

TEST_F(MusicResourceTest, AGroupNameThatFillsItsFieldIsReadToTheFieldsEnd) {
    std::string bytes = MusicBytes(TwoChordMusic());
    MusicFileContents contents;
    // The first name's terminator overwritten: the name runs into the next field.
    bytes[kMusicHeaderSize + std::string("zintaro/world1").size()] = 'x';
    for (size_t i = kMusicHeaderSize + 15; i < kMusicHeaderSize + kMusicGroupNameSize; ++i) bytes[i] = 'y';
    ASSERT_TRUE(ReadMusicFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), contents).Ok());
    EXPECT_EQ(std::string(contents.groupNames[0].text), "zintaro/world1x" + std::string(17, 'y'));
    EXPECT_STREQ(contents.groupNames[1].text, "zintaro/results");
}

// Each damage is refused before anything is built, naming what is wrong.
TEST(MusicFileReader, CountsOffsetsAndIndicesOutsideTheFileAreRefused) {
    const std::string good = MusicBytes(TwoChordMusic());
    const uint32_t chords = GetU32(good, kMusicChordTableField);
    const uint32_t section4Range = kMusicChordRangesOffset + 4 * kMusicChordRangeSize;
    const struct {
        const char* what;
        std::string bytes;
        ReadStatus status;
        int32_t index;
    } cases[] = {
        {"short header", good.substr(0, kMusicHeaderSize - 1), ReadStatus::kShort, -1},
        {"sequence length of section", PatchU32(good, kMusicSectionsOffset + 2 * kMusicSectionSize + 4, 33),
         ReadStatus::kBadData, 2},
        {"sound-group names", PatchU32(good, kMusicGroupCountField, 1000), ReadStatus::kBadData, -1},
        {"sound-group names", PatchU32(good, kMusicGroupNamesOffsetField, 0xFFFFFFF0u), ReadStatus::kBadData, -1},
        {"level values", PatchU32(PatchU32(good, kMusicLevelValueCountField, 1), kMusicLevelValuesField, 0xFFFFFFFFu),
         ReadStatus::kBadData, -1},
        {"chord range of section", PatchU32(good, section4Range, 0x40000000u), ReadStatus::kBadData, 4},
        {"chord range of section", PatchU32(good, section4Range + 4, 100000), ReadStatus::kBadData, 4},
        {"chord range of section", PatchU32(good, kMusicChordTableField, 0xFFFFFFF8u), ReadStatus::kBadData, 4},
        {"note range of a chord of section", PatchU32(good, chords + 4, 0x7FFFFFFFu), ReadStatus::kBadData, 4},
        {"note range of a chord of section", PatchU32(good, chords + 8, 1000), ReadStatus::kBadData, 4},
        {"note range of a chord of section", PatchU32(good, kMusicNoteTableField, 0xFFFFFF00u), ReadStatus::kBadData,
         4},
    };
    for (const auto& c : cases) {
        MusicFileContents contents;
        ReadResult result = ReadMusicFile(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), contents);
        EXPECT_EQ(result.status, c.status) << c.what;
        if (c.status == ReadStatus::kBadData) {
            EXPECT_STREQ(result.what, c.what);
            EXPECT_EQ(result.index, c.index) << c.what;
        }
        EXPECT_TRUE(contents.groupNames.IsEmpty() && contents.chordTables[4].chords.IsEmpty()) << c.what;
    }

    // Two chords of one section on the same notes, each inside the table, but
    // together more notes than it holds: memory would grow past the file's.
    std::string shared = good;
    SetU32(shared, chords + 12 + 4, 0);  // chord 2 of section 4 starts at note 0 ...
    SetU32(shared, chords + 12 + 8, 3);  // ... with the same three notes
    MusicFileContents contents;
    ReadResult result = ReadMusicFile(reinterpret_cast<const uint8_t*>(shared.data()), shared.size(), contents);
    EXPECT_STREQ(result.what, "notes of section");
}

// Notes that repeat an id gather their successor groups, and linking them
// grows with the cube of the groups: 40 such notes of 3.5 KB would take the
// note player seconds and hundreds of megabytes.
TEST(MusicFileReader, NotesWhoseLinkingWouldOutgrowTheFileAreRefused) {
    MusicFileDef def = TwoChordMusic();
    MusicChordDef repeated{1, {}};
    for (int n = 0; n < 40; ++n) repeated.notes.push_back({n % 2, 1120, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}});
    def.sections[3].chords = {repeated};
    const std::string bytes = MusicBytes(def);
    MusicFileContents contents;
    ReadResult result = ReadMusicFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), contents);
    EXPECT_STREQ(result.what, "note links of section");
    EXPECT_EQ(result.index, 3);
    EXPECT_TRUE(contents.groupNames.IsEmpty() && contents.chordTables[3].chords.IsEmpty() &&
                contents.chordTables[4].chords.IsEmpty());

    // A few repeats link as before.
    repeated.notes.resize(4);
    def.sections[3].chords = {repeated};
    const std::string few = MusicBytes(def);
    EXPECT_TRUE(ReadMusicFile(reinterpret_cast<const uint8_t*>(few.data()), few.size(), contents).Ok());
}

TEST_F(MusicResourceTest, AnotherVersionOrABadFileIsFatalNamingTheClassAndTheFile) {
    ExpectFatalRun([&] { Load(PatchU32(MusicBytes(TwoChordMusic()), kMusicVersionOffset, 3)); },
                   "Music Resource: version mismatch (3 != 4)");
    ExpectFatalRun(
        [&] { Load(PatchU32(MusicBytes(TwoChordMusic()), kMusicSectionsOffset + 5 * kMusicSectionSize + 4, 40)); },
        "Music Resource: bad file level.mus (sequence length of section 5)");
}

}  // namespace
