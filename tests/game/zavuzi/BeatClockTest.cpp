// The beat clock's ticks: when each kind fires, with which counts, and how
// stopping, pausing, restarting and tempo changes affect them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/zavuzi/clock/BeatClock.h"
#include "tests/game/zavuzi/BeatClockTestSupport.h"

namespace {
// Seconds per beat at the 160 BPM most tests here set: 60 / 160 = 0.375. This value, its half and
// quarter, and the 1.5 s bar are exact binary fractions, so expected times built from them can be
// compared with EXPECT_EQ without a margin.
constexpr double kSecondsPerBeat = 0.375;
constexpr double kSecondsPerBar = 1.5;

// A plain substring search. The text of a bar tick also holds "beat 0", "half 0" and "quarter 0",
// so it counts as a mention of all four sets.
bool Mentions(const std::string& text, const char* set) { return text.find(set) != std::string::npos; }

// Counts calls without regard to the set they come from, so a listener held in two sets is counted
// twice on a tick that tells both. The call made by Start counts too.
class CountingListener : public BeatListener {
public:
    void OnTick(uint32_t) override { ++calls; }
    int calls = 0;
};
}  // namespace

TEST(BeatClock, TicksOfTheFirstBarAt160Bpm) {
    BeatClock clock;
    clock.SetTempo(160.0f, 4.0f);
    BeatRecorder recorder(clock);
    // Fatal on failure, because every row below counts its updates from this start.
    ASSERT_EQ(recorder.Start(), "bar 0, beat 0, half 0, quarter 0");

    // At 60 updates a second a beat lasts 22.5 updates. The half at 11.25, less a tolerance of
    // half an update, is reached at update 11. The first quarter of a beat gets no tolerance: in
    // beat 1 it lies at 22.5 + 5.625 = 28.125 and so fires at update 29, not 28.
    struct Row {
        int update;  // counted from Start
        const char* told;
    } rows[] = {
        {6, "quarter 1"},   {11, "half 1, quarter 2"},  {17, "quarter 3"},  {22, "beat 1, half 2, quarter 4"},
        {29, "quarter 5"},  {34, "half 3, quarter 6"},  {39, "quarter 7"},  {45, "beat 2, half 4, quarter 8"},
        {51, "quarter 9"},  {56, "half 5, quarter 10"}, {62, "quarter 11"}, {67, "beat 3, half 6, quarter 12"},
        {74, "quarter 13"}, {79, "half 7, quarter 14"}, {84, "quarter 15"}, {90, "bar 1, beat 0, half 0, quarter 0"},
    };
    int previous = 0;
    // Totals since Start. The indices in the told text fall back to 0 at the bar, but the
    // reference times run on, so they need counts that don't wrap.
    int quarters = 0, halves = 0, beats = 0, bars = 0;
    for (const Row& row : rows) {
        int updates = 0;
        std::string told = recorder.UpdateUntilTick(kStep, updates);
        EXPECT_EQ(told, row.told) << "tick due at update " << row.update;
        // The running position is taken from the table and not from the measured count, so a tick
        // that comes one update late fails in its own row and again in the next.
        EXPECT_EQ(previous + updates, row.update) << row.told;
        // Bar and beat ticks zero the counters before telling, the others after.
        bool onBeat = Mentions(told, "beat");
        // Off the beat, the listener sees the updates since the previous quarter tick. Row 11
        // follows row 6, so it sees 5. Each row includes a quarter tick, which makes the count per
        // row the right one.
        uint32_t sawSince = onBeat ? 0u : static_cast<uint32_t>(updates);
        EXPECT_EQ(recorder.QuarterSawUpdatesSince(), sawSince) << row.told;
        EXPECT_EQ(clock.GetUpdatesSinceQuarterBeat(), 0u) << row.told;

        // Every tick moves its reference times by exactly one period.
        ++quarters;
        if (Mentions(told, "half")) ++halves;
        if (onBeat) ++beats;
        if (Mentions(told, "bar")) ++bars;
        // After the last row 16 quarters of 0.09375 s, 8 halves, 4 beats and 1 bar all give 1.5 s.
        EXPECT_EQ(clock.GetLastQuarterBeatTime(), quarters * kSecondsPerBeat / 4) << row.told;
        EXPECT_EQ(clock.GetLastHalfBeatTime(), halves * kSecondsPerBeat / 2) << row.told;
        EXPECT_EQ(clock.GetLastBeatTime(), beats * kSecondsPerBeat) << row.told;
        EXPECT_EQ(clock.GetLastBarTime(), bars * kSecondsPerBar) << row.told;
        previous = row.update;
    }
    // Beats 1, 2, 3 and the one that opens bar 1. The beat told by Start is not in the total.
    EXPECT_EQ(clock.GetTotalBeats(), 4u);
    EXPECT_EQ(clock.GetBarCount(), 1u);
    EXPECT_EQ(clock.GetUpdatesSinceBar(), 0u);
}

