// Recording files: what the writer puts in comes out of the reader, damaged
// files are refused with their reason, and the program plays one: its
// settings, its quit on its step, and a test clock on which the run repeats step for step.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "authoring/RecordingWriter.h"
#include "game/app/RecordingFile.h"
#include "game/tuning/TuningTable.h"
#include "tests/support/BytePatch.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RecordedRun.h"
#include "tests/support/TextSearch.h"

namespace {
// Checks recordings on two levels: the writer against the reader in memory, and whole program runs
// fed a recording. The format tests build bytes with RecordingWriter, damage some of them, and
// hand them to Parse, which must fill the Recording or leave it empty with a reason. The play
// tests pass such bytes to RunRecording and judge the run by its exit code and log, so they need a
// display and are skipped without one.
bool Parse(const std::string& bytes, Recording* out, const char** reason) {
    return ParseRecording(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, reason);
}

// One setting "Debug - SkipMenu" (bytes 12..33), then two events.
std::string SmallFile() {
    RecordingWriter writer;
    writer.SetBool("Debug - SkipMenu", true);
    writer.KeyDown(10, ' ');
    writer.Quit(20);
    return writer.Build();
}
// Where the first event starts, 34: a 12-byte header, one byte each for the setting's type and key
// length, the 16 characters of the key and a 4-byte value. The second event follows 12 bytes
// later, at 46.
constexpr size_t kFirstEvent = 12 + 2 + 16 + 4;
}  // namespace

TEST(RecordingFile, ReadsWhatTheWriterWrote) {
    RecordingWriter writer;
    writer.SetBool("Debug - SkipMenu", true);
    writer.SetInt("Debug - Number", -5);
    writer.SetFloat("Camera - Far", 2.5f);
    writer.SetBool("Debug - SkipMenu", false);  // the same key keeps its place
    // Added out of step order; one step's events keep theirs.
    writer.Quit(900);
    // A tap is two events, a key down at step 100 and the key up 3 steps later at 103. Its key
    // down was added before that of the space, so it stays ahead of it at step 100.
    writer.Tap(100, 'A', 3);
    writer.KeyDown(100, ' ');
    writer.Capture(50, 7);

    Recording recording;
    const char* reason = nullptr;
    ASSERT_TRUE(Parse(writer.Build(), &recording, &reason)) << reason;
    ASSERT_EQ(recording.settings.Num(), 3);
    EXPECT_STREQ(recording.settings[0].key, "Debug - SkipMenu");
    EXPECT_EQ(recording.settings[0].type, kTuningBool);
    EXPECT_EQ(recording.settings[0].value, 0u);
    EXPECT_EQ(recording.settings[1].type, kTuningInt);
    // Values are kept as raw 32 bits whatever the type, so -5 comes back as 0xFFFFFFFB until it is
    // cast to a signed number.
    EXPECT_EQ(static_cast<int32_t>(recording.settings[1].value), -5);
    float far;
    // The float's bits are copied, not converted: a cast would turn the stored bit pattern into a
    // large whole number instead of 2.5.
    std::memcpy(&far, &recording.settings[2].value, sizeof far);
    EXPECT_EQ(recording.settings[2].type, kTuningFloat);
    EXPECT_EQ(far, 2.5f);

    struct Expected {
        uint32_t step;
        uint16_t kind;
        uint32_t value;
    } expected[] = {{50, kRecordingCapture, 7},
                    {100, kRecordingKeyDown, 'A'},
                    {100, kRecordingKeyDown, ' '},
                    {103, kRecordingKeyUp, 'A'},
                    {900, kRecordingQuit, 0}};
    ASSERT_EQ(recording.events.Num(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(recording.events[i].step, expected[i].step) << i;
        EXPECT_EQ(recording.events[i].kind, expected[i].kind) << i;
        EXPECT_EQ(recording.events[i].value, expected[i].value) << i;
    }

    // Nothing at all to play is a file too.
    ASSERT_TRUE(Parse(RecordingWriter().Build(), &recording, &reason));
    // The same object still held three settings and five events, so a successful parse has to drop
    // old contents too.
    EXPECT_EQ(recording.settings.Num(), 0);
    EXPECT_EQ(recording.events.Num(), 0);
}

TEST(RecordingFile, RefusesDamagedFilesWithTheirReason) {
    const std::string good = SmallFile();
    // The patches below rest on fixed offsets, and this check stops the test if the layout moves:
    // 34 bytes before the events and two events of 12 bytes make 58.
    ASSERT_EQ(good.size(), kFirstEvent + 24);
    // Counts are damaged in two ways: 3 events would need 36 bytes where 24 are left, while
    // 0xFFFFFFFF has a reason of its own for its sheer size.
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a recording"},
        {"short header", good.substr(0, 11), "not a recording"},
        {"magic", PatchU8(good, 0, 'X'), "not a recording"},
        {"version", PatchU8(good, 4, 2), "unknown version"},
        {"header padding", PatchU16(good, 6, 1), "bad header padding"},
        {"setting count past the bytes", PatchU8(good.substr(0, kFirstEvent), 5, 2), "setting past the end"},
        {"setting type", PatchU8(good, 12, 3), "unknown setting type"},
        {"key length 0", PatchU8(good, 13, 0), "bad key length"},
        {"key length 64", PatchU8(good, 13, 64), "bad key length"},
        {"key past the bytes", good.substr(0, 20), "setting past the end"},
        {"zero in a key", PatchU8(good, 20, 0), "key holds a zero"},
        {"bool 2", PatchU32(good, 30, 2), "bool setting not 0 or 1"},
        {"event count past the bytes", PatchU32(good, 8, 3), "events past the end"},
        {"huge event count", PatchU32(good, 8, 0xFFFFFFFFu), "too many events"},
        {"a byte after the events", good + '\0', "bytes after the last event"},
        {"fewer events than bytes", PatchU32(good, 8, 1), "bytes after the last event"},
        {"event kind 0", PatchU16(good, kFirstEvent + 4, 0), "unknown event kind"},
        {"event kind 5", PatchU16(good, kFirstEvent + 4, 5), "unknown event kind"},
        {"event padding", PatchU16(good, kFirstEvent + 6, 1), "bad event padding"},
        {"quit value 1", PatchU32(good, kFirstEvent + 20, 1), "quit value not 0"},
        {"step before the one ahead", PatchU32(good, kFirstEvent + 12, 9), "events out of step order"},
    };
    for (const Case& c : cases) {
        Recording recording;
        // An event left from before shows whether a refused file empties the output: without it
        // the sum of 0 below would hold even if Parse never touched the object.
        recording.events.Append(RecordingEvent{1, kRecordingQuit, 0});
        const char* reason = nullptr;
        EXPECT_FALSE(Parse(c.bytes, &recording, &reason)) << c.what;
        EXPECT_STREQ(reason, c.reason) << c.what;
        EXPECT_EQ(recording.settings.Num() + recording.events.Num(), 0) << c.what;
    }
}

