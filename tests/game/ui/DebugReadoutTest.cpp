// The developer overlay's read-out over a made-up record, its progress bar
// and cue status, the metronome strip over a running beat clock, and the
// frame timing's lines through the debug print.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/levels/CurrentWorld.h"
#include "game/tuning/TuningTable.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/DebugReadout.h"
#include "game/ui/FrameTicks.h"
#include "game/ui/FrameTiming.h"
#include "game/zavuzi/DebugPrint.h"
#include "game/zavuzi/clock/BeatClock.h"

namespace {

// Packs four byte values into one word, a in the top eight bits and b0 in the lowest, so Word(255,
// 64, 64, 96) is 0xFF404060. Nothing is masked: an argument above 255 would spill into the byte
// above it.
constexpr uint32_t Word(uint32_t a, uint32_t b2, uint32_t b1, uint32_t b0) { return a << 24 | b2 << 16 | b1 << 8 | b0; }
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// One recorded line of text. The comparison is exact, floats included, which suits the
// whole-number places and sizes expected in these tests.
struct Line {
    float x, y, size;
    uint32_t color;
    std::string text;
    bool operator==(const Line& o) const {
        return x == o.x && y == o.y && size == o.size && color == o.color && text == o.text;
    }
};

// Lets gtest print a Line readably when a comparison fails. The stream goes back to decimal after
// the colour, since more numbers may follow on it.
std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "(" << l.x << ", " << l.y << ", " << l.size << ", " << std::hex << l.color << std::dec << ") \""
              << l.text << "\"";
}

// Keeps each line WriteDebugReadout sends, in the order sent, so an index into lines is a position
// in the drawing order.
class RecordingOut : public DebugTextOut {
public:
    void Text(float x, float y, float size, uint32_t color, const char* text) override {
        // The text is copied into the Line's string, so it outlives whatever buffer the caller
        // formatted it in.
        lines.push_back(Line{x, y, size, color, text});
    }
    std::vector<Line> lines;
};

// Makes a cue that gets shown, since hasEvent is set; the flags not set here keep the record's
// defaults. Elapsed over length is the fraction behind the bar, the status and the colour.
DebugCueRecord Cue(const char* name, float volume, float elapsed, float length) {
    DebugCueRecord cue;
    cue.hasEvent = true;
    cue.name = name;
    cue.volume = volume;
    cue.elapsed = elapsed;
    cue.length = length;
    return cue;
}

// Radians in one degree: the record holds these angles in radians while the read-out prints
// degrees.
constexpr float kDegree = 0.017453292f;

}  // namespace