// Over a level's length in fixed steps every tick fires at the first update
// that reaches its ideal time (less the tolerance, except for the first
// quarter): errors of early ticks never add up.
TEST(BeatClock, NoDriftOverThreeMinutes) {
    constexpr int kUpdates = 10800;
    // A float literal widened to double, so it keeps its float rounding and lies just above 1/120
    // s, half of one update.
    constexpr double kTolerance = 0.008333334f;
    struct Tick {
        double due;
        std::string told;
    };
    // The expected ticks in order, beat by beat.
    std::vector<Tick> expected;
    auto quarter = [](int index) { return "quarter " + std::to_string(index); };
    // A half tick always falls on an even quarter: half 3 comes with quarter 6.
    auto half = [&](int index) { return "half " + std::to_string(index) + ", " + quarter(2 * index); };
    // 490 beats last 183.75 s, longer than the 180 s run, so the list can't run out before the
    // updates do.
    for (int beat = 0; beat < 490; ++beat) {
        double start = beat * kSecondsPerBeat;
        // Indices restart each bar while due times don't. Beat 5 starts at 1.875 s with inBar 1,
        // and gives quarter 5, half 3 with quarter 6, quarter 7, then beat 2.
        int inBar = beat % 4;
        expected.push_back({start + 0.25 * kSecondsPerBeat, quarter(4 * inBar + 1)});
        expected.push_back({start + 0.5 * kSecondsPerBeat - kTolerance, half(2 * inBar + 1)});
        expected.push_back({start + 0.75 * kSecondsPerBeat - kTolerance, quarter(4 * inBar + 3)});
        int next = beat + 1;
        std::string onNext = next % 4 == 0 ? "bar " + std::to_string(next / 4) + ", beat 0, half 0, quarter 0"
                                           : "beat " + std::to_string(next % 4) + ", " + half(2 * inBar + 2);
        expected.push_back({next * kSecondsPerBeat - kTolerance, onNext});
    }

    BeatClock clock;
    clock.SetTempo(160.0f, 4.0f);
    BeatRecorder recorder(clock);
    recorder.Start();
    double elapsed = 0.0;
    size_t next = 0;
    int mismatches = 0;
    // Stops after five mismatches, since one slipped tick would otherwise fail on nearly every
    // tick that follows.
    for (int update = 1; update <= kUpdates && mismatches < 5; ++update) {
        // Summed step by step in double rather than computed as update * kStep, because the
        // rounding of the sum must match the clock's exactly for the equality check after the
        // loop.
        elapsed += kStep;
        std::string want;
        // Takes at most one entry per update; the assertion after it then confirms that the
        // following entry is not due as well.
        if (next < expected.size() && elapsed >= expected[next].due) want = expected[next++].told;
        // Ticks lie more than a step apart, so one update never owes two.
        ASSERT_FALSE(next < expected.size() && elapsed >= expected[next].due) << "update " << update;
        std::string told = recorder.Update(kStep);
        if (told != want) ++mismatches;
        EXPECT_EQ(told, want) << "update " << update << ", clock time " << elapsed;
    }
    EXPECT_EQ(clock.GetElapsedTime(), elapsed);
    // 180 s hold 120 bars of 1.5 s, and 480 beats.
    EXPECT_EQ(clock.GetBarCount(), 120u);
    EXPECT_EQ(clock.GetTotalBeats(), 480u);
}

