/*
 * Checks the project and bank formats from both sides: what the writers build must read back with
 * the same values, and what the readers refuse must be refused for the expected reason. The damage
 * tests build a good file, change a few bytes at known offsets in a copy and compare the status,
 * reason and record index with a table. One test goes through the layer's own calls to see how
 * these refusals reach a caller, and the last checks that the writers turn down bad definitions.
 * The offsets and record numbers depend on the layout and order of SmallProject(), so a change
 * there means going through the tables again.
 */
#include <cstring>
#include <functional>

#include "engine/audio/AudioBankReader.h"
#include "engine/audio/AudioProjectReader.h"
#include "engine/core/ByteOrder.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/BytePatch.h"

namespace {

// Offsets in the bytes of SmallProject(): three groups, then five events.
constexpr size_t kGroups = kAudioProjectHeaderSize;
// The event records come straight after the three group records. If SmallProject() gets another
// number of groups, the 3 has to follow, or event damage lands in the wrong record.
constexpr size_t kEvents = kGroups + 3 * kAudioGroupRecordSize;
// Records count from 0 in the order of the project's events, so EventField(2, kAudioEventId) is
// where the id 20 is stored.
size_t EventField(int record, size_t field) { return kEvents + record * kAudioEventRecordSize + field; }

// Offsets in the bytes of the "sfx/hits" demo bank: entries 10, 11, 40.
size_t EntryField(int record, size_t field) { return kAudioBankHeaderSize + record * kAudioBankEntrySize + field; }

// One way to spoil a good file and the answer the reader must give. The statuses other than
// kBadData are compared alone, so their rows carry an empty reason and -1.
struct DamageCase {
    const char* name;
    // Works on the case's own copy of the bytes and may shorten it as well as overwrite it.
    std::function<void(std::string&)> damage;
    AudioReadStatus status;
    const char* what;  // kBadData only
    int32_t index;     // kBadData only; -1 none
};

// Used to fill a whole name field so that no ending zero is left in it. The range has to lie
// inside the string, as operator[] does not check it.
void Fill(std::string& bytes, size_t offset, size_t count, char value) {
    for (size_t i = 0; i < count; ++i) bytes[offset + i] = value;
}

void ExpectRefused(const AudioReadResult& result, const DamageCase& c) {
    EXPECT_EQ(result.status, c.status) << c.name;
    // Wrong magic and wrong version are told by the status alone; only bad data has a reason and a
    // record to compare.
    if (c.status == AudioReadStatus::kBadData) {
        EXPECT_STREQ(result.what, c.what) << c.name;
        EXPECT_EQ(result.index, c.index) << c.name;
    }
}

TEST(AudioFiles, AProjectReadsBackAsWritten) {
    std::string bytes = ProjectBytes(SmallProject());
    AudioProjectData project;
    AudioReadResult result = ReadAudioProject(Bytes(bytes), bytes.size(), &project);
    // The reader's reason is printed on failure, and the test stops, since the checks below index
    // into the tables.
    ASSERT_EQ(result.status, AudioReadStatus::kOk) << result.what;
    ASSERT_EQ(project.groups.Num(), 3);
    EXPECT_STREQ(project.groups[1].name, "music/loops");
    ASSERT_EQ(project.events.Num(), 5);
    const AudioEventRecord& loop = project.events[2];
    EXPECT_EQ(loop.id, 20);
    EXPECT_STREQ(loop.name, "loop");
    EXPECT_EQ(loop.group, 1);
    // A length of -1 stands for an event without an end. It is the only negative length accepted:
    // the damage table has -2 refused.
    EXPECT_EQ(loop.lengthMs, -1);
    EXPECT_EQ(loop.instances, 1);
    EXPECT_EQ(loop.channels, 2);
    EXPECT_EQ(project.events[3].group, kAudioNoGroup);
    // FindAudioEvent returns an index into events, not the id, so the id is read back through it.
    for (int id : {10, 11, 20, 30, 40}) EXPECT_EQ(project.events[FindAudioEvent(project, id)].id, id);
    // The missing ids lie in a gap between known ids, below the lowest and above the highest,
    // which are the places where a search could go wrong at its ends.
    EXPECT_EQ(FindAudioEvent(project, 12), -1);
    EXPECT_EQ(FindAudioEvent(project, -1), -1);
    EXPECT_EQ(FindAudioEvent(project, 41), -1);
}

TEST(AudioFiles, ABankReadsBackAsWritten) {
    AudioBankDef def;
    def.groupName = "g";
    def.sampleRate = 8000;
    // The entries are given with id 7 before id 3, and the lookups below must find both. Each has
    // its id, its channels and its samples, interleaved by channel.
    def.entries = {{7, 2, {1, -2, 3, -4}}, {3, 1, {-32768, 32767, 0}}};
    std::string bytes = BankBytes(def);
    AudioBankData bank;
    AudioReadResult result = ReadAudioBank(Bytes(bytes), bytes.size(), &bank);
    ASSERT_EQ(result.status, AudioReadStatus::kOk) << result.what;
    EXPECT_STREQ(bank.groupName, "g");
    EXPECT_EQ(bank.sampleRate, 8000u);
    // Seven samples of 2 bytes each, 4 from the first entry and 3 from the second.
    EXPECT_EQ(bank.sampleBytes, 14u);
    ASSERT_EQ(bank.entries.Num(), 2);
    const AudioBankEntry* three = FindAudioBankEntry(bank, 3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->channels, 1);
    EXPECT_EQ(three->frames, 3u);
    // The sample is stored as the bits 0x8000; the cast reads them as a signed number, which gives
    // -32768.
    EXPECT_EQ(static_cast<int16_t>(ReadLE16(bank.samples + three->sampleOffset)), -32768);
    const AudioBankEntry* seven = FindAudioBankEntry(bank, 7);
    ASSERT_NE(seven, nullptr);
    // Four samples over two channels make 2 frames, whereas the one-channel entry has as many
    // frames as samples.
    EXPECT_EQ(seven->frames, 2u);
    // Byte 6 is where the fourth 16-bit sample starts, the last one of this entry.
    EXPECT_EQ(static_cast<int16_t>(ReadLE16(bank.samples + seven->sampleOffset + 6)), -4);
    EXPECT_EQ(FindAudioBankEntry(bank, 5), nullptr);
}

// Each row has one fault, and the reason must name that fault and the record it is in, or -1 when
// it belongs to the file as a whole. The rows therefore also fix the order of the checks:
// kAudioMaxGroups + 1 groups would not fit in the file either, but the count limit has to be the
// reason reported.
TEST(AudioFiles, DamagedProjectsAreRefusedWithTheirReason) {
    // Signed fields are damaged through their unsigned bits: 0xFFFFFFFB is -5 and 0xFFFFFFFE is
    // -2. The group table at 0xFFFFFFF0 is there for wrapping, since adding the size of three
    // records in 32 bits gives a small number that looks inside the file. The event table at size
    // - 79 leaves 79 bytes for five records. Group 3 is the first index past the three groups, and
    // the 9 bytes copied for the repeated name are its 8 characters and the ending zero.
    const DamageCase cases[] = {
        {"short header", [](std::string& b) { b.resize(6); }, AudioReadStatus::kBadData, "header outside the file", -1},
        {"half a header", [](std::string& b) { b.resize(20); }, AudioReadStatus::kBadData, "header outside the file",
         -1},
        {"magic", [](std::string& b) { b[0] = 'X'; }, AudioReadStatus::kBadMagic, "", -1},
        {"version", [](std::string& b) { SetU32(b, 4, 2); }, AudioReadStatus::kVersionMismatch, "", -1},
        {"groups past the end", [](std::string& b) { SetU32(b, kAudioProjectGroupCount, 1000); },
         AudioReadStatus::kBadData, "group records outside the file", -1},
        {"too many groups", [](std::string& b) { SetU32(b, kAudioProjectGroupCount, kAudioMaxGroups + 1); },
         AudioReadStatus::kBadData, "too many groups", -1},
        {"group table past the end", [](std::string& b) { SetU32(b, kAudioProjectGroupTable, 0xFFFFFFF0u); },
         AudioReadStatus::kBadData, "group records outside the file", -1},
        {"events past the end", [](std::string& b) { SetU32(b, kAudioProjectEventTable, Size(b) - 79); },
         AudioReadStatus::kBadData, "event records outside the file", -1},
        {"too many events", [](std::string& b) { SetU32(b, kAudioProjectEventCount, 0xFFFFFFFFu); },
         AudioReadStatus::kBadData, "too many events", -1},
        {"unterminated group name", [](std::string& b) { Fill(b, kGroups, kAudioNameSize, 'a'); },
         AudioReadStatus::kBadData, "bad group name", 0},
        {"empty group name", [](std::string& b) { b[kGroups + kAudioGroupRecordSize] = '\0'; },
         AudioReadStatus::kBadData, "bad group name", 1},
        {"control character", [](std::string& b) { b[kGroups + 2] = '\n'; }, AudioReadStatus::kBadData,
         "bad group name", 0},
        {"group name repeated",
         [](std::string& b) { std::memcpy(&b[kGroups + 2 * kAudioGroupRecordSize], "sfx/hits", 9); },
         AudioReadStatus::kBadData, "group name repeated", 2},
        {"negative id", [](std::string& b) { SetU32(b, EventField(1, kAudioEventId), 0xFFFFFFFBu); },
         AudioReadStatus::kBadData, "negative event id", 1},
        {"id repeated", [](std::string& b) { SetU32(b, EventField(4, kAudioEventId), 20); }, AudioReadStatus::kBadData,
         "event id repeated", 4},
        {"group past the table", [](std::string& b) { SetU32(b, EventField(0, kAudioEventGroup), 3); },
         AudioReadStatus::kBadData, "bad group index", 0},
        {"group -2", [](std::string& b) { SetU32(b, EventField(2, kAudioEventGroup), 0xFFFFFFFEu); },
         AudioReadStatus::kBadData, "bad group index", 2},
        {"length -2", [](std::string& b) { SetU32(b, EventField(3, kAudioEventLength), 0xFFFFFFFEu); },
         AudioReadStatus::kBadData, "bad event length", 3},
        {"no instances", [](std::string& b) { SetU16(b, EventField(1, kAudioEventInstances), 0); },
         AudioReadStatus::kBadData, "bad instance count", 1},
        {"256 instances", [](std::string& b) { SetU16(b, EventField(1, kAudioEventInstances), 256); },
         AudioReadStatus::kBadData, "bad instance count", 1},
        {"no channels", [](std::string& b) { SetU16(b, EventField(0, kAudioEventChannels), 0); },
         AudioReadStatus::kBadData, "bad channel count", 0},
        {"9 channels", [](std::string& b) { SetU16(b, EventField(0, kAudioEventChannels), 9); },
         AudioReadStatus::kBadData, "bad channel count", 0},
        {"unterminated event name",
         [](std::string& b) { Fill(b, EventField(4, kAudioEventName), kAudioNameSize, 'n'); },
         AudioReadStatus::kBadData, "bad event name", 4},
    };
    const std::string good = ProjectBytes(SmallProject());
    for (const DamageCase& c : cases) {
        // A fresh copy for each case keeps the damage of one row out of the next.
        std::string bytes = good;
        c.damage(bytes);
        AudioProjectData project;
        ExpectRefused(ReadAudioProject(Bytes(bytes), bytes.size(), &project), c);
    }

    // Instances of all events together are bounded.
    AudioProjectDef many;
    // The ids differ because a repeated id would be refused first; the names may all be the same.
    // Each event is written with a single instance, and the count is raised in the bytes
    // afterwards, so that it is the reader and not the writer that meets the excessive total.
    for (int i = 0; i < 258; ++i) many.events.push_back({i, "e", -1, 1, 1, 1});
    std::string bytes = ProjectBytes(many);
    // This project has no groups, so its event records begin right after the header and kEvents
    // does not apply.
    for (int i = 0; i < 258; ++i)
        SetU16(bytes, kAudioProjectHeaderSize + i * kAudioEventRecordSize + kAudioEventInstances, 255);
    AudioProjectData project;
    AudioReadResult result = ReadAudioProject(Bytes(bytes), bytes.size(), &project);
    EXPECT_EQ(result.status, AudioReadStatus::kBadData);
    EXPECT_STREQ(result.what, "too many instances");
    // The sum is checked record by record: 257 events of 255 make 65535, which passes, and event
    // 257, the 258th, brings it to 65790. Each count of 255 is valid taken alone.
    EXPECT_EQ(result.index, 257) << "255 x 257 instances are the most that fit";
}

// Works like the project table. Faults in the header fields have index -1, faults in an entry name
// that entry. A repeated event id is the exception, as it is reported without a record here, while
// the project reader gives one.
TEST(AudioFiles, DamagedBanksAreRefusedWithTheirReason) {
    // Samples are 16 bits wide, so an offset of 1 is refused as odd before any range check, while
    // 0x7FFFFFF0 is even and gets as far as the range check. The data offset 0xFFFFFFFF and the
    // entry with the most frames are there for sums and products that do not fit in 32 bits. The
    // entry table at size - 40 leaves 40 bytes for three records.
    const DamageCase cases[] = {
        {"short header", [](std::string& b) { b.resize(60); }, AudioReadStatus::kBadData, "header outside the file",
         -1},
        {"magic", [](std::string& b) { b[3] = 'J'; }, AudioReadStatus::kBadMagic, "", -1},
        {"version", [](std::string& b) { SetU32(b, 4, 0); }, AudioReadStatus::kVersionMismatch, "", -1},
        {"unterminated group name", [](std::string& b) { Fill(b, kAudioBankGroupName, kAudioNameSize, 'g'); },
         AudioReadStatus::kBadData, "bad group name", -1},
        {"rate too low", [](std::string& b) { SetU32(b, kAudioBankSampleRate, kAudioMinSampleRate - 1); },
         AudioReadStatus::kBadData, "bad sample rate", -1},
        {"rate too high", [](std::string& b) { SetU32(b, kAudioBankSampleRate, kAudioMaxSampleRate + 1); },
         AudioReadStatus::kBadData, "bad sample rate", -1},
        {"too many entries", [](std::string& b) { SetU32(b, kAudioBankEntryCount, kAudioMaxBankEntries + 1); },
         AudioReadStatus::kBadData, "too many entries", -1},
        {"entries past the end", [](std::string& b) { SetU32(b, kAudioBankEntryTable, Size(b) - 40); },
         AudioReadStatus::kBadData, "entry records outside the file", -1},
        {"data past the end", [](std::string& b) { SetU32(b, kAudioBankDataSize, GetU32(b, kAudioBankDataSize) + 1); },
         AudioReadStatus::kBadData, "sample data outside the file", -1},
        {"data offset wraps", [](std::string& b) { SetU32(b, kAudioBankDataOffset, 0xFFFFFFFFu); },
         AudioReadStatus::kBadData, "sample data outside the file", -1},
        {"negative id", [](std::string& b) { SetU32(b, EntryField(2, kAudioBankEntryEvent), 0x80000000u); },
         AudioReadStatus::kBadData, "negative event id", 2},
        {"no channels", [](std::string& b) { SetU16(b, EntryField(1, kAudioBankEntryChannels), 0); },
         AudioReadStatus::kBadData, "bad channel count", 1},
        {"9 channels", [](std::string& b) { SetU16(b, EntryField(1, kAudioBankEntryChannels), 9); },
         AudioReadStatus::kBadData, "bad channel count", 1},
        {"reserved field", [](std::string& b) { SetU16(b, EntryField(0, kAudioBankEntryZero), 1); },
         AudioReadStatus::kBadData, "reserved field not zero", 0},
        {"odd offset", [](std::string& b) { SetU32(b, EntryField(2, kAudioBankEntrySamples), 1); },
         AudioReadStatus::kBadData, "odd sample offset", 2},
        {"a frame too many", [](std::string& b) { SetU32(b, EntryField(1, kAudioBankEntryFrames), 2206); },
         AudioReadStatus::kBadData, "samples outside the sample data", 1},
        {"frames wrap",
         [](std::string& b) {
             // Eight channels are still accepted, so the entry passes the channel check and asks
             // for 0xFFFFFFFF x 8 x 2 = 68719476720 bytes. That product has to be worked out in
             // more than 32 bits to be compared correctly with the data size.
             SetU16(b, EntryField(0, kAudioBankEntryChannels), 8);
             SetU32(b, EntryField(0, kAudioBankEntryFrames), 0xFFFFFFFFu);
         },
         AudioReadStatus::kBadData, "samples outside the sample data", 0},
        {"offset past the data", [](std::string& b) { SetU32(b, EntryField(2, kAudioBankEntrySamples), 0x7FFFFFF0u); },
         AudioReadStatus::kBadData, "samples outside the sample data", 2},
        {"id repeated", [](std::string& b) { SetU32(b, EntryField(2, kAudioBankEntryEvent), 10); },
         AudioReadStatus::kBadData, "event id repeated", -1},
    };
    const std::string good = BankBytes(DemoSoundBank(SmallProject(), 0));
    AudioBankData bank;
    // The undamaged bank has to read well first, otherwise the refusals below would prove nothing
    // about the damage.
    ASSERT_EQ(ReadAudioBank(Bytes(good), good.size(), &bank).status, AudioReadStatus::kOk);
    // The table spoils entries 0 to 2, so the demo bank needs all three of them.
    ASSERT_EQ(bank.entries.Num(), 3);
    for (const DamageCase& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        AudioBankData damaged;
        ExpectRefused(ReadAudioBank(Bytes(bytes), bytes.size(), &damaged), c);
    }
}

TEST_F(AudioTest, TheLayerRefusesBadBytesAndSaysWhy) {
    std::string projectBytes = ProjectBytes(SmallProject());
    // Gives the last event the id of record 2, the same fault as in the damage table, now seen
    // through the layer.
    SetU32(projectBytes, EventField(4, kAudioEventId), 20);
    AudioProjectHandle refused;
    EXPECT_EQ(AudioSystemOpenProject(m_system, Bytes(projectBytes), Size(projectBytes), &refused),
              kAudioErrorBadProject);
    EXPECT_TRUE(refused.IsNull());
    // The problem text is made of the reader's reason and, where there is one, the index of the
    // record.
    EXPECT_STREQ(AudioLastReadProblem(), "event id repeated (record 4)");
    // The repeated id is still in these bytes. The version is checked first, so it is the problem
    // reported, and the text replaces the earlier one.
    SetU32(projectBytes, 4, 9);
    EXPECT_EQ(AudioSystemOpenProject(m_system, Bytes(projectBytes), Size(projectBytes), &refused),
              kAudioErrorBadProject);
    EXPECT_STREQ(AudioLastReadProblem(), "version 9, not 1");

    std::string bank = BankBytes(DemoSoundBank(SmallProject(), 0));
    bank[0] = 'Q';
    AudioSamplesHandle samples;
    EXPECT_EQ(AudioMixerMakeSamples(m_mixer, Bytes(bank), Size(bank), &samples), kAudioErrorBadBank);
    EXPECT_TRUE(samples.IsNull());
    EXPECT_STREQ(AudioLastReadProblem(), "not an audio file of this kind");
    // Starting from -1 shows that the call really wrote the 0. The second result is not wanted,
    // and null is accepted for it.
    int64_t held = -1;
    ASSERT_EQ(AudioMemoryUse(&held, nullptr), kAudioOk);
    EXPECT_EQ(held, 0) << "refused bytes leave nothing held";
}

TEST(AudioFiles, WritersRefuseDefsTheReadersWouldRefuse) {
    // The changes are plain function pointers, which works because the lambdas capture nothing;
    // one that captures would need std::function, as in DamageCase.
    struct ProjectCase {
        const char* name;
        void (*change)(AudioProjectDef& def);
    } projectCases[] = {
        {"empty group name", [](AudioProjectDef& d) { d.groups[0] = ""; }},
        {"64-character group name", [](AudioProjectDef& d) { d.groups[0] = std::string(64, 'g'); }},
        {"tab in a group name", [](AudioProjectDef& d) { d.groups[0] = "a\tb"; }},
        {"group name repeated", [](AudioProjectDef& d) { d.groups[2] = d.groups[0]; }},
        {"negative id", [](AudioProjectDef& d) { d.events[0].id = -1; }},
        {"id repeated", [](AudioProjectDef& d) { d.events[1].id = 10; }},
        {"empty event name", [](AudioProjectDef& d) { d.events[0].name = ""; }},
        {"group past the table", [](AudioProjectDef& d) { d.events[0].group = 3; }},
        {"length -2", [](AudioProjectDef& d) { d.events[0].lengthMs = -2; }},
        {"no instances", [](AudioProjectDef& d) { d.events[0].instances = 0; }},
        {"256 instances", [](AudioProjectDef& d) { d.events[0].instances = 256; }},
        {"9 channels", [](AudioProjectDef& d) { d.events[0].channels = 9; }},
    };
    for (const ProjectCase& c : projectCases) {
        // Each change starts from a good definition, so the writer has just one thing to object
        // to. The changes reach groups[2] and events[1], which SmallProject() must therefore have.
        AudioProjectDef def = SmallProject();
        c.change(def);
        std::string bytes;
        std::string error;
        // A refusal has to do both, return false and fill in the error; the wording itself is left
        // open here, unlike in the reader tests.
        EXPECT_FALSE(BuildAudioProject(def, &bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }

    struct BankCase {
        const char* name;
        void (*change)(AudioBankDef& def);
    } bankCases[] = {
        {"no group name", [](AudioBankDef& d) { d.groupName = ""; }},
        {"rate too low", [](AudioBankDef& d) { d.sampleRate = 100; }},
        {"id repeated", [](AudioBankDef& d) { d.entries[1].eventId = d.entries[0].eventId; }},
        {"9 channels", [](AudioBankDef& d) { d.entries[0].channels = 9; }},
        {"half a frame",
         [](AudioBankDef& d) {
             // Three samples cannot be shared out evenly over two channels: they would make one
             // and a half frames.
             d.entries[0].channels = 2;
             d.entries[0].samples = {1, 2, 3};
         }},
    };
    for (const BankCase& c : bankCases) {
        // The id repeated case copies the id of entry 0 to entry 1, so the bank of group 0 is
        // used, which has three entries.
        AudioBankDef def = DemoSoundBank(SmallProject(), 0);
        c.change(def);
        std::string bytes;
        std::string error;
        EXPECT_FALSE(BuildAudioBank(def, &bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

}  // namespace