TEST(DebugReadout, EachLineAtItsPlace) {
    DebugReadoutRecord r;
    // 5.3 of 10 is 0.53, and a full bar has 32 characters: 0.53 * 32 = 16.96, so sixteen whole
    // characters and a ":" for the remainder.
    r.stems[1] = Cue("stem one", 0.5f, 5.3f, 10.0f);
    r.stems[4] = Cue("stem four", 1.0f, 1.0f, 64.0f);
    // A name without an event gives no line. The next stem moves up to the second row, at 444, but
    // keeps its own index, [4].
    r.stems[2].name = "no event";
    r.loops[0] = Cue("", 0.25f, 3.0f, 4.0f);
    r.loops[0].started = true;
    r.loops[0].playing = true;
    r.loops[0].ready = true;
    // 5 of 4 is 1.25, an overrun, and its colour wins although this loop is not playing. Not
    // playing also means no braces in its status.
    r.loops[1] = Cue("", 0.0f, 5.0f, 4.0f);
    r.loops[1].started = true;
    r.loops[1].finished = true;
    r.loops[1].paused = true;
    r.loops[1].drivable = false;
    r.currentLoop = 0;

    r.hasPlayer = true;
    r.moveState = 6;  // no name
    r.actState = 3;
    r.modelState = -1;
    const float position[3] = {1.234f, -2.0f, 3.5f};
    std::memcpy(r.position, position, sizeof position);
    r.velocity[0] = 4.0f;
    r.velocity[1] = 5.0f;
    r.acceleration[1] = -9.8f;
    r.accelCoeff = 1.5f;

    r.hasCamera = true;
    r.cameraPosition[0] = 10.0f;
    r.cameraPosition[1] = 11.0f;
    r.cameraPosition[2] = 12.0f;
    r.cameraState = 17;

    r.hasLens = true;
    r.lensKind = 1;
    r.basePosition[0] = 1.0f;
    r.basePosition[1] = 2.0f;
    r.basePosition[2] = 3.0f;
    r.baseAngle = 1.5f;
    r.baseAxis[1] = 1.0f;
    r.truck[0] = 0.5f;
    r.truck[1] = -0.5f;
    r.dolly = 12.0f;
    r.pan = 90.0f * kDegree;
    r.roll = -45.0f * kDegree;
    r.theta = 30.0f * kDegree;
    r.phi = 10.0f * kDegree;
    // 55 degrees in radians. The angles of the base and final rotations, by contrast, are printed
    // as they stand.
    r.zoom = 0.9599311f;
    r.mass = 2.0f;
    r.damping = 0.25f;
    r.finalPosition[0] = 4.0f;
    r.finalPosition[1] = 5.0f;
    r.finalPosition[2] = 6.0f;
    r.finalAngle = 0.5f;
    r.finalAxis[0] = 1.0f;

    RecordingOut out;
    WriteDebugReadout(r, out);
    const std::vector<Line> want = {
        {600, 400, 16, kWhite, "[1] <0.50> stem one\n |===|===|===|===:"},
        {600, 444, 16, kWhite, "[4] <1.00> stem four\n ."},
        {1050, 500, 16, kWhite, "[0] <0.25> DBEUG!! =>*|>{***-}R"},
        {1050, 522, 16, Word(255, 0, 0, 255), "[1] <0.00> DBEUG!! #*||"},
        {45, 15, 16, kWhite, "Mg Move State: "},
        {45, 35, 16, kWhite, "Mg Act State: Blocking"},
        {45, 55, 16, kWhite, "Mg Model State: none"},
        {45, 75, 16, kWhite, "MG Pos: (1.23, -2.00, 3.50)"},
        {45, 95, 16, kWhite, "MG Vel: (4.00, 5.00)"},
        {45, 115, 16, kWhite, "MG Acc: (0.00, -9.80)"},
        {45, 135, 16, kWhite, "MG Acc Coeff: 1.50"},
        {285, 15, 16, kWhite, "Camera Pos: (10.00, 11.00, 12.00)"},
        {285, 35, 16, kWhite, "Cam State: Debug"},
        {800, 33, 16, kWhite, "Orbit Camera"},
        {800, 55, 16, kWhite, "Base Pos (1.00, 2.00, 3.00)"},
        {800, 77, 16, kWhite, "Base Rot 1.50, (0.00, 1.00, 0.00)"},
        {800, 99, 16, kWhite, "Truck (0.50, -0.50)"},
        {800, 121, 16, kWhite, "Dolly 12.00"},
        {800, 143, 16, kWhite, "Pan: 90.00; Tilt: 0.00; Roll: -45.00"},
        {800, 165, 16, kWhite, "Theta: 30.00; Phi: 10.00"},
        {800, 187, 16, kWhite, "Zoom: 55.00"},
        {800, 209, 16, kWhite, "Mass: 2.00; Damp: 0.25"},
        {800, 231, 16, kWhite, "Final Pos (4.00, 5.00, 6.00)"},
        {800, 253, 16, kWhite, "Final Rot 0.50, (1.00, 0.00, 0.00)"},
    };
    EXPECT_EQ(out.lines, want);

    // Names outside their tables print nothing after the colon; the lens
    // kinds and the record's missing parts.
    r.moveState = 40;
    // One past the last named act state. Model state 29 and camera state 18 likewise follow a
    // named 28 and 17.
    r.actState = 5;
    r.modelState = 29;
    r.cameraState = 18;
    r.lensKind = 3;
    r.hasPlayer = true;
    out.lines.clear();
    WriteDebugReadout(r, out);
    // The four cue lines still come first, so the player's lines start at index 4, the camera's at
    // 11 and the lens's at 13.
    EXPECT_EQ(out.lines[4].text, "Mg Move State: ");
    EXPECT_EQ(out.lines[5].text, "Mg Act State: ");
    EXPECT_EQ(out.lines[6].text, "Mg Model State: ");
    EXPECT_EQ(out.lines[12].text, "Cam State: ");
    EXPECT_EQ(out.lines[13].text, "Invalid Camera");
    r.hasPlayer = r.hasCamera = r.hasLens = false;
    for (DebugCueRecord& stem : r.stems) stem.hasEvent = false;
    for (DebugCueRecord& loop : r.loops) loop.hasEvent = false;
    out.lines.clear();
    WriteDebugReadout(r, out);
    EXPECT_TRUE(out.lines.empty());
}

