/*
 * Checks the lookup from sound ids to events and the sound manager's handling of its cues, mostly
 * by comparing what a cue reports with the audio layer's own view of the instance behind it. The
 * manager tests start cues, move time on in steps of a sixtieth of a second and then read volume,
 * position and state. Pool cues move with the manager's update, while a music cue built inside a
 * test stands outside the pool and has to be updated by the test itself. Loops over cases end in
 * StopAll, so that the cues of one case don't take slots or sound in the next.
 */
#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "game/sound/SoundId.h"
#include "game/sound/SoundIdTable.h"
#include "tests/game/sound/SoundManagerFixture.h"

namespace {

// The table serves ids 0 to 249. Its nearest neighbours, -1 and 250, and the two ends of int must
// give -1 instead of an entry. The last two checks read the edge ids against the table itself, so
// a limit that is off by one shows.
TEST(SoundIdTest, FixedRowsAndIdsOutsideTheTable) {
    const struct {
        SoundId sound;
        int32_t event;
    } rows[] = {
        {7, 96},    {8, 97},    {34, 128},  {46, 139}, {49, 277},     {53, 278}, {55, 262}, {211, 159}, {212, 162},
        {213, 169}, {214, 177}, {215, 179}, {-1, -1},  {INT_MIN, -1}, {250, -1}, {251, -1}, {1000, -1}, {INT_MAX, -1},
    };
    for (const auto& row : rows) EXPECT_EQ(SoundIdToEvent(row.sound), row.event) << "sound " << row.sound;
    EXPECT_EQ(SoundIdToEvent(0), kSoundIdEvents[0]);
    EXPECT_EQ(SoundIdToEvent(249), kSoundIdEvents[249]);
}

TEST_F(SoundManagerTest, OneManagerWhoseCuesCallNothingUntilUsedAndWhichLeavesTheClockWhenGone) {
    SoundManager* manager = SoundManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(GetSoundManager(), manager);
    SoundManager::Create();
    EXPECT_EQ(SoundManager::Instance(), manager) << "a second Create keeps the one there is";
    EXPECT_STREQ(manager->GetDebugText(), "DBEUG!!");

    // Gone while its hold flushes listen to the game clock: the clock, which
    // lives on, must not call them.
    manager->StartLevelMusic(nullptr);
    // The loads are drained first, since a queued one would keep its reference past the shutdown
    // that Destroy brings.
    PumpLoads();
    SoundManager::Destroy();
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_EQ(GetSoundManager(), nullptr);
    EXPECT_EQ(Sound().projectResource, nullptr) << "the sound system is shut down";
    // 100 steps are about 1.67 s, more than four beats of 0.375 s, so the clock passes several
    // beats at which a flush left behind would have been called.
    for (int i = 0; i < 100; ++i) Clock().Update(kSoundStep);
    // With no manager left, a second Destroy and a StopAll must simply return.
    SoundManager::Destroy();
    SoundManager::StopAll();

    // The layer's system lives until the process ends; a new one needs a reset.
    AudioTestReset();
    CapturedLog log;
    // The journal is on for the length of Create alone, so what it holds are the calls that
    // building a manager makes.
    AudioTestSetJournal(true);
    SoundManager::Create();
    AudioTestSetJournal(false);
    EXPECT_EQ(CapturedLog::Text().find("FMOD error"), std::string::npos) << CapturedLog::Text();
    for (const AudioJournalEntry& entry : AudioTestJournal()) {
        EXPECT_NE(entry.call, AudioCall::kProjectTakeEvent);
        // This leans on the order of AudioCall: the calls on events start at kEventDescribe, so a
        // smaller value is a call on the system, a project or a group.
        EXPECT_LT(entry.call, AudioCall::kEventDescribe) << "no event call: " << GetAudioCallName(entry.call);
    }
    ASSERT_NE(SoundManager::Instance(), nullptr);
    EXPECT_NE(Sound().projectResource, nullptr);
}

// Fills the pool, shows that a full pool turns down each way of playing without taking a slot from
// a sounding cue, then frees two slots to show where the search resumes.
TEST_F(SoundManagerTest, TheSearchGoesOnFromTheLastCueHandedOutAndFindsNoneWhenAllPlay) {
    std::vector<SoundCue*> cues;
    for (int i = 0; i < kSoundPoolSize; ++i) {
        cues.push_back(Manager().PlaySound(kLong, 1.0f));
        ASSERT_NE(cues.back(), nullptr) << i;
    }
    EXPECT_EQ(std::set<SoundCue*>(cues.begin(), cues.end()).size(), cues.size());
    // The handles are kept because a cue pointer stays the same when its slot is reused; a changed
    // handle would give away that its sound was replaced.
    std::vector<AudioEventHandle> handles;
    for (SoundCue* cue : cues) handles.push_back(cue->GetEvent().GetHandle());

    // Nothing free, whether the sound would play at once or be held.
    EXPECT_EQ(Manager().PlaySound(kOther, 1.0f), nullptr);
    EXPECT_EQ(Manager().PlayOnBeat(kOther, 1.0f), nullptr) << "at once";
    EXPECT_EQ(Manager().PlayDelayed(0.5f, kOther, 1.0f), nullptr);
    // Six steps are 0.1 s, which lies between beats, so the same calls now take the path that
    // holds a sound for later. That path needs a free cue too.
    Step(6);
    EXPECT_EQ(Manager().PlayOnBeat(kOther, 1.0f), nullptr) << "held";
    EXPECT_EQ(Manager().PlayOnHalfBeat(kOther, 1.0f), nullptr);
    EXPECT_EQ(Manager().PlayOnQuarterBeat(kOther, 1.0f), nullptr);
    for (size_t i = 0; i < cues.size(); ++i) {
        EXPECT_EQ(cues[i]->GetEvent().GetHandle(), handles[i]) << i;
        EXPECT_TRUE(Sounds(cues[i])) << "nothing is interrupted: " << i;
    }
    // A refused sound must not leave an instance behind in the layer either.
    for (const AudioInstanceView& view : AudioTestInstances()) EXPECT_NE(view.eventId, kOther);

    // Slot 60 is freed before slot 5, yet 5 is handed out first: the last cue given was slot 63,
    // so the search wraps to 0 and meets 5. From there it climbs to 60, and after that the pool is
    // full again.
    cues[60]->Stop();
    cues[5]->Stop();
    EXPECT_EQ(Manager().PlaySound(kOther, 1.0f), cues[5]) << "on from slot 63, round to 0 and up";
    EXPECT_EQ(Manager().PlaySound(kOther, 1.0f), cues[60]);
    EXPECT_EQ(Manager().PlaySound(kOther, 1.0f), nullptr);
}

TEST_F(SoundManagerTest, EffectiveVolumeIsTheProductOfTheGlobalVolumesAndTheCuesOwn) {
    struct Case {
        bool disable;
        float master;
        float music;
        float sfx;
        float own;
        bool musicCue;
        float expected;
    };
    const Case cases[] = {
        {false, 1.0f, 1.0f, 1.0f, 1.0f, false, 1.0f},   {false, 0.5f, 1.0f, 0.8f, 0.5f, false, 0.2f},
        {false, 0.5f, 0.25f, 0.8f, 1.0f, true, 0.125f}, {false, 1.0f, 0.0f, 1.0f, 1.0f, false, 1.0f},
        {true, 1.0f, 1.0f, 1.0f, 1.0f, false, 0.0f},    {true, 1.0f, 1.0f, 1.0f, 1.0f, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "disable " << c.disable << ", master " << c.master << ", music " << c.music
                                        << ", sfx " << c.sfx << ", own " << c.own << (c.musicCue ? ", music cue" : ""));
        Tuning::SoundDisable = c.disable;
        Tuning::SoundMasterVolume = c.master;
        // The tuning values reach the manager in its update, so this must come before the cue is
        // played, or the volume handed over at the start would still be the previous case's.
        Manager().Update(kSoundStep);
        Manager().GetMusicVolume().Set(c.music, 0.0f);
        Manager().GetSfxVolume().Set(c.sfx, 0.0f);
        SoundCue music(true);
        SoundCue* cue = &music;
        if (c.musicCue) {
            music.SetVolume(c.own, 0.0f);
            music.PlayEvent(kLong);
        } else {
            cue = Manager().PlaySound(kLong, c.own);
            ASSERT_NE(cue, nullptr);
        }
        EXPECT_FLOAT_EQ(cue->GetEffectiveVolume(), c.expected);
        EXPECT_FLOAT_EQ(InstanceOf(cue).volume, c.expected) << "handed to the layer when played";
        // The manager's update doesn't reach the local music cue, hence the second call.
        Manager().Update(kSoundStep);
        music.Update(kSoundStep);
        EXPECT_FLOAT_EQ(InstanceOf(cue).volume, c.expected) << "and at every update";
        SoundManager::StopAll();
    }
}

TEST_F(SoundManagerTest, TheMasterVolumeIsTakenFromItsTuningValueAtTheEndOfEveryUpdate) {
    SoundCue* cue = Manager().PlaySound(kLong, 1.0f);
    ASSERT_NE(cue, nullptr);
    Tuning::SoundMasterVolume = 0.25f;
    // The new master volume takes two updates to be heard: the first stores 0.25 after the cues
    // have passed on 1.0, the second passes on 0.25.
    Manager().Update(kSoundStep);
    EXPECT_EQ(InstanceOf(cue).volume, 1.0f) << "the cues were updated before the master volume was taken";
    EXPECT_EQ(Manager().GetMasterVolume(), 0.25f);
    Manager().Update(kSoundStep);
    EXPECT_EQ(InstanceOf(cue).volume, 0.25f);
}

TEST_F(SoundManagerTest, AMusicVolumeChangeEasesOverOneBeatAndLeavesTheEffects) {
    SoundCue music(true);
    music.PlayEvent(kLong);
    SoundCue* effect = Manager().PlaySound(kOther, 1.0f);
    ASSERT_NE(effect, nullptr);
    // As the options write it: over the game clock's beat, 0.375 s at 160 BPM.
    Manager().GetMusicVolume().Set(0.2f, Clock().GetSecondsPerBeat());
    float last = 1.0f;
    // A beat of 0.375 s is 22.5 steps, so after 22 updates the change is still under way and the
    // 23rd is the first past its end, where the volume must be exactly the target.
    for (int update = 1; update <= 23; ++update) {
        // The manager goes first, so that the music cue passes on the volume already moved by this
        // step; the other way round it would lag by one update.
        Manager().Update(kSoundStep);
        music.Update(kSoundStep);
        const float volume = InstanceOf(&music).volume;
        if (update < 23) {
            EXPECT_LT(volume, last) << update;
            EXPECT_GT(volume, 0.2f) << update;
        } else {
            EXPECT_EQ(volume, 0.2f) << "a beat has passed";
        }
        EXPECT_EQ(InstanceOf(effect).volume, 1.0f) << update;
        last = volume;
    }
}

TEST_F(SoundManagerTest, FadesOfAllOrOfOneEventStopAtOnceOrWhenQuiet) {
    struct Case {
        const char* name;
        int event;  // -2: fade everything
        int frames;
        bool fades[3];  // of the cues playing kLong, kOther, kLong
    };
    const Case cases[] = {
        {"all, at once", -2, 0, {true, true, true}},
        {"all, over half a second", -2, 30, {true, true, true}},
        {"one event, over half a second", kOther, 30, {false, true, false}},
        {"one event, at once", kOther, 0, {false, true, false}},
        {"no event", -1, 0, {false, false, false}},
        {"an event nothing plays", kShort, 0, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundCue* cues[3] = {Manager().PlaySound(kLong, 1.0f), Manager().PlaySound(kOther, 1.0f),
                             Manager().PlaySound(kLong, 1.0f)};
        Step(1);
        // -2 is a mark of this test's own and isn't passed on; -1 does go to FadeOutEvent, where
        // it must match no cue.
        if (c.event == -2)
            Manager().FadeOutSounds(c.frames);
        else
            Manager().FadeOutEvent(c.event, c.frames);
        for (int i = 0; i < 3; ++i) {
            const bool stoppedAtOnce = c.fades[i] && c.frames <= 0;
            // With 0 frames a fading cue is done as soon as the call returns, without an update in
            // between.
            const SoundCueState state =
                !c.fades[i] ? kSoundCuePlaying : (stoppedAtOnce ? kSoundCueDone : kSoundCueFadingOut);
            EXPECT_EQ(cues[i]->GetState(), state) << i;
            EXPECT_EQ(Sounds(cues[i]), !stoppedAtOnce) << i;
        }
        if (c.frames > 0) {
            // The volume is still a tenth or more after 23 of the 30 frames and drops below it in
            // the 24th. A straight line would stand at 0.2 there (1 - 24/30), so these counts
            // depend on the shape of the fade.
            Step(23);
            for (int i = 0; i < 3; ++i) EXPECT_TRUE(Sounds(cues[i])) << i;
            Step(1);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(Sounds(cues[i]), !c.fades[i]) << "cut when below a tenth, before the fade's end: " << i;
                EXPECT_EQ(cues[i]->GetState(), c.fades[i] ? kSoundCueDone : kSoundCuePlaying) << i;
            }
        }
        SoundManager::StopAll();
    }
}

TEST_F(SoundManagerTest, PauseAllHoldsEveryPoolCueWhereItIsAndResumeAllGoesOn) {
    SoundCue* a = Manager().PlaySound(kLong, 1.0f);
    SoundCue* b = Manager().PlaySound(kOther, 1.0f);
    Step(6);
    ASSERT_EQ(InstanceOf(a).positionMs, 100);
    Manager().PauseAll();
    EXPECT_TRUE(a->IsPaused());
    Step(30);
    for (SoundCue* cue : {a, b}) {
        EXPECT_TRUE(InstanceOf(cue).paused);
        EXPECT_EQ(InstanceOf(cue).positionMs, 100);
        // Pausing is kept apart from the state: a held cue still counts as playing.
        EXPECT_EQ(cue->GetState(), kSoundCuePlaying);
        EXPECT_TRUE(cue->IsPlaying());
    }
    Manager().ResumeAll();
    // 6 steps before the pause and 6 after give 200 ms. Had the 30 paused steps counted, position
    // and elapsed time would be at 0.7 s.
    Step(6);
    for (SoundCue* cue : {a, b}) {
        EXPECT_TRUE(Sounds(cue));
        EXPECT_EQ(InstanceOf(cue).positionMs, 200);
        EXPECT_NEAR(cue->GetEvent().GetElapsed(), 0.2f, 1e-5f) << "no time counted while paused";
    }
}

}  // namespace
