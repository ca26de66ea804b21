/*
 * Puts one SoundEvent at a time through its states against the layer the fixture has started, and
 * compares the wrapper's answers with what the layer reports for the same handle. Time moves only
 * when a test moves it: Advance counts the wrapper's elapsed time, UpdateSoundSystem moves the
 * layer's position, and Poll brings what happened in the layer back into the wrapper. Queued
 * results, stale handles and direct layer calls supply the cases an event does not cause itself.
 * Where nothing may reach the layer, the call journal is switched on and must stay empty.
 */
#include <functional>

#include "game/sound/SoundEvent.h"
#include "tests/game/sound/SoundLayerFixture.h"

namespace {

using SoundEventTest = SoundLayerTest;

// Every operation that drives the event; none may reach the layer while the
// event cannot be driven.
void DriveEverything(SoundEvent& event) {
    event.Play();
    event.SetPaused(true);
    event.SetPaused(false);
    event.SetVolume(0.5f);
    event.SetPitch(1.0f);
    // 0.5 and 1.0 were set just above, yet both getters must answer 0: an event that cannot be
    // driven does not hand back what it was given.
    EXPECT_EQ(event.GetVolume(), 0.0f);
    EXPECT_EQ(event.GetPitch(), 0.0f);
    event.Seek(0.1f);
    event.SyncElapsed();
    event.Restart();
    event.Stop();
}

TEST_F(SoundEventTest, WithoutHandleOrWithANegativeIndexNothingReachesTheLayer) {
    CapturedLog log;
    AudioTestSetJournal(true);

    SoundEvent fresh(false);
    fresh.Poll();
    EXPECT_TRUE(fresh.HasInvalidHandle()) << "a poll without handle takes the invalid-handle case";
    EXPECT_FALSE(fresh.IsValid()) << "no event index";
    EXPECT_FALSE(fresh.IsPlaying());
    DriveEverything(fresh);

    SoundEvent negative(false);
    // The event keeps -1 as its index but asks the layer for nothing, so no log line appears; an
    // unknown index such as 99 is logged.
    negative.Bind(-1);
    EXPECT_EQ(negative.GetEventIndex(), -1);
    EXPECT_FALSE(negative.IsValid());
    EXPECT_FALSE(negative.CanDrive());
    DriveEverything(negative);
    negative.Poll();
    negative.Advance(kSoundStep);

    EXPECT_TRUE(Calls().empty()) << CallNames(Calls());
    EXPECT_TRUE(AudioTestInstances().IsEmpty());
    EXPECT_TRUE(CapturedLog::Lines().empty()) << CapturedLog::Text();
}

TEST_F(SoundEventTest, ABindWaitsPausedAtTheStartAndPlayUnpausesOrStartsAgain) {
    SoundEvent event(false);
    // A bind takes an instance at once and leaves it playing but paused, so the layer reports both
    // flags while the event counts as not started. The project's 500 ms come back as 0.5 s.
    event.Bind(kShort);
    ASSERT_TRUE(event.CanDrive());
    EXPECT_EQ(event.GetLength(), 0.5f);
    EXPECT_FALSE(event.IsStarted());
    EXPECT_TRUE(event.IsPaused());
    AudioInstanceView view = Instance(event.GetHandle());
    EXPECT_EQ(view.eventId, kShort);
    EXPECT_TRUE(view.playing);
    EXPECT_TRUE(view.paused);

    // Bound and paused it does not advance, and is not finished.
    for (int i = 0; i < 6; ++i) {
        event.Poll();
        event.Advance(kSoundStep);
        UpdateSoundSystem();
    }
    EXPECT_FALSE(event.IsFinished());
    EXPECT_EQ(event.GetElapsed(), 0.0f);
    EXPECT_EQ(Instance(event.GetHandle()).positionMs, 0);

    event.Play();
    EXPECT_TRUE(event.IsStarted());
    EXPECT_FALSE(Instance(event.GetHandle()).paused);
    // Six steps add up to 0.1 s, which is 100 ms in the layer and leaves 0.5 - 0.1 = 0.4 s for
    // SyncElapsed to return.
    for (int i = 0; i < 6; ++i) {
        event.Poll();
        event.Advance(kSoundStep);
        UpdateSoundSystem();
    }
    EXPECT_EQ(Instance(event.GetHandle()).positionMs, 100);
    EXPECT_NEAR(event.GetElapsed(), 0.1f, 1e-6f);
    EXPECT_NEAR(event.SyncElapsed(), 0.4f, 1e-6f) << "the time left after reading the layer's position";

    // The poll reads a pause made in the layer.
    ASSERT_EQ(AudioEventWritePaused(event.GetHandle(), true), kAudioOk);
    event.Poll();
    EXPECT_TRUE(event.IsPaused());
    event.Advance(kSoundStep);
    EXPECT_NEAR(event.GetElapsed(), 0.1f, 1e-6f) << "no time passes while paused";
    event.Play();
    EXPECT_FALSE(Instance(event.GetHandle()).paused);
    EXPECT_EQ(Instance(event.GetHandle()).positionMs, 100) << "an unpause goes on where it was";

    // After Stop the event is finished, not paused, so the next Play goes back to the beginning,
    // sets elapsed time to 0 and clears the finished flag.
    event.Stop();
    EXPECT_TRUE(event.IsFinished());
    EXPECT_FALSE(event.IsStarted());
    EXPECT_FALSE(Instance(event.GetHandle()).playing);
    event.Play();
    view = Instance(event.GetHandle());
    EXPECT_TRUE(view.playing);
    EXPECT_FALSE(view.paused);
    EXPECT_EQ(view.positionMs, 0) << "a play that is no unpause starts from the beginning";
    EXPECT_EQ(event.GetElapsed(), 0.0f);
    EXPECT_FALSE(event.IsFinished());
}

TEST_F(SoundEventTest, ARefusedBindLogsItsCueAndLeavesTheEventSilent) {
    struct Case {
        const char* name;
        int eventIndex;
        int injected;  // 0: the layer's own answer
        int code;
    };
    const Case cases[] = {
        {"an event the project lacks", kUnknown, 0, kAudioErrorNoEvent},
        {"a refused take", kShort, kAudioErrorOutOfMemory, kAudioErrorOutOfMemory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Queued before the Bind, whose take-event call receives it. The first case needs none:
        // the layer itself has no event 99.
        if (c.injected != 0) AudioTestQueueResult(AudioCall::kProjectTakeEvent, c.injected);
        CapturedLog log;
        SoundEvent event(false);
        event.Bind(c.eventIndex);
        const std::string line = ErrorLine(c.code) + " (cue " + std::to_string(c.eventIndex) + ")";
        EXPECT_EQ(CapturedLog::Count(line), 1) << CapturedLog::Text();
        EXPECT_EQ(event.GetEventIndex(), c.eventIndex);
        EXPECT_FALSE(event.CanDrive());
        EXPECT_FALSE(event.IsStarted());
        // Switched on only now because the bind itself calls the layer, and emptied after each
        // pass so the next case starts without entries.
        AudioTestSetJournal(true);
        DriveEverything(event);
        EXPECT_TRUE(Calls().empty()) << CallNames(Calls());
        AudioTestSetJournal(false);
        AudioTestClearJournal();
    }
    EXPECT_TRUE(AudioTestInstances().IsEmpty());
}

TEST_F(SoundEventTest, AStaleHandleMakesTheEventInertUntilBoundAgain) {
    SoundEvent event(false);
    event.Bind(kLong);
    event.Play();
    const AudioEventHandle stale = event.GetHandle();
    ASSERT_TRUE(AudioTestMakeStale(stale));

    CapturedLog log;
    event.Poll();
    EXPECT_TRUE(event.HasInvalidHandle());
    EXPECT_FALSE(event.CanDrive());
    EXPECT_FALSE(event.IsPlaying());
    EXPECT_GE(CapturedLog::Count(ErrorLine(kAudioErrorInvalidHandle)), 1) << CapturedLog::Text();

    AudioTestSetJournal(true);
    DriveEverything(event);
    EXPECT_TRUE(Calls().empty()) << CallNames(Calls());
    AudioTestSetJournal(false);

    // Reset followed by Bind is the way back from a stale handle: the event gets a different one
    // and can be driven again.
    event.Reset();
    event.Bind(kLong);
    EXPECT_TRUE(event.CanDrive());
    EXPECT_NE(event.GetHandle(), stale);
    event.Play();
    EXPECT_FALSE(Instance(event.GetHandle()).paused);
}

// Each row binds an event, brings it into a state and reads the finished flag after one Poll. The
// table runs for an effect and then for music, where every row must stay unfinished, even the one
// stopped in the layer and the one without length.
TEST_F(SoundEventTest, FinishedByTimeOrByTheLayerUnlessMusic) {
    struct Case {
        const char* name;
        int eventIndex;
        std::function<void(SoundEvent&)> run;  // after the bind
        bool finishedUnlessMusic;
    };
    const Case cases[] = {
        {"no length, at its first poll", kLoose, [](SoundEvent&) {}, true},
        {"bound and waiting", kShort, [](SoundEvent&) {}, false},
        {"playing with time left", kShort, [](SoundEvent& e) { e.Play(); }, false},
        {"started and stopped behind its back", kShort,
         [](SoundEvent& e) {
             e.Play();
             ASSERT_EQ(AudioEventStop(e.GetHandle()), kAudioOk);
         },
         true},
        {"a little more than a step left", kShort,
         [](SoundEvent& e) {
             e.Play();
             // 0.5 - 0.48 leaves 0.02 s, above the 0.018333334 s limit, so the event plays on; the
             // 0.482 of the next row leaves 0.018 s, below it, and counts as finished before the
             // length is used up.
             e.Advance(0.48f);
         },
         false},
        {"at most 0.018333334 s left", kShort,
         [](SoundEvent& e) {
             e.Play();
             e.Advance(0.482f);
         },
         true},
    };
    for (bool music : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (music ? ", music" : ""));
            SoundEvent event(music);
            event.Bind(c.eventIndex);
            c.run(event);
            event.Poll();
            EXPECT_EQ(event.IsFinished(), c.finishedUnlessMusic && !music);
        }
    }
}

