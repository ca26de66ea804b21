// The developer overlay's plot: made only while "Debug - Enable" is set, fed
// by the probe trace and the rumble hook, its rings' head rule, and the quads
// of a frame as CollectQuads records them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/levels/DebugPlot.h"
#include "game/levels/ProbeTrace.h"
#include "game/tuning/TuningTable.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/clock/BeatClock.h"

namespace {

// Packs four bytes with the first argument in the top byte, so Word(213, 41, 139, 38) is
// 0xD5298B26. The tests read alpha back with a shift by 24.
constexpr uint32_t Word(uint32_t a, uint32_t b2, uint32_t b1, uint32_t b0) { return a << 24 | b2 << 16 | b1 << 8 | b0; }

// Sets the flag by its name in the tuning table, and the assertion fails if the table refuses it.
// ASSERT_TRUE returns from this helper only, so the calling test still runs on after a failure.
void SetDebugFlag(bool on) { ASSERT_TRUE(GetTuningTable().SetBool("Debug - Enable", on)); }

// The plot, the probe trace and the flag outlive a single test, so the fixture clears the first
// two on both sides of each test and puts the flag back as it found it.
class DebugPlotTest : public testing::Test {
protected:
    void SetUp() override {
        m_saved = Tuning::DebugEnable;
        DestroyDebugPlot();
        DestroyProbeTrace();
    }
    void TearDown() override {
        DestroyDebugPlot();
        DestroyProbeTrace();
        Tuning::DebugEnable = m_saved;
    }

    // A plot made through the flag, which is cleared again.
    static DebugPlot* MakePlot() {
        // The plot is created by GetDebugPlot while the flag is set, so the flag must come first.
        // Clearing it afterwards does not destroy the plot: that happens in UpdateDebugPlotStep or
        // DestroyDebugPlot, so the returned pointer holds as long as a test calls neither.
        SetDebugFlag(true);
        DebugPlot* plot = GetDebugPlot();
        SetDebugFlag(false);
        return plot;
    }

    bool m_saved = false;
};

// Keeps the order of the quads, so one comparison checks both the colours and their sequence.
std::vector<uint32_t> Colors(const DynArray<DebugQuad>& quads) {
    std::vector<uint32_t> colors;
    for (const DebugQuad& quad : quads) colors.push_back(quad.color);
    return colors;
}

}  // namespace

TEST_F(DebugPlotTest, MadeOnlyWhileTheFlagIsSetAndFedByTheGame) {
    EXPECT_FALSE(Tuning::DebugEnable) << "off unless asked for";
    EXPECT_EQ(GetDebugPlot(), nullptr);
    SetDebugFlag(true);
    DebugPlot* plot = GetDebugPlot();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(GetDebugPlot(), plot) << "one plot";

    // The probes' trace hands its points on.
    GetProbeTrace()->AddProbePoint(1.0f, 2.0f);
    GetProbeTrace()->AddTrajectoryPoint(3.0f, 4.0f);
    plot->AddPlayerPoint(5.0f, 6.0f);
    plot->AddCameraPoint(7.0f, 8.0f);
    // Indexed by ring number: player, camera, probe, trajectory. Each source gets its own
    // coordinates, so a point that landed in the wrong ring would show.
    const float want[kDebugRingCount][2] = {{5, 6}, {7, 8}, {1, 2}, {3, 4}};
    for (int ring = 0; ring < kDebugRingCount; ++ring) {
        const PointRing& r = plot->GetRing(ring);
        ASSERT_EQ(r.count, 1) << "ring " << ring;
        EXPECT_EQ(r.points[r.head].x, want[ring][0]) << "ring " << ring;
        EXPECT_EQ(r.points[r.head].y, want[ring][1]) << "ring " << ring;
    }
    plot->StartFlash();
    // The flash is held in seconds, 22 frames at 60 per second.
    EXPECT_FLOAT_EQ(plot->GetFlashRemaining(), 22.0f / 60.0f);

    // The in-game step keeps it while the flag is set and ends it after.
    UpdateDebugPlotStep();
    EXPECT_EQ(GetDebugPlot(), plot);
    // Clearing the flag alone leaves the plot alive; the step after it is what ends it. With the
    // flag off, GetDebugPlot then returns null instead of making another.
    SetDebugFlag(false);
    UpdateDebugPlotStep();
    EXPECT_EQ(GetDebugPlot(), nullptr);
    GetProbeTrace()->AddProbePoint(1.0f, 2.0f);  // nobody listens now

    // A new plot starts empty.
    plot = MakePlot();
    for (int ring = 0; ring < kDebugRingCount; ++ring) {
        EXPECT_EQ(plot->GetRing(ring).count, 0);
        // An empty ring has its head on the last slot, so advancing before the write puts the
        // first point in slot 0.
        EXPECT_EQ(plot->GetRing(ring).head, 127);
    }
}