// Scripts of clock operations, each with what the sets are told.
TEST(BeatClock, LateUpdatesRestartsAndTempoChanges) {
    enum Op { kUpdate, kUntilTick, kStart, kStop, kSetTempo, kChangeTempo };
    struct Step {
        Op op;
        float value;       // dt for updates, the BPM for tempo changes
        const char* told;  // what the sets are told
        int updates;       // kUntilTick: the updates it takes (0: not checked)
    };
    // Each update tells at most one tick, so overdue ones come out over the next updates. In the
    // first script 0.303 s have passed once quarter 3 is told, and four more steps reach 0.3697 s,
    // past the beat's 0.3667 s. In the tempo change script the half moves to 0.25 s, less
    // tolerance update 15, which is 9 after update 6.
    struct Script {
        const char* label;
        std::vector<Step> steps;
    } scripts[] = {
        {"a late update fires the later sub-beat first",
         {{kUpdate, 0.3f, "quarter 1", 0},
          {kUpdate, 0.001f, "half 1, quarter 2", 0},
          {kUpdate, 0.001f, "quarter 3", 0},
          {kUpdate, 0.001f, "", 0},
          {kUntilTick, kStep, "beat 1, half 2, quarter 4", 4}}},
        {"a skipped beat leaves the quarter index behind until the bar",
         {{kUpdate, 0.8f, "beat 1, half 1, quarter 1", 0},
          {kUpdate, 0.001f, "beat 2, half 2, quarter 2", 0},
          {kUpdate, 0.001f, "", 0},
          {kUntilTick, kStep, "quarter 3", 0},
          {kUntilTick, kStep, "half 3, quarter 4", 0},
          {kUntilTick, kStep, "quarter 5", 0},
          {kUntilTick, kStep, "beat 3, half 4, quarter 6", 0},
          {kUntilTick, kStep, "quarter 7", 0},
          {kUntilTick, kStep, "half 5, quarter 8", 0},
          {kUntilTick, kStep, "quarter 9", 0},
          {kUntilTick, kStep, "bar 1, beat 0, half 0, quarter 0", 0},
          {kUntilTick, kStep, "quarter 1", 0},
          {kUntilTick, kStep, "half 1, quarter 2", 0}}},
        {"start while running does nothing",
         {{kUntilTick, kStep, "quarter 1", 6}, {kStart, 0.0f, "", 0}, {kUntilTick, kStep, "half 1, quarter 2", 5}}},
        {"stop mid-beat, then start: the first beat fires every sub-beat again",
         {{kUntilTick, kStep, "quarter 1", 6},
          {kUntilTick, kStep, "half 1, quarter 2", 5},
          {kStop, 0.0f, "", 0},
          {kUpdate, 1.0f, "", 0},
          {kStart, 0.0f, "bar 0, beat 0, half 0, quarter 0", 0},
          {kUntilTick, kStep, "quarter 1", 6},
          {kUntilTick, kStep, "half 1, quarter 2", 5},
          {kUntilTick, kStep, "quarter 3", 6},
          {kUntilTick, kStep, "beat 1, half 2, quarter 4", 5}}},
        {"a tempo change keeps running from the last beat",
         {{kUntilTick, kStep, "quarter 1", 6},
          {kChangeTempo, 120.0f, "", 0},
          // Half a second a beat now, counted from the beat at time 0.
          {kUntilTick, kStep, "half 1, quarter 2", 9},
          {kUntilTick, kStep, "quarter 3", 7},
          {kUntilTick, kStep, "beat 1, half 2, quarter 4", 8}}},
        {"setting the tempo stops the clock; start begins at zero",
         {{kUntilTick, kStep, "quarter 1", 6},
          {kSetTempo, 120.0f, "", 0},
          {kUpdate, 1.0f, "", 0},
          {kStart, 0.0f, "bar 0, beat 0, half 0, quarter 0", 0},
          {kUntilTick, kStep, "quarter 1", 8},
          {kUntilTick, kStep, "half 1, quarter 2", 7},
          {kUntilTick, kStep, "quarter 3", 7},
          {kUntilTick, kStep, "beat 1, half 2, quarter 4", 8}}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.label);
        BeatClock clock;
        clock.SetTempo(160.0f, 4.0f);
        BeatRecorder recorder(clock);
        // What this first start tells is not checked; the scripts begin with the clock already
        // running at time 0.
        recorder.Start();
        int index = 0;
        for (const Step& step : script.steps) {
            ++index;
            std::string told;
            int updates = 0;
            switch (step.op) {
                case kUpdate:
                    told = recorder.Update(step.value);
                    break;
                case kUntilTick:
                    told = recorder.UpdateUntilTick(step.value, updates);
                    break;
                case kStart:
                    told = recorder.Start();
                    break;
                // For stopping and for both tempo operations nothing is read from the recorder, so
                // told stays empty and the table holds "" there.
                case kStop:
                    clock.Stop();
                    break;
                case kSetTempo:
                    clock.SetTempo(step.value, 4.0f);
                    break;
                case kChangeTempo:
                    clock.ChangeTempo(step.value, 4.0f);
                    break;
            }
            EXPECT_EQ(told, step.told) << "step " << index;
            if (step.updates > 0) {
                EXPECT_EQ(updates, step.updates) << "step " << index;
            }
        }
    }
}