TEST(RecordingPlay, SkipsTheMenusQuitsOnItsStepAndRepeats) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    RecordingWriter writer;
    writer.SetBool("Debug - SkipMenu", true);
    writer.Quit(120);
    const std::string file = writer.Build();
    RecordedRun first = RunRecording(file);
    EXPECT_TRUE(first.result.exited);
    EXPECT_EQ(first.result.exitCode, 0) << first.result.err << first.log;
    EXPECT_NE(first.log.find("recording: quit at step 120\n"), std::string::npos) << first.log;
    EXPECT_EQ(CountOf(first.log, "recording: playing "), 1u) << first.log;
    // The in-game screen is the first screen, and the only one.
    long start = ScreenStartStep(first.log, 7);
    EXPECT_GE(start, 0) << first.log;
    EXPECT_LT(start, 120) << first.log;
    EXPECT_EQ(first.log.find("screen 0 started"), std::string::npos) << first.log;

    RecordedRun second = RunRecording(file);
    EXPECT_EQ(second.result.exitCode, 0);
    // Steps are compared, not seconds, so the two runs may take different real time and still have
    // to agree.
    EXPECT_EQ(ScreenStartStep(second.log, 7), start) << second.log;
}

TEST(RecordingPlay, ADamagedOrUnknownRecordingIsFatal) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    // This file and the next are well formed; they fail only when their settings are matched with
    // the program's own, one by name and one by type.
    RecordingWriter unknown;
    unknown.SetBool("Debug - NoSuchThing", true);
    RecordingWriter wrongType;
    wrongType.SetInt("Debug - SkipMenu", 1);
    struct Case {
        std::string bytes;
        const char* message;
    } cases[] = {
        {PatchU8(SmallFile(), 4, 9), "input.zrec: unknown version"},
        {unknown.Build(), "input.zrec: no setting \"Debug - NoSuchThing\""},
        {wrongType.Build(), "input.zrec: setting \"Debug - SkipMenu\" of another type"},
    };
    for (const Case& c : cases) {
        RecordedRun run = RunRecording(c.bytes, 60);
        EXPECT_TRUE(run.result.exited);
        EXPECT_EQ(run.result.exitCode, 255);
        EXPECT_NE(run.log.find("Recording: "), std::string::npos) << run.log;
        EXPECT_NE(run.log.find(c.message), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("starting game\n"), std::string::npos) << run.log;
    }
}