// Elapsed time grows only while the event is started and not paused. A finished effect is wiped by
// the next Advance, so it has to be read or replayed before then.
TEST_F(SoundEventTest, AdvanceCountsPlayedTimeAndResetsAFinishedEffect) {
    for (bool music : {false, true}) {
        SCOPED_TRACE(music ? "music" : "effect");
        SoundEvent event(music);
        event.Bind(kShort);
        event.Advance(0.1f);
        EXPECT_EQ(event.GetElapsed(), 0.0f) << "not started";
        event.Play();
        event.Advance(0.1f);
        EXPECT_EQ(event.GetElapsed(), 0.1f);
        event.SetPaused(true);
        event.Advance(0.1f);
        EXPECT_EQ(event.GetElapsed(), 0.1f) << "paused";
        event.SetPaused(false);

        ASSERT_EQ(AudioEventStop(event.GetHandle()), kAudioOk);
        // No Advance may come between this Poll and the Play below: the effect is finished here,
        // and an Advance would reset it and leave nothing to play.
        event.Poll();
        ASSERT_EQ(event.IsFinished(), !music);
        if (music) event.Stop();  // a music event finishes only when stopped
        event.Play();             // started again, then ended by the layer
        ASSERT_EQ(AudioEventStop(event.GetHandle()), kAudioOk);
        event.Poll();
        event.Advance(0.1f);
        if (!music) {
            EXPECT_FALSE(event.IsFinished()) << "reset";
            EXPECT_FALSE(event.IsStarted());
            // Bound, kShort has a length of 0.5, so 0 shows a wiped event and not just a rewound
            // one. The category survives the reset.
            EXPECT_EQ(event.GetLength(), 0.0f);
            EXPECT_EQ(event.GetElapsed(), 0.0f);
            EXPECT_EQ(event.GetCategory(), 1);
        } else {
            EXPECT_TRUE(event.IsStarted()) << "a music event is never reset by Advance";
            EXPECT_EQ(event.GetCategory(), 2);
        }
    }
}

