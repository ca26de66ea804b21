// The note player on small in-memory tables with a scripted random source:
// the chord over the quarter beats of a bar, the chord of the beat before
// just after a tick, harmony, runs and melodic spacing, the announce and
// alternating notes, and the debug texts.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "game/levels/DebugPlot.h"
#include "game/levels/GameRandom.h"
#include "game/levels/play/Worlds.h"
#include "game/sound/NotePlayer.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundSystem.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/CharacterAnimResource.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/game/sound/SoundTestView.h"
#include "tests/support/CapturedLog.h"

namespace {

std::deque<int32_t> g_draws;
int g_drawCount = 0;

int32_t ScriptedDraw() {
    ++g_drawCount;
    if (g_draws.empty()) {
        ADD_FAILURE() << "a draw more than the test scripted";
        return 0;
    }
    const int32_t draw = g_draws.front();
    g_draws.pop_front();
    return draw;
}

struct NoteDef {
    int32_t id;
    int32_t event;
    std::vector<int32_t> successors;
};

MusicChord Chord(int32_t id, const std::vector<NoteDef>& notes) {
    MusicChord chord;
    chord.id = id;
    for (const NoteDef& def : notes) {
        MusicNote note;
        note.id = def.id;
        note.eventIndex = def.event;
        for (size_t k = 0; k < def.successors.size(); ++k) note.successors[k] = def.successors[k];
        note.successorCount = static_cast<uint32_t>(def.successors.size());
        chord.notes.Append(note);
    }
    return chord;
}

// Three notes, each followed by either of the others; the events tell the chord.
MusicChord Triad(int32_t id, int32_t eventBase) {
    return Chord(id,
                 {{10, eventBase + 100, {20, 30}}, {20, eventBase + 200, {10, 30}}, {30, eventBase + 300, {10, 20}}});
}

class NotePlayerTest : public testing::Test {
protected:
    void SetUp() override {
        m_savedDebug = Tuning::DebugEnable;
        m_savedChording = Tuning::SoundAllowChording;
        Tuning::DebugEnable = false;
        Tuning::SoundAllowChording = true;
        g_draws.clear();
        g_drawCount = 0;
        SetGameRandomSource(&ScriptedDraw);
        // A clock well past its last beat tick, stopped: picks take the chord as it is.
        CreateGameBeatClock();
        Clock().SetTempo(160.0f, 4.0f);
        Clock().Start();
        for (int i = 0; i < 8; ++i) Clock().Update(kSoundStep);
        Clock().Stop();
        ASSERT_GT(Clock().GetUpdatesSinceBeat(), 3u);
        CreateWorlds();
        CreatePlayerModesWithoutEffects();

        const std::vector<int32_t> sequences[kMusicSectionCount] = {{},     {0, 0, 3, 4}, {0, 0, 0, 0, 0, 0, 0, 0},
                                                                    {0, 0}, {7},          {0, 1, 2, 3, 4, 5, 0, 0}};
        for (int level = 0; level < kMusicSectionCount; ++level) {
            m_sections[level].sectionIndex = static_cast<uint32_t>(level);
            m_sections[level].sequenceLength = static_cast<uint32_t>(sequences[level].size());
            for (size_t i = 0; i < sequences[level].size(); ++i) m_sections[level].sequence[i] = sequences[level][i];
        }
        // Hyper: C and A minor (no Bb); Extra: a root without successors on Bb2.
        m_tables[1].chords.Append(Triad(0, 0));
        m_tables[1].chords.Append(Triad(3, 3));
        m_tables[5].chords.Append(Chord(5, {{1, 501, {}}, {2, 502, {1}}}));
        m_notes.Load(m_sections, m_tables);
        m_notes.Reset();
    }
    void TearDown() override {
        m_notes.Clear();
        DestroyDebugPlot();
        DestroyPlayerModes();
        SetCurrentWorldIndex(-1);
        DestroyWorlds();
        // Made with the worlds; without the resource manager nothing else takes it out.
        CharacterAnimResource::UnregisterType();
        SetGameRandomSource(nullptr);
        Tuning::DebugEnable = m_savedDebug;
        Tuning::SoundAllowChording = m_savedChording;
    }