TEST_F(DebugPlotTest, RingsKeepTheLast128PointsNewestAtTheHead) {
    DebugPlot* plot = MakePlot();
    PointRing& ring = plot->probePath;
    // Two points more than the ring holds: points 128 and 129 wrap into slots 0 and 1, which
    // leaves the head at 1 and point 2 as the oldest.
    for (int i = 0; i < 130; ++i) {
        plot->AddProbePoint(static_cast<float>(i), 0.0f);
        if (i < 128) {
            ASSERT_EQ(ring.head, ring.count - 1) << "while filling, point " << i;
        }
        ASSERT_EQ(ring.points[ring.head].x, static_cast<float>(i));
    }
    EXPECT_EQ(ring.count, 128);
    EXPECT_EQ(ring.head, 1);
    EXPECT_EQ(ring.points[0].x, 128) << "the oldest slot went first";
    EXPECT_EQ(ring.points[2].x, 2) << "the oldest kept";
    EXPECT_EQ(ring.points.Capacity(), ring.points.Num()) << "full: nothing grows";
}

TEST_F(DebugPlotTest, QuadsRunNewestToOldestWithBlendedColours) {
    DebugPlot* plot = MakePlot();
    for (int i = 0; i < 3; ++i) {
        plot->AddProbePoint(static_cast<float>(i), 10.0f);
        plot->AddTrajectoryPoint(static_cast<float>(i), 20.0f);
        plot->AddPlayerPoint(static_cast<float>(i), 30.0f);
        plot->AddCameraPoint(static_cast<float>(i), 40.0f);
    }
    DynArray<DebugQuad> quads;
    DebugPlotFrame frame;
    plot->CollectQuads(frame, quads);
    // Three probe and three trajectory points; the player's and the camera's are stored but not
    // drawn yet.
    ASSERT_EQ(quads.Num(), 6) << "the paths only with the path display";
    // i = 0 even at t = 0, 1 odd at t = 1/3, 2 even at t = 2/3, each byte rounded.
    EXPECT_EQ(Colors(quads),
              (std::vector<uint32_t>{Word(255, 121, 53, 54), Word(213, 41, 139, 38), Word(170, 100, 46, 43),
                                     Word(255, 167, 108, 220), Word(213, 143, 139, 38), Word(170, 108, 75, 138)}));
    const float xs[3] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(quads[i].x, xs[i]);
        EXPECT_EQ(quads[i].y, 10.0f);
        EXPECT_EQ(quads[i + 3].y, 20.0f);
    }
    EXPECT_EQ(quads[0].z, -0.001f);
    EXPECT_EQ(quads[0].halfW, 0.035f);
    EXPECT_EQ(quads[0].halfH, 0.035f);
    EXPECT_EQ(quads[0].sx * quads[0].sy * quads[0].sz, 1.0f);

    frame.showPaths = true;
    // The same array is passed again and ends with 12 quads, not 18, because CollectQuads replaces
    // what it held.
    plot->CollectQuads(frame, quads);
    ASSERT_EQ(quads.Num(), 12);
    EXPECT_EQ(quads[0].y, 30.0f) << "the player's path first";
    EXPECT_EQ(quads[3].y, 40.0f) << "then the camera's";
    EXPECT_EQ(quads[3].color, Word(255, 167, 108, 220)) << "the camera's colours are the trajectory's";
    EXPECT_EQ(quads[6].y, 10.0f);

    // A full ring: 128 quads from opaque down towards half alpha.
    for (int i = 0; i < 200; ++i) plot->AddProbePoint(static_cast<float>(i), 0.0f);
    frame.showPaths = false;
    plot->CollectQuads(frame, quads);
    ASSERT_EQ(quads.Num(), 128 + 3);
    EXPECT_EQ(quads[0].x, 199.0f);
    EXPECT_EQ(quads[0].color >> 24, 255u);
    EXPECT_EQ(quads[127].x, 72.0f);
    // Alpha falls from 255 towards 128: 255 - 127 * 127 / 128 is about 128.99, which rounds to
    // 129.
    EXPECT_EQ(quads[127].color >> 24, 129u) << "t = 127/128 of the way to 128";
}