TEST_F(SoundEventTest, PauseIsIgnoredOnceFinished) {
    SoundEvent event(false);
    event.Bind(kShort);
    event.Play();
    event.Stop();
    // Stop calls the layer too, so the journal starts after it and covers the pause alone.
    AudioTestSetJournal(true);
    event.SetPaused(true);
    EXPECT_TRUE(Calls().empty()) << CallNames(Calls());
    EXPECT_FALSE(event.IsPaused());
    EXPECT_FALSE(Instance(event.GetHandle()).paused);
}

TEST_F(SoundEventTest, RestartStartsAgainFromTheBeginningAndKeepsTheFinishedFlag) {
    SoundEvent event(false);
    event.Bind(kShort);
    event.Play();
    for (int i = 0; i < 12; ++i) {
        event.Advance(kSoundStep);
        UpdateSoundSystem();
    }
    event.Restart();
    AudioInstanceView view = Instance(event.GetHandle());
    EXPECT_TRUE(view.playing);
    EXPECT_EQ(view.positionMs, 0);
    EXPECT_EQ(event.GetElapsed(), 0.0f);
    EXPECT_EQ(event.GetLength(), 0.5f);
    EXPECT_TRUE(event.IsStarted());
    EXPECT_FALSE(event.IsFinished());

    event.Stop();
    // Play clears the finished flag after a Stop, but Restart leaves it alone, so here the layer
    // plays while the event calls itself finished.
    event.Restart();
    EXPECT_TRUE(event.IsFinished()) << "the finished flag stays as it was";
    EXPECT_TRUE(Instance(event.GetHandle()).playing);
}