    static BeatClock& Clock() { return *GetGameBeatClock(); }
    // Steps that move neither beat nor bar.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) m_notes.OnStep(1);
    }
    // From a reset, the steps of `beats` beats: the chord is then entry `beats` of the sequence.
    void PlayBeats(int beats) {
        for (int s = 0; s < 4 * beats; ++s) m_notes.OnStep(static_cast<uint32_t>(s % 16));
    }
    static void Script(std::initializer_list<int32_t> draws) { g_draws.insert(g_draws.end(), draws); }
    static void SetMode(uint32_t level) { GetPlayerMode(0)->level = level; }
    int Pick(int kind = 0, float y = 0.0f) { return m_notes.PickNote(kind, y, 0); }
    // A melodic note: after two quiet steps, the draw that is discarded, then the index.
    int FirstNote(int index) {
        Steps(2);
        Script({99, index});
        return Pick();
    }

    MusicSection m_sections[kMusicSectionCount];
    MusicChordTable m_tables[kMusicSectionCount];
    NotePlayer m_notes;
    bool m_savedDebug = false;
    bool m_savedChording = true;
};

TEST_F(NotePlayerTest, TheChordFollowsTheMusicLevelsSequenceAQuarterBeatAheadAndLateAfterASkippedTick) {
    // After each step: the chord, the previous chord, the beat index.
    struct Row {
        uint32_t step;
        int32_t chord;
        int32_t previous;
        int32_t beat;
    };
    // Every step of a bar, but those skipped; the rows checked after their step.
    auto play = [this](const std::vector<Row>& rows, uint32_t skipped, const char* what) {
        size_t row = 0;
        for (uint32_t step = 0; step < 16; ++step) {
            if (step == skipped) continue;
            m_notes.OnStep(step);
            if (row < rows.size() && rows[row].step == step) {
                EXPECT_EQ(m_notes.GetChord(), rows[row].chord) << what << ", step " << step;
                EXPECT_EQ(m_notes.GetPreviousChord(), rows[row].previous) << what << ", step " << step;
                EXPECT_EQ(m_notes.GetBeatIndex(), rows[row].beat) << what << ", step " << step;
                ++row;
            }
        }
    };
    play({{0, -1, -1, 0},
          {2, -1, -1, 0},
          {3, 0, -1, 1},
          {4, 0, -1, 1},
          {7, 3, 0, 2},
          {8, 3, 0, 2},
          {11, 4, 3, 3},
          {12, 4, 3, 3},
          {15, 0, 4, 0}},
         16, "whole bar");
    EXPECT_EQ(m_notes.GetBarIndex(), 1) << "entry 4 mod 4 of the next bar";

    // A bar whose index 3 never arrives: the beat moves only at 7, and by one.
    m_notes.Reset();
    play({{2, -1, -1, 0}, {4, -1, -1, 0}, {7, 0, -1, 1}, {11, 3, 0, 2}, {14, 3, 0, 2}, {15, 0, 3, 0}}, 3, "skipped 3");
    // Back in step from the next bar on.
    for (uint32_t s = 0; s < 8; ++s) m_notes.OnStep(s);
    EXPECT_EQ(m_notes.GetChord(), 3);

    // A music level without sequence (or outside 0..5) sounds chord 0.
    m_notes.Reset();
    m_notes.SetMusicLevel(0);
    m_notes.OnStep(3);
    EXPECT_EQ(m_notes.GetChord(), 0);
    m_notes.SetMusicLevel(9);
    m_notes.OnStep(7);
    EXPECT_EQ(m_notes.GetChord(), 0);
}