TEST_F(DebugPlotTest, BeatMarkerFollowsTheFlashAndTheBeat) {
    DebugPlot* plot = MakePlot();
    BeatClock clock;
    clock.SetTempo(120.0f, 4.0f);  // 0.5 s a beat
    DebugPlotFrame frame;
    frame.clock = &clock;
    frame.hasRunner = true;
    frame.runnerX = 4.0f;
    frame.runnerY = 2.0f;
    DynArray<DebugQuad> quads;

    // No flash: no marker.
    clock.Start();
    plot->CollectQuads(frame, quads);
    // A running clock and a runner are not enough without a flash.
    EXPECT_EQ(quads.Num(), 0);

    // A flash marks 22 frames.
    plot->StartFlash();
    // Each CollectQuads call uses up one frame of the flash, and with no paths or points in the
    // plot the marker is the only quad, so the sum counts the frames it was drawn.
    int marked = 0;
    for (int f = 0; f < 40; ++f) {
        plot->CollectQuads(frame, quads);
        marked += quads.Num();
    }
    EXPECT_EQ(marked, 22);
    EXPECT_EQ(plot->GetFlashRemaining(), 0.0f);

    // Scaled by the phase of the beat, coloured by the beat within the bar.
    struct Case {
        int updates;  // of 0.1 s since the start
        // The part of the beat still to come: 0.1 s is a fifth of a 0.5 s beat and gives 0.8,
        // while 0.4 s gives 0.2.
        float phase;
        uint32_t color;
    };
    // Four beats make a bar, so 1.6 s is 3.2 beats and takes the fourth colour, and 2.1 s is 4.2
    // beats and is back at the first.
    const Case cases[] = {
        {1, 0.8f, Word(255, 255, 255, 255)},                                        // beat 0 at 0.1 s
        {4, 0.2f, Word(255, 255, 255, 255)},  {6, 0.8f, Word(255, 196, 196, 196)},  // beat 1 at 0.6 s
        {11, 0.8f, Word(255, 64, 64, 64)},    {16, 0.8f, Word(255, 0, 0, 0)},
        {21, 0.8f, Word(255, 255, 255, 255)},  // the next bar
    };
    for (const Case& c : cases) {
        clock.SetTempo(120.0f, 4.0f);
        // Restarted for every case, so that the updates count from beat 0 and not from where the
        // last case stopped.
        clock.Start();
        for (int i = 0; i < c.updates; ++i) clock.Update(0.1f);
        plot->StartFlash();
        plot->CollectQuads(frame, quads);
        ASSERT_EQ(quads.Num(), 1) << c.updates;
        const DebugQuad& marker = quads[0];
        EXPECT_NEAR(marker.sx, c.phase, 1e-4f) << c.updates;
        EXPECT_EQ(marker.sx, marker.sy);
        // Only x and y shrink with the beat; the z scale stays fixed.
        EXPECT_EQ(marker.sz, 2.5f);
        EXPECT_EQ(marker.color, c.color) << c.updates;
        EXPECT_EQ(marker.x, 4.0f);
        // One unit above the runner's y of 2.
        EXPECT_EQ(marker.y, 3.0f);
        EXPECT_EQ(marker.z, 0.0f);
        EXPECT_EQ(marker.halfW, 0.5f);
    }

    // A stopped clock draws none; the flash still runs down.
    clock.Stop();
    plot->StartFlash();
    plot->CollectQuads(frame, quads);
    EXPECT_EQ(quads.Num(), 0);
    // Collecting still takes its frame off the flash even though nothing was drawn.
    EXPECT_LT(plot->GetFlashRemaining(), 22.0f / 60.0f);
}

TEST_F(DebugPlotTest, NoteTexts) {
    DebugPlot* plot = MakePlot();
    // The second and third texts are filled first, so that setting the first has something to
    // empty.
    plot->SetSecondNoteText("second", true);
    plot->SetThirdNoteText("third", true);
    EXPECT_STREQ(plot->GetThirdNoteText(), "third");
    EXPECT_TRUE(plot->GetThirdNoteFlag());
    plot->SetNoteText("first", false);
    EXPECT_STREQ(plot->GetNoteText(), "first");
    EXPECT_STREQ(plot->GetSecondNoteText(), "") << "the first empties the others";
    EXPECT_STREQ(plot->GetThirdNoteText(), "");
    // A null text is accepted and reads back as an empty string.
    plot->SetThirdNoteText(nullptr, false);
    EXPECT_STREQ(plot->GetThirdNoteText(), "");
    const std::string longText(100, 'x');
    plot->SetChordText(longText.c_str());
    // Text that is too long is cut, not refused: of 100 characters the first 63 remain.
    EXPECT_EQ(std::string(plot->GetChordText()), std::string(63, 'x'));
}