TEST_F(SoundEventTest, SeekMovesEveryVoiceAndAnEventWithoutVoicesStaysAsItWas) {
    SoundEvent event(false);
    event.Bind(kLoose);  // two voices
    event.Play();
    AudioTestSetJournal(true);
    // 0.2509 s is 250.9 ms: cut, it gives 250, where rounding would give 251. Elapsed takes the
    // cut value too, 0.25, so it agrees with the layer.
    event.Seek(0.2509f);
    int seeks = 0;
    for (const AudioJournalEntry& entry : AudioTestJournal())
        if (entry.call == AudioCall::kVoiceSeek) {
            ++seeks;
            EXPECT_EQ(entry.args[1], 250) << "whole milliseconds, cut";
            EXPECT_EQ(entry.result, kAudioOk);
        }
    EXPECT_EQ(seeks, 2);
    EXPECT_EQ(Instance(event.GetHandle()).positionMs, 250);
    EXPECT_EQ(event.GetElapsed(), 0.25f);
    AudioTestSetJournal(false);

    // No voice set, or one without voices: nothing moves, elapsed included.
    for (AudioCall refused : {AudioCall::kEventVoices, AudioCall::kVoiceSetCount}) {
        SCOPED_TRACE(GetAudioCallName(refused));
        CapturedLog log;
        // The refused call comes before any voice is moved, so position and elapsed must keep the
        // 250 ms of the earlier seek and not show 400.
        AudioTestQueueResult(refused, kAudioErrorBadArgument);
        event.Seek(0.4f);
        EXPECT_EQ(CapturedLog::Count(ErrorLine(kAudioErrorBadArgument)), 1) << CapturedLog::Text();
        EXPECT_EQ(Instance(event.GetHandle()).positionMs, 250);
        EXPECT_EQ(event.GetElapsed(), 0.25f);
    }
}

TEST_F(SoundEventTest, PitchIsInOctavesAndReachesTheLayerInOctaves) {
    SoundEvent event(false);
    event.Bind(kShort);
    // The layer takes octaves too: 0 plays at the recorded rate.
    const float rows[] = {0.0f, 1.0f, -1.0f, 0.5f};
    // Each value replaces the one before and does not add to it: 0.5 after -1.0 reads back as 0.5.
    // The event is bound but not played, so pitch and volume can be set before the start.
    for (float octaves : rows) {
        event.SetPitch(octaves);
        EXPECT_FLOAT_EQ(Instance(event.GetHandle()).pitch, octaves) << octaves;
        EXPECT_FLOAT_EQ(event.GetPitch(), octaves);
    }
    event.SetVolume(0.25f);
    EXPECT_EQ(Instance(event.GetHandle()).volume, 0.25f);
    EXPECT_EQ(event.GetVolume(), 0.25f);
}

}  // namespace