TEST_F(NotePlayerTest, WithinThreeUpdatesOfABeatTickAPickTakesTheChordOfTheBeatBefore) {
    // The game clock drives the steps; beat 2 of every bar turns C into A minor.
    Clock().Start();
    const struct {
        uint32_t updatesSinceBeat;
        int32_t event;
    } cases[] = {{0, 100}, {3, 100}, {4, 103}, {1, 100}, {5, 103}};
    for (const auto& c : cases) {
        const uint32_t bars = Clock().GetBarCount();
        int updates = 0;
        while (!(Clock().GetBarCount() > bars && Clock().GetBeatIndex() == 2 &&
                 Clock().GetUpdatesSinceBeat() == c.updatesSinceBeat) &&
               updates++ < 400)
            Clock().Update(kSoundStep);
        ASSERT_EQ(m_notes.GetChord(), 3);
        ASSERT_EQ(m_notes.GetPreviousChord(), 0);
        // A note of each chord answers: only the chord is asked.
        Script({0, 0});
        const int event = Pick();
        EXPECT_TRUE(event == c.event || event == c.event + 100 || event == c.event + 200)
            << c.updatesSinceBeat << " updates after the tick: " << event;
    }
    Clock().Stop();
}

TEST_F(NotePlayerTest, ASecondPickInANotesStepIsItsHarmonyAndAThirdIsNone) {
    PlayBeats(1);  // C at Hyper
    EXPECT_EQ(FirstNote(0), 100) << "the root";
    EXPECT_EQ(g_drawCount, 2) << "one draw discarded, one for the note";

    Script({1});
    EXPECT_EQ(Pick(), 300) << "the root's second successor";
    EXPECT_EQ(Pick(), -1) << "one harmony a step";
    EXPECT_EQ(Pick(1, 5.0f), -1) << "whatever the kind";

    // From another note: one of the notes that follow both the root and it.
    const struct {
        int index;
        int32_t harmony;
    } others[] = {{1, 300}, {2, 200}};
    for (const auto& other : others) {
        Steps(25);  // the melody forgotten, the note is drawn afresh
        Script({99, other.index, 0});
        const int note = Pick();
        EXPECT_EQ(note, 100 * (other.index + 1));
        EXPECT_EQ(Pick(), other.harmony) << "after " << note;
    }

    // Chording off: nothing in the note's own step, a harmony in the next.
    Tuning::SoundAllowChording = false;
    Steps(25);
    EXPECT_EQ(FirstNote(0), 100);
    EXPECT_EQ(Pick(), -1);
    m_notes.OnStep(1);
    Script({0});
    EXPECT_EQ(Pick(), 200) << "one step on the harmony path again";
    EXPECT_EQ(m_notes.GetLastNote(), 10) << "a harmony leaves the melody where it was";
}

TEST_F(NotePlayerTest, ARootWithoutSuccessorsHarmonisesWithItself) {
    SetMode(5);
    m_notes.SetMusicLevel(5);
    PlayBeats(5);  // Bb2 at Extra
    ASSERT_EQ(m_notes.GetChord(), 5);
    EXPECT_EQ(FirstNote(0), 501);
    const int draws = g_drawCount;
    EXPECT_EQ(Pick(), 501) << "no candidate: the root plays";
    EXPECT_EQ(g_drawCount, draws) << "nothing to draw from";
}

TEST_F(NotePlayerTest, RunNotesMoveWithTheObjectsHeightAndWrapAroundTheChord) {
    PlayBeats(1);
    Steps(25);
    Script({99, 2});
    EXPECT_EQ(Pick(1, 1.0f), 300) << "a new run at a random note";

    // Four steps on each time: up by more than 0.1 one note up, down one
    // down, within 0.1 one up on an even draw and down on an odd one.
    const struct {
        float y;
        std::initializer_list<int32_t> draws;
        int32_t event;
    } moves[] = {{1.5f, {99}, 100},    {1.0f, {99}, 300}, {1.05f, {99, 4}, 100},
                 {1.1f, {99, 7}, 300}, {0.9f, {99}, 200}, {3.0f, {99}, 300}};
    for (const auto& move : moves) {
        Steps(4);
        Script(move.draws);
        EXPECT_EQ(Pick(1, move.y), move.event) << "to " << move.y;
        EXPECT_TRUE(g_draws.empty());
    }
    // Within two steps of the last note the height does not count.
    Steps(2);
    Script({99, 1});
    EXPECT_EQ(Pick(1, 10.0f), 200);
}

