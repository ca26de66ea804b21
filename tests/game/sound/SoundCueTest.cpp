/*
 * Drives sound cues and the volume ramp under them step by step and compares the cue's own state
 * with what the audio layer's instance reports. An operation such as SetVolume changes the cue;
 * its Update eases the ramp, hands the result to the instance and decides whether the cue is done;
 * UpdateSoundSystem then moves the layer on. A volume read from the instance before that Update is
 * therefore the old one. The fixed step is 1/60 s, so 30 steps make half a second.
 */
#include <functional>

#include "game/sound/SoundCue.h"
#include "game/sound/SoundRamp.h"
#include "tests/game/sound/SoundLayerFixture.h"

namespace {

using SoundCueTest = SoundLayerTest;

// One fixed step as the game takes it: the cue, then the layer.
void Step(SoundCue& cue, int steps) {
    // The cue goes first so that a volume it hands over is in place when the layer takes the same
    // step.
    for (int i = 0; i < steps; ++i) {
        cue.Update(kSoundStep);
        UpdateSoundSystem();
    }
}

TEST(SoundRampTest, EasesInAndOutAlongACosineAndSetsAtOnceWithoutTime) {
    SoundRamp ramp = SoundRamp::At(0.0f);
    ramp.Set(1.0f, 1.0f);
    EXPECT_EQ(ramp.current, 0.0f) << "the value moves only with the next ease";
    EXPECT_EQ(ramp.from, 0.0f);
    // With from 0, to 1 and duration 1 the value is (1 - cos(pi t)) / 2: at 0.25 that is (1 -
    // 0.7071) / 2 = 0.1464. The fifth step passes the end and has to stay at 1, where the cosine
    // would turn back.
    const struct {
        float dt;
        float current;
    } steps[] = {{0.25f, 0.14644662f}, {0.25f, 0.5f}, {0.25f, 0.8535534f}, {0.25f, 1.0f}, {0.25f, 1.0f}};
    for (const auto& step : steps) {
        ramp.Ease(step.dt);
        EXPECT_NEAR(ramp.current, step.current, 1e-6f) << "at " << ramp.elapsed;
    }

    // A new target eases from where the value is.
    ramp = SoundRamp::At(0.0f);
    ramp.Set(1.0f, 1.0f);
    ramp.Ease(0.5f);
    ramp.Set(0.0f, 2.0f);
    EXPECT_EQ(ramp.from, 0.5f);
    EXPECT_EQ(ramp.elapsed, 0.0f);
    // Halfway through the 2 s the ease is at one half, so 0.5 has come down to 0.25.
    ramp.Ease(1.0f);
    EXPECT_NEAR(ramp.current, 0.25f, 1e-6f);

    // No time: every field at once, and easing keeps it.
    ramp.Set(0.3f, 0.0f);
    EXPECT_EQ(ramp.duration, 0.0f);
    EXPECT_EQ(ramp.from, 0.3f);
    EXPECT_EQ(ramp.to, 0.3f);
    EXPECT_EQ(ramp.current, 0.3f);
    ramp.Ease(kSoundStep);
    EXPECT_EQ(ramp.current, 0.3f);
}

TEST_F(SoundCueTest, AFreshCueIsIdleAndCallsNothing) {
    CapturedLog log;
    // On before the cues are built, so that a layer call made by a constructor would be recorded.
    AudioTestSetJournal(true);
    SoundCue cue;
    SoundCue music(true);
    EXPECT_EQ(cue.GetState(), kSoundCueIdle);
    EXPECT_EQ(cue.GetEventId(), -1);
    EXPECT_EQ(cue.GetVolume().current, 1.0f);
    EXPECT_EQ(cue.GetPitch(), 0.0f);
    EXPECT_FALSE(cue.IsPlaying());
    EXPECT_FALSE(cue.IsPaused());
    EXPECT_TRUE(cue.IsStopped());
    EXPECT_TRUE(cue.GetEvent().HasInvalidHandle());
    EXPECT_EQ(music.GetEvent().GetCategory(), 2);
    EXPECT_TRUE(Calls().empty()) << CallNames(Calls());
    EXPECT_TRUE(CapturedLog::Lines().empty()) << CapturedLog::Text();

    // The first prepare clears the flags before binding.
    cue.Prepare(kShort);
    EXPECT_FALSE(cue.GetEvent().HasInvalidHandle());
    EXPECT_TRUE(cue.GetEvent().CanDrive());
}

TEST_F(SoundCueTest, StatesFollowTheOperations) {
    struct Case {
        const char* name;
        std::function<void(SoundCue&)> run;
        SoundCueState state;
        bool layerPlaying;  // the cue's instance
        bool layerPaused;
    };
    // Prepared rows expect playing and paused together: Prepare starts the instance held, and Play
    // lets it go. Done rows expect both false.
    const Case cases[] = {
        {"prepare", [](SoundCue& c) { c.Prepare(kShort); }, kSoundCuePrepared, true, true},
        {"prepare, play",
         [](SoundCue& c) {
             c.Prepare(kShort);
             c.Play();
         },
         kSoundCuePlaying, true, false},
        {"play an event", [](SoundCue& c) { c.PlayEvent(kShort); }, kSoundCuePlaying, true, false},
        {"fade out over time",
         [](SoundCue& c) {
             c.PlayEvent(kShort);
             c.FadeOut(0.5f);
         },
         kSoundCueFadingOut, true, false},
        {"fade out in no time",
         [](SoundCue& c) {
             c.PlayEvent(kShort);
             c.FadeOut(0.0f);
         },
         kSoundCueDone, false, false},
        {"fade out in negative time",
         [](SoundCue& c) {
             c.PlayEvent(kShort);
             c.FadeOut(-1.0f);
         },
         kSoundCueDone, false, false},
        {"stop",
         [](SoundCue& c) {
             c.PlayEvent(kShort);
             c.Stop();
         },
         kSoundCueDone, false, false},
        {"restart after a stop",
         [](SoundCue& c) {
             c.PlayEvent(kShort);
             c.Stop();
             c.Restart();
         },
         kSoundCuePlaying, true, false},
        {"prepare again after playing",
         [](SoundCue& c) {
             c.PlayEvent(kShort);
             c.Prepare(kOther);
         },
         kSoundCuePrepared, true, true},
        {"an update of a prepared cue",
         [](SoundCue& c) {
             // The instance is paused, so ten steps don't use up the event, and Update mustn't
             // take the waiting cue for a finished one.
             c.Prepare(kShort);
             Step(c, 10);
         },
         kSoundCuePrepared, true, true},
        {"played to its end",
         [](SoundCue& c) {
             c.PlayEvent(kShort);
             Step(c, 31);
         },
         kSoundCueDone, false, false},
        {"an update of a playing cue whose event never started",
         [](SoundCue& c) {
             // -1 binds no event. The cue still counts as playing until its first Update finds
             // nothing sounding and ends it.
             c.PlayEvent(-1);
             Step(c, 1);
         },
         kSoundCueDone, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundCue cue;
        c.run(cue);
        EXPECT_EQ(cue.GetState(), c.state);
        AudioInstanceView view = {};
        // A cue may have no instance, as after PlayEvent(-1); both flags then count as false.
        bool bound = FindInstance(cue.GetEvent().GetHandle(), &view);
        EXPECT_EQ(bound && view.playing, c.layerPlaying);
        EXPECT_EQ(bound && view.paused, c.layerPaused);
    }
}

TEST_F(SoundCueTest, AFadeIsCutOnceTheVolumeIsBelowATenthBeforeItEnds) {
    SoundCue cue;
    cue.PlayEvent(kLong);
    cue.FadeOut(0.5f);
    // 0.5 + 0.5 cos(2 pi t) falls below 0.1 between t = 23/60 and 24/60;
    // the fade would end at 30/60.
    Step(cue, 23);
    // At step 23 the angle is 138 degrees: 0.5 - 0.5 * 0.7431 = 0.1284, still above 0.1. Step 24,
    // at 144 degrees, gives 0.0955 and cuts the fade.
    EXPECT_EQ(cue.GetState(), kSoundCueFadingOut);
    EXPECT_TRUE(Instance(cue.GetEvent().GetHandle()).playing);
    EXPECT_NEAR(Instance(cue.GetEvent().GetHandle()).volume, 0.12843f, 1e-4f) << "the eased volume reaches the layer";
    Step(cue, 1);
    EXPECT_EQ(cue.GetState(), kSoundCueDone);
    EXPECT_FALSE(Instance(cue.GetEvent().GetHandle()).playing);
    // Still above 0: the cut came from the threshold, not from the ramp reaching its target.
    EXPECT_GT(cue.GetVolume().current, 0.0f);
}

TEST_F(SoundCueTest, SoundDisableSilencesEveryCueAndEndsFades) {
    SoundCue playing;
    SoundCue fading;
    playing.PlayEvent(kLong);
    fading.PlayEvent(kOther);
    // After one step of a 10 s fade the ramp is still close to 1, so the end seen below comes from
    // the effective volume being 0.
    fading.FadeOut(10.0f);
    Tuning::SoundDisable = true;
    EXPECT_EQ(playing.GetEffectiveVolume(), 0.0f);
    Step(playing, 1);
    Step(fading, 1);
    EXPECT_EQ(Instance(playing.GetEvent().GetHandle()).volume, 0.0f);
    EXPECT_EQ(playing.GetState(), kSoundCuePlaying);
    EXPECT_EQ(fading.GetState(), kSoundCueDone) << "a fade ends at the next update";
    EXPECT_FALSE(Instance(fading.GetEvent().GetHandle()).playing);
}

TEST_F(SoundCueTest, VolumeAndPitchReachTheLayerAtTheNextUpdate) {
    SoundCue cue;
    cue.PlayEvent(kLong);
    // A time of 0 sets the cue's ramp at once, but the instance keeps 1.0 until the step.
    cue.SetVolume(0.4f, 0.0f);
    cue.SetPitch(1.0f, 0.0f);
    EXPECT_EQ(Instance(cue.GetEvent().GetHandle()).volume, 1.0f);
    Step(cue, 1);
    EXPECT_EQ(Instance(cue.GetEvent().GetHandle()).volume, 0.4f);
    EXPECT_EQ(Instance(cue.GetEvent().GetHandle()).pitch, 1.0f) << "an octave up, in octaves";

    cue.SetVolume(0.8f, 0.5f);
    // 15 of 30 steps: the cosine is at its middle, 0.4 + 0.4 * 0.5 = 0.6.
    Step(cue, 15);
    EXPECT_NEAR(Instance(cue.GetEvent().GetHandle()).volume, 0.6f, 1e-5f) << "halfway from 0.4";
    Step(cue, 15);
    EXPECT_NEAR(Instance(cue.GetEvent().GetHandle()).volume, 0.8f, 1e-6f);
}

TEST_F(SoundCueTest, PlayEventOnAPreparedCuePlaysWhatItHolds) {
    SoundCue cue;
    cue.Prepare(kShort);
    const AudioEventHandle held = cue.GetEvent().GetHandle();
    // The cue is already bound, so the id passed here is ignored; changing the event takes another
    // Prepare.
    cue.PlayEvent(kOther);
    EXPECT_EQ(cue.GetState(), kSoundCuePlaying);
    EXPECT_EQ(cue.GetEventId(), kShort);
    EXPECT_EQ(cue.GetEvent().GetHandle(), held);
    EXPECT_FALSE(Instance(held).paused);
    for (const AudioInstanceView& view : AudioTestInstances()) EXPECT_NE(view.eventId, kOther);
}

TEST_F(SoundCueTest, AnEventWithoutLengthPlaysOnlyAsMusic) {
    SoundCue music(true);
    SoundCue effect;
    music.Prepare(kLoose);
    effect.Prepare(kLoose);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(effect.IsPlaying()) << "no time to play";
    music.Play();
    effect.Play();
    // 120 steps are 2 s without an end, while the plain cue has no length to play and is done
    // after one.
    Step(music, 120);
    Step(effect, 1);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(music.GetState(), kSoundCuePlaying);
    EXPECT_EQ(effect.GetState(), kSoundCueDone) << "done at its first update";
    EXPECT_FALSE(effect.IsPlaying());

    // A music cue on an event with a length still ends with its event.
    SoundCue stem(true);
    stem.PlayEvent(kShort);
    Step(stem, 31);
    EXPECT_FALSE(stem.IsPlaying());
    // The event is over but the state stays playing, so code that waits for a music cue to end has
    // to ask IsPlaying, not GetState.
    stem.Update(kSoundStep);
    EXPECT_EQ(stem.GetState(), kSoundCuePlaying) << "a music event never finishes by itself";
}

TEST_F(SoundCueTest, APreparedCueIsStoppedAndAPlayingOneIsStoppedByItsEnd) {
    AudioEventHandle handle;
    {
        // The block ends the cue's life, while handle, declared outside, still lets the stopped
        // instance be looked up.
        SoundCue cue;
        cue.Prepare(kLong);
        EXPECT_TRUE(cue.IsStopped()) << "bound but not started by the cue";
        cue.Play();
        EXPECT_FALSE(cue.IsStopped());
        handle = cue.GetEvent().GetHandle();
    }
    EXPECT_FALSE(Instance(handle).playing) << "a cue that plays is stopped when it goes";

    SoundCue music = SoundCue::InitMusic();
    EXPECT_TRUE(music.GetEvent().IsMusic());
    EXPECT_EQ(music.GetEvent().GetCategory(), 2);
}

}  // namespace