namespace {
// Every counter and time of the clock, to compare before and after.
std::string Snapshot(const BeatClock& clock) {
    std::string text;
    for (uint32_t value :
         {clock.GetBeatIndex(), clock.GetHalfBeatIndex(), clock.GetQuarterBeatIndex(), clock.GetTotalBeats(),
          clock.GetBarCount(), clock.GetUpdatesSinceBar(), clock.GetUpdatesSinceBeat(), clock.GetUpdatesSinceHalfBeat(),
          clock.GetUpdatesSinceQuarterBeat()})
        text += std::to_string(value) + " ";
    for (double value : {clock.GetElapsedTime(), clock.GetLastBarTime(), clock.GetLastBeatTime(),
                         clock.GetLastHalfBeatTime(), clock.GetLastQuarterBeatTime()})
        text += std::to_string(value) + " ";
    return text;
}
}  // namespace

TEST(BeatClock, StoppedAndPausedClocksStandStill) {
    enum Setup { kNeverStarted, kStopped, kPaused, kPausedBeforeStart };
    struct Case {
        const char* label;
        Setup setup;
        // A stopped clock hands the whole step back, a paused one returns 0.
        float returned;  // by Update(2.0)
    } cases[] = {
        {"never started", kNeverStarted, 2.0f},
        {"stopped after running", kStopped, 2.0f},
        {"paused while running", kPaused, 0.0f},
        {"paused before the start", kPausedBeforeStart, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BeatClock clock;
        clock.SetTempo(160.0f, 4.0f);
        BeatRecorder recorder(clock);
        if (c.setup == kPausedBeforeStart) clock.Pause();
        if (c.setup != kNeverStarted) {
            // Start tells the sets even while paused.
            EXPECT_EQ(recorder.Start(), "bar 0, beat 0, half 0, quarter 0");
            // 30 updates are half a second, past beat 1 and its first quarter, so the snapshot
            // holds counters and times that are not zero. The clock paused before its start skips
            // them.
            for (int i = 0; i < 30 && c.setup != kPausedBeforeStart; ++i) clock.Update(kStep);
        }
        if (c.setup == kStopped) clock.Stop();
        if (c.setup == kPaused) clock.Pause();

        std::string before = Snapshot(clock);
        // Two seconds are longer than a bar, so a clock that still ran would have to tick here.
        EXPECT_EQ(recorder.Update(2.0f), "");
        EXPECT_EQ(recorder.Returned(), c.returned);
        EXPECT_EQ(Snapshot(clock), before);
        if (c.setup == kPaused || c.setup == kPausedBeforeStart) {
            clock.Resume();
            // Elapsed time is now 2.5 s, or 2.0 s if paused before the start. Both lie past the
            // bar at 1.5 s, and the bar tick is told alone, without the beats passed on the way.
            EXPECT_EQ(recorder.Update(2.0f), "bar 1, beat 0, half 0, quarter 0") << "resumed";
            EXPECT_EQ(recorder.Returned(), 2.0f);
        }
    }
}

TEST(BeatClock, AListenerIsHeldOncePerSet) {
    BeatClock clock;
    clock.SetTempo(160.0f, 4.0f);
    CountingListener twice, beatAndQuarter, removed;
    clock.AddBeatListener(&twice);
    clock.AddBeatListener(&twice);
    clock.AddBeatListener(&beatAndQuarter);
    clock.AddQuarterBeatListener(&beatAndQuarter);
    clock.AddBeatListener(&removed);
    clock.RemoveBeatListener(&removed);
    // Removing a listener that is already gone must do no harm.
    clock.RemoveBeatListener(&removed);
    // Not in that set: nothing happens to the others.
    clock.RemoveHalfBeatListener(&twice);

    clock.Start();
    EXPECT_EQ(twice.calls, 1);
    // Start tells every set once, so membership in two sets gives two calls.
    EXPECT_EQ(beatAndQuarter.calls, 2);
    EXPECT_EQ(removed.calls, 0);
    // To the first beat: four quarter ticks, one of them the beat.
    for (int i = 0; i < 22; ++i) clock.Update(kStep);
    EXPECT_EQ(twice.calls, 2);
    // Two calls from Start, one from the beat set and four from the quarter set.
    EXPECT_EQ(beatAndQuarter.calls, 2 + 1 + 4);
    EXPECT_EQ(removed.calls, 0);
}