TEST_F(NotePlayerTest, MelodicPicksNeedTwoQuietStepsWithoutAMelodyAndForgetItAfter24) {
    m_notes.TakeChordOfLevel(1);  // C, no step since the reset
    for (int i = 0; i < 3; ++i) {
        m_notes.OnStep(1);
        Script({99});
        EXPECT_EQ(Pick(), -1) << "one step after the last try: " << i;
    }
    EXPECT_EQ(g_drawCount, 3) << "each try draws the number it discards";
    EXPECT_EQ(FirstNote(1), 200);
    // With a melody, two steps on: a neighbour of the last note.
    Steps(2);
    Script({99, 3});
    EXPECT_EQ(Pick(), 100);
    // 25 steps without a note forget it: the next note is drawn afresh.
    Steps(25);
    EXPECT_EQ(m_notes.GetLastNote(), -1);
    Script({99, 5});
    EXPECT_EQ(Pick(), 300);
}

TEST_F(NotePlayerTest, PicksOutsideTheTablesGiveNoneAndNotesMissingForAChordAreLogged) {
    // No chord yet.
    EXPECT_EQ(Pick(), -1);
    EXPECT_EQ(m_notes.PickModeNote(0), -1);
    EXPECT_EQ(m_notes.PickAlternatingNote(0), -1);

    // Bb at Hyper has no notes.
    PlayBeats(3);
    ASSERT_EQ(m_notes.GetChord(), 4);
    {
        CapturedLog log;
        Steps(2);
        EXPECT_EQ(Pick(), -1);
        EXPECT_EQ(CapturedLog::Count("<Hyper, Bb> doesn't have any notes"), 1) << CapturedLog::Text();
    }
    // A chord id 7 in the sequence, a mode level above 5.
    m_notes.Reset();
    m_notes.TakeChordOfLevel(4);
    ASSERT_EQ(m_notes.GetChord(), 7);
    EXPECT_EQ(m_notes.PickModeNote(0), -1);
    EXPECT_EQ(m_notes.PickAlternatingNote(0), -1);
    EXPECT_EQ(Pick(), -1);
    m_notes.TakeChordOfLevel(1);
    SetMode(6);
    EXPECT_EQ(m_notes.PickModeNote(0), -1);
    EXPECT_EQ(m_notes.PickAlternatingNote(0), -1);
    EXPECT_EQ(Pick(), -1);
    EXPECT_EQ(m_notes.PickModeNote(4), -1) << "no such player";
    EXPECT_EQ(g_drawCount, 0);
}

TEST_F(NotePlayerTest, TheModeNoteIsTheLevelsSoundOnTheChord) {
    m_notes.SetMusicLevel(5);
    const struct {
        int beats;  // into Extra's sequence {0, 1, 2, 3, 4, 5, 0, 0}
        uint32_t level;
        SoundId sound;
    } cases[] = {{2, 2, 97}, {2, 0, 0}, {6, 1, 86}, {1, 5, 95}, {3, 3, 73}, {4, 4, 79}, {5, 2, 82}};
    for (const auto& c : cases) {
        m_notes.Reset();
        PlayBeats(c.beats);
        SetMode(c.level);
        EXPECT_EQ(m_notes.PickModeNote(0), SoundIdToEvent(c.sound)) << "chord " << m_notes.GetChord();
    }
}

TEST_F(NotePlayerTest, TheAlternatingNoteTurnsNineTimesInTenAndLevelZeroHasNone) {
    PlayBeats(1);  // C
    Script({1, 1, 10, 1, 20, 3});
    const SoundId expected[] = {128, 127, 127, 128, 128, 127};
    for (SoundId sound : expected) EXPECT_EQ(m_notes.PickAlternatingNote(0), SoundIdToEvent(sound));
    SetMode(0);
    EXPECT_EQ(m_notes.PickAlternatingNote(0), -1) << "Nether has no pair";
    // On a boss level the music level picks the pair.
    SetCurrentWorldIndex(1);
    SetCurrentLevelIndex(19);
    m_notes.SetMusicLevel(5);
    m_notes.Reset();
    PlayBeats(1);  // F at Extra
    Script({1});
    EXPECT_EQ(m_notes.PickAlternatingNote(0), SoundIdToEvent(156)) << "the level copied last: no sound manager";
}