TEST(DebugReadout, StateNames) {
    struct Case {
        const char* (*lookup)(int);
        int id;
        const char* name;
    };
    // Both ends of each table and the ids just outside them. Model ids 9 and 10 lie inside the
    // table's range yet have no name, and -1 is "none" for models but empty for act states.
    const Case cases[] = {
        {GetActStateDebugName, 0, "Idle"},     {GetActStateDebugName, 4, "SlideKicking"},
        {GetActStateDebugName, -1, ""},        {GetActStateDebugName, 5, ""},
        {GetModelStateDebugName, -1, "none"},  {GetModelStateDebugName, 0, "StartPose"},
        {GetModelStateDebugName, 9, ""},       {GetModelStateDebugName, 10, ""},
        {GetModelStateDebugName, 11, "Block"}, {GetModelStateDebugName, 28, "CannonOut"},
        {GetModelStateDebugName, 29, ""},      {GetModelStateDebugName, -2, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.lookup(c.id), c.name) << c.id;
}

TEST(DebugReadout, ProgressBarAndCueStatus) {
    struct BarCase {
        float fraction;
        std::string bar;
    };
    // One character stands for 1/32. A remainder of a quarter character (1/128) prints nothing,
    // 0.32 of one (0.01) prints ".", 0.64 (0.02) prints "-" and 0.8 (0.025) prints ":".
    const BarCase bars[] = {
        {0.0f, ""},
        {-0.5f, ""},
        {NAN, ""},
        {1.0f / 128.0f, ""},
        {0.01f, "."},
        {0.02f, "-"},
        {0.025f, ":"},
        {1.0f / 32.0f, "|"},
        {0.25f, "|===|==="},
        {0.26f, "|===|===."},
        {1.0f, "|===|===|===|===|===|===|===|==="},
    };
    char text[300];
    for (const BarCase& c : bars) {
        FormatProgressBar(c.fraction, text, sizeof text);
        EXPECT_EQ(text, c.bar) << c.fraction;
    }
    // 100 * 32 would be 3200 characters. The buffer holds 300, so the cut at 256 is the
    // formatter's own limit.
    FormatProgressBar(100.0f, text, sizeof text);
    EXPECT_EQ(std::strlen(text), 256u) << "a long overrun is cut";
    // A size of 10 leaves nine characters and the terminator.
    FormatProgressBar(1.0f, text, 10);
    EXPECT_STREQ(text, "|===|===|") << "the buffer bounds the bar";

    struct StatusCase {
        bool current, finished, started, playing, ready, paused;
        float fraction;
        std::string status;
    };
    // The marks in the braces count whole quarters, rounded down: 0.99 * 4 = 3.96 shows three. A
    // cue that is not playing shows no braces, whatever its fraction.
    const StatusCase statuses[] = {
        {false, false, false, false, false, false, 0.0f, ""},
        {true, false, true, true, false, false, 0.1f, "=>*|>{----}"},
        {false, false, true, true, false, false, 0.25f, "*|>{*---}"},
        {false, false, true, true, false, false, 0.5f, "*|>{**--}"},
        {false, false, true, true, false, false, 0.99f, "*|>{***-}"},
        {false, false, true, true, true, false, 1.0f, "*|>{****}R"},
        {false, true, true, false, true, true, 0.5f, "#*R||"},
    };
    for (const StatusCase& c : statuses) {
        // Scaling by 8, a power of two, loses no precision, so 0.25, 0.5 and 1.0 land exactly on
        // the step where a mark is gained.
        DebugCueRecord cue = Cue("", 1.0f, c.fraction * 8.0f, 8.0f);
        cue.finished = c.finished;
        cue.started = c.started;
        cue.playing = c.playing;
        cue.ready = c.ready;
        cue.paused = c.paused;
        FormatCueStatus(cue, c.current, text, sizeof text);
        EXPECT_EQ(text, c.status);
    }

    // The loop line's colour: idle, playing, dead, overrun, in that order of weight.
    struct ColorCase {
        bool playing, drivable;
        float fraction;
        uint32_t color;
    };
    // The overrun colour needs more than a little lateness: 1.11 has it, while 1.1 still shows the
    // idle colour.
    const ColorCase colors[] = {
        {false, true, 0.5f, Word(255, 64, 64, 96)}, {true, true, 0.5f, kWhite},
        {true, false, 0.5f, Word(255, 0, 0, 0)},    {true, false, 1.11f, Word(255, 0, 0, 255)},
        {false, true, 1.1f, Word(255, 64, 64, 96)},
    };
    for (const ColorCase& c : colors) {
        // A fresh record has no player, camera or lens to show, so the one loop is the only line.
        DebugReadoutRecord r;
        r.loops[1] = Cue("", 1.0f, c.fraction * 10.0f, 10.0f);
        r.loops[1].playing = c.playing;
        r.loops[1].drivable = c.drivable;
        RecordingOut out;
        WriteDebugReadout(r, out);
        ASSERT_EQ(out.lines.size(), 1u);
        EXPECT_EQ(out.lines[0].color, c.color) << c.playing << c.drivable << " " << c.fraction;
        EXPECT_EQ(out.lines[0].y, 500.0f) << "the first loop shown";
    }
}

TEST(MetronomeStrip, OneCharacterPerTickRestartingAtEachBar) {
    struct Case {
        float beatsPerBar;
        std::string bar;  // the strip just before the second bar line
    };
    // Four characters to the beat: 4 beats give 16 and 3 beats give 12.
    const Case cases[] = {
        {4.0f, "|.-.=.-.|.-.=.-."},
        {3.0f, "|.-.=.-.|.-."},
        // 32 ticks to the bar: the strip keeps its first 19.
        {8.0f, "|.-.=.-.|.-.=.-.|.-"},
    };
    for (const Case& c : cases) {
        BeatClock clock;
        clock.SetTempo(120.0f, c.beatsPerBar);
        clock.Start();
        MetronomeStrip strip;
        const double barSeconds = clock.GetSecondsPerBar();
        int frame = 0;
        std::string before;
        // The frame limit inside makes a clock that never reaches the bar fail the test instead of
        // hanging it.
        while (clock.GetBarCount() < 1) {  // the bar line after the first
            // Read before the clock moves, so when the loop ends this holds the strip of the last
            // frame before the bar line.
            before = strip.GetText();
            clock.Update(1.0f / 60.0f);
            strip.Update(clock);
            ASSERT_LT(std::strlen(strip.GetText()), static_cast<size_t>(MetronomeStrip::kSize));
            ASSERT_LT(++frame, 1000);
        }
        EXPECT_EQ(before, c.bar) << c.beatsPerBar << " beats";
        EXPECT_STREQ(strip.GetText(), "|") << "a new bar starts the strip again";
        // The bar line is noticed on the first frame at or past it, so the clock may be up to one
        // frame late.
        EXPECT_NEAR(clock.GetElapsedTime(), barSeconds, 1.0 / 60.0);
    }
}

namespace {

// The fake time in microseconds. It is not set back between tests, as just the differences count.
int64_t g_now = 0;
int64_t FakeClock() { return g_now; }

std::vector<Line> g_printed;
// This sink is given no size or colour, so both are recorded as 0.
void RecordPrint(float x, float y, const char* text) { g_printed.push_back(Line{x, y, 0, 0, text}); }

class FrameTimingTest : public testing::Test {
protected:
    void SetUp() override {
        // The flag is global and the test changes it, so TearDown puts this value back.
        m_saved = Tuning::DebugEnable;
        SetFrameTickSource(FakeClock);
        SetDebugPrintSink(RecordPrint);
        ResetFrameTiming();
        OpenWorldRegistry();
        SetCurrentWorldIndex(2);
        SetCurrentLevelIndex(4);
        g_printed.clear();
    }
    void TearDown() override {
        SetCurrentWorldIndex(-1);
        CloseWorldRegistry();
        SetDebugPrintSink(nullptr);
        SetFrameTickSource(nullptr);
        Tuning::DebugEnable = m_saved;
    }

    // One drawn frame of ticks microseconds; the lines it printed.
    static std::vector<std::string> Frame(int64_t ticks, bool inGame) {
        g_printed.clear();
        BeginFrameTiming();
        // Time moves only between the begin and end calls, so ticks is the whole measured frame.
        g_now += ticks;
        EndFrameTiming(inGame);
        std::vector<std::string> texts;
        for (const Line& line : g_printed) texts.push_back(line.text);
        return texts;
    }

    bool m_saved = false;
};

}  // namespace

TEST_F(FrameTimingTest, TwoLinesOnlyWithTheFlagOnTheInGameScreen) {
    EXPECT_TRUE(Frame(16667, true).empty()) << "flag off";
    ASSERT_TRUE(GetTuningTable().SetBool("Debug - Enable", true));
    EXPECT_TRUE(Frame(16667, false).empty()) << "another screen";

    g_printed.clear();
    BeginFrameTiming();
    g_now += 16667;
    EndFrameTiming(true);
    ASSERT_EQ(g_printed.size(), 2u);
    // World index 2 and level index 4 count from zero; the line shows them counted from one.
    EXPECT_EQ(g_printed[0], (Line{45, 545, 0, 0, "Challenge 3-5"}));
    // 1000000 / 16667 is about 60, and one such rate divided by ten gives 6.00. The two silent
    // frames above therefore added no rate.
    EXPECT_EQ(g_printed[1], (Line{45, 565, 0, 0, "6.00 fps"})) << "one rate of 10 so far";

    // The mean of the last 10 rates.
    for (int i = 0; i < 9; ++i) Frame(16667, true);
    EXPECT_EQ(Frame(16667, true)[1], "60.00 fps");
    for (int i = 0; i < 5; ++i) Frame(33333, true);
    // Six rates of 30 and four of 60 are left: (180 + 240) / 10 = 42.
    EXPECT_EQ(Frame(33333, true)[1], "42.00 fps");

    // A frame within one tick adds no rate.
    EXPECT_EQ(Frame(0, true)[1], "42.00 fps");
    // A seventh 30 pushes out another 60: (210 + 180) / 10 = 39, which also shows that the empty
    // frame took no place among the ten.
    EXPECT_EQ(Frame(33333, true)[1], "39.00 fps");
}
