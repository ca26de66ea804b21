/*
 * Makes layer calls and data files fail and checks the two ways the sound code answers: an exit
 * with a fixed message, or a log line while the game goes on. Fatal cases run in a child process,
 * so that the exit ends only the child and its output can be read; the others stay in this process
 * and read the captured log. A queued result decides one named layer call, and patched or removed
 * files do the rest. Both must be in place before the start or load that meets them.
 */
#include <zlib.h>

#include <cstdio>

#include "tests/game/sound/SoundTestSupport.h"
#include "tests/support/BytePatch.h"
#include "tests/support/FatalChild.h"

namespace {

// Gives no leading zeros, so 255 becomes 0xff; the longest result, 0x and eight digits, fits the
// 16 characters.
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// The fatal message of a project the layer does not open: its byte count and crc32.
std::string ProjectFatal(const std::string& bytes) {
    uLong crc =
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    return "Failed to load necessary sound data.  Game will exit. (" + std::to_string(bytes.size()) + " " +
           Hex(static_cast<uint32_t>(crc)) + ")";
}

void ExpectInOutput(const ChildResult& r, const std::string& text) {
    EXPECT_NE(r.out.find(text), std::string::npos) << "expected \"" << text << "\" in:\n" << r.out;
}

TEST_F(SoundTest, NoSystemIsFatal) {
    ChildResult r = RunInChild([&] {
        // The log goes to standard output so that the layer's own error text, which the fatal
        // message does not contain, can be found in what the child printed.
        CreateLog(StdoutAndFileSink);
        StartServices();
        AudioTestQueueResult(AudioCall::kSystemCreate, kAudioErrorOutOfMemory);
        StartSoundSystem();
    });
    ExpectFatalExit(r, "failed to create FMOD event system");
    ExpectInOutput(r, "FMOD error 15: The audio memory budget is spent.");
}

TEST_F(SoundTest, AProjectTheLayerDoesNotOpenIsFatalWithItsSizeAndChecksum) {
    std::string bytes = SoundProjectBytes(TestSoundProject());
    // The 32-bit number at offset 4 becomes 3, which is reported as version 3. The expected
    // checksum is taken from these same patched bytes.
    SetU32(bytes, 4, 3);
    WriteSoundData(m_temp, TestSoundProject(), bytes);
    ChildResult r = RunInChild([&] {
        CreateLog(StdoutAndFileSink);
        StartServices();
        StartSoundSystem();
    });
    ExpectFatalExit(r, ProjectFatal(bytes));
    ExpectInOutput(r, "FMOD error 4: The project data are damaged or of another version.");
    ExpectInOutput(r, "SoundProjectResource: bad file zintaro.fev (version 3, not 1)");

    // A good file that the layer does not open fails the same way.
    std::string good = SoundProjectBytes(TestSoundProject());
    WriteSoundData(m_temp, TestSoundProject(), good);
    ExpectFatalRun(
        [&] {
            StartServices();
            // The file is good this time and only the open call is refused, yet the message still
            // carries the file's size and checksum.
            AudioTestQueueResult(AudioCall::kSystemOpenProject, kAudioErrorBadArgument);
            StartSoundSystem();
        },
        ProjectFatal(good));
}

TEST_F(SoundTest, ASlotWhoseGroupDidNotBindIsFatal) {
    // Groups 0 to 29 only: slots 14 to 35 bind nothing but 27 and 28.
    AudioProjectDef project = TestSoundProject();
    // Events name their group by index, so those pointing past group 29 have to go together with
    // the groups; an index of -1, for no group, passes the filter.
    project.groups.resize(30);
    std::vector<AudioEventDef> kept;
    for (const AudioEventDef& event : project.events)
        if (event.group < 30) kept.push_back(event);
    project.events = kept;
    WriteSoundData(m_temp, project, SoundProjectBytes(project));

    const struct {
        int slot;
        const char* message;
    } cases[] = {{14, "failed to load required sound group 14"},
                 {35, "failed to load required sound group 35"},
                 {36, "failed to load required sound group 36"},
                 {-1, "failed to load required sound group -1"}};
    for (const auto& c : cases) {
        ExpectFatalRun(
            [&] {
                StartServices();
                StartSoundSystem();
                // Slot 27 is bound and must load without complaint, so the exit comes from the
                // slot under test, whose number the message carries.
                LoadSoundGroup(27);
                LoadSoundGroup(c.slot);
            },
            c.message);
    }
    // A bind the layer refuses leaves its slot as unusable.
    ExpectFatalRun(
        [&] {
            StartServices();
            for (int i = 0; i < 9; ++i) AudioTestQueueResult(AudioCall::kProjectGroupAt, kAudioOk);
            AudioTestQueueResult(AudioCall::kProjectGroupAt, kAudioErrorNoGroup);
            StartSoundSystem();
            LoadSoundGroup(14);
        },
        "failed to load required sound group 14");
}

TEST_F(SoundTest, AGroupNameTheProjectLacksIsFatal) {
    ExpectFatalRun(
        [&] {
            StartServices();
            StartSoundSystem();
            LoadSoundGroupByName("zintaro/nothing");
        },
        "failed to load required sound group zintaro/nothing");
    // A listed group without its bank file is the resource manager's fatal error.
    AudioProjectDef project = TestSoundProject();
    project.groups.push_back("music/unwritten");
    WriteSoundData(m_temp, project, SoundProjectBytes(project));
    // The project still lists the group, but its bank is gone. The package table is written after
    // the removal, when the directory no longer has the file.
    std::remove(m_temp.Join("data/Sounds/unwritten.fsb").c_str());
    std::string error;
    ASSERT_TRUE(WritePackageToc(m_temp.Join("data"), &error)) << error;
    ExpectFatalRun(
        [&] {
            StartServices();
            StartSoundSystem();
            LoadSoundGroupByName("music/unwritten");
        },
        "resource: failed to load required file Sounds/unwritten.fsb");
}

TEST_F(SoundTest, FailedCallsAreLoggedWithTheLayersTextAndTheGameGoesOn) {
    StartSound();
    PumpLoads();
    CapturedLog log;
    // One failed call leaves three lines: the samples are not made (15), adding them has no valid
    // handle (36), and the group finds no bank with its samples (8).
    AudioTestQueueResult(AudioCall::kMixerMakeSamples, kAudioErrorOutOfMemory);
    LoadSoundGroup(2);
    PumpLoads();
    EXPECT_EQ(CapturedLog::Count("FMOD error 15: The audio memory budget is spent."), 1) << CapturedLog::Text();
    EXPECT_EQ(CapturedLog::Count("FMOD error 36: The handle is null, stale or released."), 1)
        << "adding the samples that were not made";
    EXPECT_EQ(CapturedLog::Count("FMOD error 8: No added bank holds the samples of this group."), 1);
    EXPECT_TRUE(IsSoundBankLoaded(Sound().banks[2])) << "the bank counts as loaded; its group stays silent";
    AudioGroupView group = {};
    ASSERT_TRUE(AudioTestGroup(Sound().groups[2], &group));
    EXPECT_FALSE(group.dataLoaded);

    // Codes outside the layer's table.
    CapturedLog::Lines().clear();
    // Each queued code is taken by the describe call inside GetEventDebugName. 95 still has an
    // entry in the layer's table, while 96, 1000 and -1 lie outside it and share one text.
    AudioTestQueueResult(AudioCall::kEventDescribe, 96);
    GetEventDebugName(96);
    AudioTestQueueResult(AudioCall::kEventDescribe, 1000);
    GetEventDebugName(96);
    AudioTestQueueResult(AudioCall::kEventDescribe, -1);
    GetEventDebugName(96);
    AudioTestQueueResult(AudioCall::kEventDescribe, 95);
    GetEventDebugName(96);
    EXPECT_EQ(CapturedLog::Count("FMOD error 96: Unknown error."), 1) << CapturedLog::Text();
    EXPECT_EQ(CapturedLog::Count("FMOD error 1000: Unknown error."), 1);
    EXPECT_EQ(CapturedLog::Count("FMOD error -1: Unknown error."), 1);
    EXPECT_EQ(CapturedLog::Count("FMOD error 95: Unassigned audio result code."), 1);
    EXPECT_EQ(CapturedLog::Lines().size(), 4u);
}

TEST_F(SoundTest, ABadBankIsLoggedWithItsReasonAndLeavesItsGroupSilent) {
    std::string bytes;
    std::string error;
    ASSERT_TRUE(BuildAudioBank(DemoSoundBank(TestSoundProject(), 8), &bytes, &error)) << error;
    // The number at offset 8 is checked as the sample rate, and 100 is refused. The load then logs
    // two lines, the layer's code and the reason with the file name.
    SetU32(bytes, 8, 100);
    m_temp.WriteFile("data/Sounds/world1.fsb", bytes);
    StartSound();
    PumpLoads();
    CapturedLog log;
    LoadSoundGroup(2);
    PumpLoads();
    EXPECT_EQ(CapturedLog::Count("FMOD error 5: The bank data are damaged or of another version."), 1)
        << CapturedLog::Text();
    EXPECT_EQ(CapturedLog::Count("SoundBankResource: bad file world1.fsb (bad sample rate)"), 1) << CapturedLog::Text();
    AudioGroupView group = {};
    ASSERT_TRUE(AudioTestGroup(Sound().groups[2], &group));
    EXPECT_FALSE(group.dataLoaded);
}

TEST_F(SoundTest, EventDebugNamesTakeThreeFormsAndTwoErrorTexts) {
    StartSound();
    CapturedLog log;
    const char* text = GetEventDebugName(96);
    EXPECT_STREQ(text, "[96] zintaro/common/sound007");
    // This compares addresses, not text: the name of event 96 is gone once 1100 is asked for, so a
    // caller that needs both has to copy the first.
    EXPECT_EQ(GetEventDebugName(1100), text) << "one buffer, overwritten by every call";
    EXPECT_STREQ(text, "[1100] C/C_note0");
    EXPECT_STREQ(GetEventDebugName(5000), "[5000] loose");
    EXPECT_STREQ(GetEventDebugName(-1), "<err fm id>");
    EXPECT_STREQ(GetEventDebugName(-100), "<err fm id>");
    EXPECT_TRUE(CapturedLog::Lines().empty()) << CapturedLog::Text();
    // Negative ids are answered without a log line; 4999 is looked up, and the layer's refusal is
    // logged with the cue number.
    EXPECT_STREQ(GetEventDebugName(4999), "<err fm ev>");
    EXPECT_EQ(CapturedLog::Count("FMOD error 7: The project has no event of that id. (cue 4999)"), 1)
        << CapturedLog::Text();
    EXPECT_EQ(AudioTestInstances().Num(), 0) << "naming an event binds no instance";
}

}  // namespace