TEST_F(NotePlayerTest, InWorldTwoOnOddLevelsChordZeroPlaysTheSecondNoteOnSetBeats) {
    SetCurrentWorldIndex(2);
    SetCurrentLevelIndex(3);
    SetMode(2);
    m_notes.SetMusicLevel(2);  // eight beats of C: two bars
    // Beats played from a reset: bar beats / 4 (p = bar mod 2), beat beats mod 4.
    const struct {
        int beats;
        bool second;
    } cases[] = {{1, true}, {2, false}, {3, false}, {4, false}, {5, false}, {6, true}, {7, true}, {8, true}};
    for (const auto& c : cases) {
        m_notes.Reset();
        PlayBeats(c.beats);
        ASSERT_EQ(m_notes.GetChord(), 0);
        g_draws.clear();
        Script({1});
        const int event = m_notes.PickAlternatingNote(0);
        const bool alternated = g_draws.empty();
        if (c.second) {
            EXPECT_EQ(event, SoundIdToEvent(130)) << c.beats << " beats";
            EXPECT_FALSE(alternated) << "the flag is not touched: " << c.beats;
        } else {
            EXPECT_TRUE(alternated) << c.beats << " beats";
        }
    }
    // An even level, and a sequence shorter than a bar, alternate as anywhere.
    g_draws.clear();
    SetCurrentLevelIndex(4);
    m_notes.Reset();
    PlayBeats(1);
    Script({1});
    m_notes.PickAlternatingNote(0);
    EXPECT_TRUE(g_draws.empty());
    SetCurrentLevelIndex(3);
    SetMode(3);
    m_notes.SetMusicLevel(3);
    m_notes.Reset();
    PlayBeats(1);
    Script({1});
    const int event = m_notes.PickAlternatingNote(0);
    EXPECT_TRUE(g_draws.empty());
    EXPECT_TRUE(event == SoundIdToEvent(131) || event == SoundIdToEvent(132));
}

TEST_F(NotePlayerTest, DebugTextsOnlyWhileDebugIsEnabled) {
    PlayBeats(1);
    FirstNote(0);
    Script({1});
    m_notes.PickAlternatingNote(0);
    EXPECT_EQ(GetDebugPlot(), nullptr) << "nothing makes the plot while debug is off";

    Tuning::DebugEnable = true;
    m_notes.OnStep(1);
    DebugPlot* plot = GetDebugPlot();
    ASSERT_NE(plot, nullptr);
    EXPECT_STREQ(plot->GetChordText(), "C");
    Steps(1);
    Script({99, 1});
    const int note = Pick(1, 0.0f);
    EXPECT_STREQ(plot->GetNoteText(), GetEventDebugName(note));
    EXPECT_TRUE(plot->GetNoteFlag()) << "a run note";
    Script({0});
    const int harmony = Pick();
    EXPECT_STREQ(plot->GetSecondNoteText(), GetEventDebugName(harmony));
    EXPECT_FALSE(plot->GetSecondNoteFlag());
    Script({1});
    const int alternating = m_notes.PickAlternatingNote(0);
    EXPECT_STREQ(plot->GetEventText(), GetEventDebugName(alternating));
    // Stale texts go after eight steps without their picks.
    Steps(8);
    EXPECT_STRNE(plot->GetNoteText(), "");
    EXPECT_STRNE(plot->GetEventText(), "");
    Steps(1);
    EXPECT_STREQ(plot->GetNoteText(), "");
    EXPECT_STREQ(plot->GetSecondNoteText(), "");
    EXPECT_STREQ(plot->GetEventText(), "");

    Tuning::DebugEnable = false;
    m_notes.Reset();
    m_notes.OnStep(1);
    EXPECT_STREQ(plot->GetChordText(), "C") << "not written while off";
}

}  // namespace
