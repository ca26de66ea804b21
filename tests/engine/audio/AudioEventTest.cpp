/*
 * Follows event instances through their life: a take binds one, start, pause, stop and seek change
 * it, and steps of 1/60 s move its position. Results are read in two ways, through the layer's own
 * calls, such as State(), and through View(), which shows the instance itself, and the two have to
 * agree. The tests rely on the project from Open(): event 10 has two instances and lasts 300 ms,
 * event 11 has one and lasts 100 ms, event 20 has two channels and no length, and event 30 has no
 * group. Taking more instances than an event has makes the oldest handle stale, so the order of
 * takes matters throughout.
 */
#include <cmath>

#include "tests/engine/audio/AudioTestSupport.h"

namespace {

// Times are whole milliseconds counted from steps of 1/60 s: 6 steps give 100 ms and 3 more give
// 150 ms. The idle steps at the start and the 30 paused steps in the middle must add nothing.
TEST_F(AudioTest, PositionsAdvanceOnlyWhileAnInstancePlaysUnpaused) {
    Open();
    AudioEventHandle kick = Take(10);
    AudioInstanceView idle = View(kick);
    EXPECT_EQ(idle.eventId, 10);
    EXPECT_EQ(idle.group, 0);
    EXPECT_FALSE(idle.playing);
    EXPECT_EQ(idle.positionMs, 0);
    EXPECT_EQ(idle.lengthMs, 300);
    EXPECT_EQ(idle.volume, 1.0f);
    EXPECT_EQ(idle.pitch, 0.0f) << "the recorded pitch";
    Steps(6);
    EXPECT_EQ(View(kick).positionMs, 0) << "an idle instance does not move";
    EXPECT_EQ(State(kick) & kAudioEventPlaying, 0u);

    ASSERT_EQ(AudioEventStart(kick), kAudioOk);
    EXPECT_TRUE(View(kick).playing);
    EXPECT_EQ(View(kick).positionMs, 0);
    EXPECT_NE(State(kick) & kAudioEventPlaying, 0u);
    Steps(6);
    EXPECT_EQ(View(kick).positionMs, 100);

    ASSERT_EQ(AudioEventWritePaused(kick, true), kAudioOk);
    bool paused = false;
    ASSERT_EQ(AudioEventReadPaused(kick, &paused), kAudioOk);
    EXPECT_TRUE(paused);
    EXPECT_NE(State(kick) & kAudioEventPlaying, 0u) << "a paused instance still plays";
    Steps(30);
    EXPECT_EQ(View(kick).positionMs, 100) << "a paused instance does not move";

    ASSERT_EQ(AudioEventWritePaused(kick, false), kAudioOk);
    Steps(3);
    EXPECT_EQ(View(kick).positionMs, 150);
    AudioEventInfo info = {};
    const char* name = nullptr;
    ASSERT_EQ(AudioEventDescribe(kick, &name, &info), kAudioOk);
    EXPECT_STREQ(name, "kick");
    EXPECT_EQ(info.eventId, 10);
    EXPECT_EQ(info.positionMs, 150);
    EXPECT_EQ(info.lengthMs, 300);
    EXPECT_EQ(info.channels, 1);

    // Starting again starts over; stopping keeps the position.
    ASSERT_EQ(AudioEventStart(kick), kAudioOk);
    EXPECT_EQ(View(kick).positionMs, 0);
    // Two steps are 33.33 ms, reported as 33 because the fraction is cut off.
    Steps(2);
    ASSERT_EQ(AudioEventStop(kick), kAudioOk);
    EXPECT_FALSE(View(kick).playing);
    EXPECT_EQ(View(kick).positionMs, 33);
    Steps(6);
    EXPECT_EQ(View(kick).positionMs, 33);
}

TEST_F(AudioTest, AnEventStopsAtItsLengthAndOneWithoutLengthNeverEnds) {
    Open();
    // For event 10, 17 steps give 283.33 ms, shown as 283 and still playing; step 18 reaches 300,
    // which ends it, and 200 steps leave it at 300. Event 40 has length 0: it plays after the
    // start and ends at the first step. Event 20 runs 36000 steps to exactly 600000 ms, which
    // cutting each step to 16 ms would miss by far, giving 576000.
    struct Case {
        int id;
        int steps;  // of 1/60 s after the start
        bool playing;
        int positionMs;
    } cases[] = {
        {10, 17, true, 283}, {10, 18, false, 300}, {10, 200, false, 300}, {11, 5, true, 83},
        {11, 6, false, 100}, {40, 0, true, 0},     {40, 1, false, 0},     {20, 60 * 600, true, 600000},
    };
    for (const Case& c : cases) {
        // Event 10 is taken three times with two instances, so the third take steals the first
        // one. That does no harm, because handles of earlier cases are not used again and a start
        // begins at position 0.
        AudioEventHandle event = Take(c.id);
        ASSERT_EQ(AudioEventStart(event), kAudioOk);
        Steps(c.steps);
        AudioInstanceView view = View(event);
        EXPECT_EQ(view.playing, c.playing) << "event " << c.id << " after " << c.steps << " steps";
        EXPECT_EQ(view.positionMs, c.positionMs) << "event " << c.id << " after " << c.steps << " steps";
        EXPECT_EQ((State(event) & kAudioEventPlaying) != 0, c.playing) << "event " << c.id;
    }
}

TEST_F(AudioTest, BindingPastAnEventsInstancesStealsTheOldest) {
    Open();
    AudioEventHandle first = Take(10);
    AudioEventHandle second = Take(10);
    ASSERT_EQ(AudioEventStart(first), kAudioOk);
    // Playing, a changed volume and a moved position give the first instance something that the
    // steal has to reset.
    ASSERT_EQ(AudioEventWriteVolume(first, 0.5f), kAudioOk);
    Steps(3);

    // Event 10 has two instances, both bound, so this take has to steal.
    AudioEventHandle third = Take(10);
    EXPECT_EQ(AudioEventStart(first), kAudioErrorInvalidHandle) << "the oldest instance went to the third bind";
    uint32_t state = 0;
    EXPECT_EQ(AudioEventReadState(first, &state), kAudioErrorInvalidHandle);
    float volume = 0.0f;
    EXPECT_EQ(AudioEventReadVolume(first, &volume), kAudioErrorInvalidHandle);
    // Only the oldest holder loses its instance; the second one is untouched.
    EXPECT_EQ(AudioEventReadVolume(second, &volume), kAudioOk);
    AudioInstanceView fresh = View(third);
    EXPECT_EQ(fresh.eventId, 10);
    EXPECT_FALSE(fresh.playing) << "a stolen instance starts idle for its new holder";
    EXPECT_EQ(fresh.positionMs, 0);
    EXPECT_EQ(fresh.volume, 1.0f);

    // Instances are stolen in the order they were bound, not by their slots.
    Take(10);
    // The third bind took over the first one's instance, so a steal by slot could hit third again.
    // By age it is second's turn.
    EXPECT_EQ(AudioEventReadVolume(second, &volume), kAudioErrorInvalidHandle);
    EXPECT_EQ(AudioEventReadVolume(third, &volume), kAudioOk);
    int bound = 0;
    // Each comparison adds 0 or 1, so bound counts the instances of event 10, which stay at two
    // after four takes.
    for (const AudioInstanceView& view : AudioTestInstances()) bound += view.eventId == 10;
    EXPECT_EQ(bound, 2);

    // Another event's instances are its own.
    AudioEventHandle snare = Take(11);
    EXPECT_EQ(AudioEventReadVolume(third, &volume), kAudioOk);
    // Event 11 has a single instance, so its second take already steals from the first.
    Take(11);
    EXPECT_EQ(AudioEventReadVolume(snare, &volume), kAudioErrorInvalidHandle);

    // A holder whose instance a test takes away sees the same.
    AudioEventHandle loop = Take(20);
    ASSERT_TRUE(AudioTestMakeStale(loop));
    EXPECT_EQ(AudioEventStart(loop), kAudioErrorInvalidHandle);
    // The hook answers false for a handle that is already stale, so a test can tell whether it
    // changed anything.
    EXPECT_FALSE(AudioTestMakeStale(loop));
}

TEST_F(AudioTest, InfoHandlesDescribeAnEventAndBindNothing) {
    Open();
    // This holds event 11's only instance. If the info take below bound one as well, it would have
    // to steal it, and the read of held would fail.
    AudioEventHandle held = Take(11);
    AudioEventHandle info;
    ASSERT_EQ(AudioProjectTakeEvent(m_project, 11, kAudioTakeInfo, &info), kAudioOk);
    const char* name = nullptr;
    AudioEventInfo data = {};
    ASSERT_EQ(AudioEventDescribe(info, &name, &data), kAudioOk);
    EXPECT_STREQ(name, "snare");
    EXPECT_EQ(data.positionMs, 0);
    EXPECT_EQ(data.lengthMs, 100);
    AudioGroupHandle group;
    ASSERT_EQ(AudioEventOwnerGroup(info, &group), kAudioOk);
    const char* groupName = nullptr;
    // The count may be left out by passing null, as the name alone is wanted here.
    ASSERT_EQ(AudioGroupDescribe(group, nullptr, &groupName), kAudioOk);
    EXPECT_STREQ(groupName, "sfx/hits");
    // The refusal is kAudioErrorInfoOnly and not kAudioErrorInvalidHandle, since the handle is
    // good for describing but has no instance to act on.
    EXPECT_EQ(AudioEventStart(info), kAudioErrorInfoOnly);
    AudioVoiceSetHandle voices;
    EXPECT_EQ(AudioEventVoices(info, &voices), kAudioErrorInfoOnly);
    float volume = 0.0f;
    EXPECT_EQ(AudioEventReadVolume(held, &volume), kAudioOk) << "describing took the only instance";
    EXPECT_EQ(AudioTestInstances().Num(), 1);

    AudioEventHandle orphan;
    ASSERT_EQ(AudioProjectTakeEvent(m_project, 30, kAudioTakeInfo, &orphan), kAudioOk);
    ASSERT_EQ(AudioEventOwnerGroup(orphan, &group), kAudioOk);
    // Having no group is a success with a null handle. The variable held the group of event 11
    // before, so the call must have cleared it.
    EXPECT_TRUE(group.IsNull());

    AudioEventHandle none;
    // No event has the id 12, and both kinds of take give the same answer for it.
    EXPECT_EQ(AudioProjectTakeEvent(m_project, 12, kAudioTakeInfo, &none), kAudioErrorNoEvent);
    EXPECT_EQ(AudioProjectTakeEvent(m_project, 12, kAudioTakeInstance, &none), kAudioErrorNoEvent);
    EXPECT_TRUE(none.IsNull());
    // Event 10 exists, so the refusal is for the 2, which is neither take mode.
    EXPECT_EQ(AudioProjectTakeEvent(m_project, 10, 2, &none), kAudioErrorBadArgument);
}

TEST_F(AudioTest, StateBitsFollowTheGroupsEventData) {
    Open();
    AudioEventHandle kick = Take(10);
    AudioEventHandle orphan = Take(30);
    // The whole state word is compared here, so a stray extra bit fails the test too. Loading and
    // ready take each other's place, while playing and error are added on top.
    EXPECT_EQ(State(kick), kAudioEventLoading);
    EXPECT_EQ(State(orphan), kAudioEventReady) << "an event without group needs no data";
    LoadGroup(0, "hits.bank");
    EXPECT_EQ(State(kick), kAudioEventReady);
    ASSERT_EQ(AudioEventStart(kick), kAudioOk);
    EXPECT_EQ(State(kick), kAudioEventReady | kAudioEventPlaying);
    // The error bit is set by a test hook and leaves the other bits as they are: the instance goes
    // on playing.
    ASSERT_TRUE(AudioTestSetErrorBit(kick, true));
    EXPECT_EQ(State(kick), kAudioEventReady | kAudioEventPlaying | kAudioEventError);
    ASSERT_TRUE(AudioTestSetErrorBit(kick, false));
    EXPECT_EQ(State(kick), kAudioEventReady | kAudioEventPlaying);
}

TEST_F(AudioTest, FreeingAGroupsEventDataStopsItsInstancesOnly) {
    Open();
    LoadGroup(0, "hits.bank");
    LoadGroup(1, "loops.bank");
    AudioEventHandle kick = Take(10);
    AudioEventHandle snare = Take(11);
    AudioEventHandle loop = Take(20);
    for (const AudioEventHandle& event : {kick, snare, loop}) ASSERT_EQ(AudioEventStart(event), kAudioOk);
    // A paused instance is included to show that freeing the data clears the pause as well as the
    // playing flag.
    ASSERT_EQ(AudioEventWritePaused(snare, true), kAudioOk);
    Steps(3);

    ASSERT_EQ(AudioGroupFreeData(Group(0)), kAudioOk);
    EXPECT_EQ(State(kick), kAudioEventLoading);
    EXPECT_FALSE(View(snare).playing);
    EXPECT_FALSE(View(snare).paused);
    // Three steps gave 50 ms, and the forced stop keeps that position just as AudioEventStop does.
    EXPECT_EQ(View(kick).positionMs, 50);
    // Event 20 belongs to group 1, whose data were not freed.
    EXPECT_EQ(State(loop), kAudioEventReady | kAudioEventPlaying);
    AudioGroupView group = {};
    ASSERT_TRUE(AudioTestGroup(Group(0), &group));
    EXPECT_FALSE(group.dataLoaded);

    // The handles stay good; the events play silent until the data are back.
    ASSERT_EQ(AudioEventStart(kick), kAudioOk);
    EXPECT_EQ(State(kick), kAudioEventLoading | kAudioEventPlaying);
    // Loading again takes effect at once: no step is needed and the bank is not passed in again.
    // The instance started while silent goes on playing.
    ASSERT_EQ(AudioGroupLoadData(Group(0)), kAudioOk);
    EXPECT_EQ(State(kick), kAudioEventReady | kAudioEventPlaying);
}

TEST_F(AudioTest, VoicesAreTheEventsChannelsAndSeekTheirInstance) {
    Open();
    AudioEventHandle loop = Take(20);
    AudioVoiceSetHandle voices;
    ASSERT_EQ(AudioEventVoices(loop, &voices), kAudioOk);
    int count = 0;
    ASSERT_EQ(AudioVoiceSetCount(voices, &count), kAudioOk);
    EXPECT_EQ(count, 2);
    AudioVoiceHandle voice;
    // Two channels give the voices 0 and 1, so 2 is the first index past the end.
    EXPECT_EQ(AudioVoiceSetVoice(voices, 2, &voice), kAudioErrorNoVoice);
    EXPECT_EQ(AudioVoiceSetVoice(voices, -1, &voice), kAudioErrorNoVoice);
    ASSERT_EQ(AudioVoiceSetVoice(voices, 1, &voice), kAudioOk);
    ASSERT_EQ(AudioVoiceSeek(voice, 12345), kAudioOk) << "an event without length takes any position";
    // The seek went through voice 1 but moved the whole instance, and the instance did not have to
    // be playing.
    EXPECT_EQ(View(loop).positionMs, 12345);

    AudioEventHandle kick = Take(10);
    ASSERT_EQ(AudioEventVoices(kick, &voices), kAudioOk);
    ASSERT_EQ(AudioVoiceSetVoice(voices, 0, &voice), kAudioOk);
    // The length itself is still a valid position, 301 is the first one refused, and a refusal
    // keeps the old position.
    ASSERT_EQ(AudioVoiceSeek(voice, 300), kAudioOk);
    EXPECT_EQ(View(kick).positionMs, 300);
    EXPECT_EQ(AudioVoiceSeek(voice, 301), kAudioErrorBadPosition);
    EXPECT_EQ(View(kick).positionMs, 300);

    // The voices go stale with their instance.
    Take(10);
    // The first take uses event 10's free second instance; this one has to steal the oldest, which
    // is the one that voices and voice came from.
    Take(10);
    EXPECT_EQ(AudioVoiceSeek(voice, 0), kAudioErrorInvalidHandle);
    EXPECT_EQ(AudioVoiceSetCount(voices, &count), kAudioErrorInvalidHandle);
}

TEST_F(AudioTest, StartingPastTheVoiceLimitIsRefused) {
    AudioTestReset();
    // Three voices are just enough for the loop's two channels and the kick's one, so the snare's
    // single channel is one too many. A system with a larger limit would never refuse here.
    StartSystem(3);
    Open();
    AudioEventHandle loop = Take(20);
    AudioEventHandle kick = Take(10);
    AudioEventHandle snare = Take(11);
    ASSERT_EQ(AudioEventStart(loop), kAudioOk);
    ASSERT_EQ(AudioEventStart(kick), kAudioOk);
    EXPECT_EQ(AudioEventStart(kick), kAudioOk) << "a restart takes no further voice";
    EXPECT_EQ(AudioEventStart(snare), kAudioErrorVoicesBusy);
    EXPECT_FALSE(View(snare).playing);
    ASSERT_EQ(AudioEventWritePaused(kick, true), kAudioOk);
    EXPECT_EQ(AudioEventStart(snare), kAudioErrorVoicesBusy) << "a paused instance keeps its voices";
    // Stopping gives the kick's voice back, which is exactly the one the snare needs.
    ASSERT_EQ(AudioEventStop(kick), kAudioOk);
    EXPECT_EQ(AudioEventStart(snare), kAudioOk);
}

TEST_F(AudioTest, VolumeAndPitchTakeOnlyValuesInRange) {
    Open();
    AudioEventHandle kick = Take(10);
    ASSERT_EQ(AudioEventWriteVolume(kick, 0.25f), kAudioOk);
    ASSERT_EQ(AudioEventWritePitch(kick, 1.5f), kAudioOk);
    ASSERT_EQ(AudioEventWriteVolume(kick, 0.0f), kAudioOk);
    ASSERT_EQ(AudioEventWriteVolume(kick, 2.0f), kAudioOk) << "loudness above 1 is allowed";
    // Volume has to be finite and not negative; 0 and values above 1 pass.
    for (float bad : {-0.1f, NAN, INFINITY}) EXPECT_EQ(AudioEventWriteVolume(kick, bad), kAudioErrorBadArgument) << bad;
    // Pitch has to lie between -4 and 4, both ends included, so 4.01 falls just outside. NaN needs
    // its own case, because plain comparisons with it are false and could let it slip through a
    // range check.
    for (float bad : {NAN, INFINITY, -INFINITY, 4.01f, -4.01f})
        EXPECT_EQ(AudioEventWritePitch(kick, bad), kAudioErrorBadArgument) << bad;
    for (float good : {0.0f, -1.0f, -4.0f, 4.0f}) EXPECT_EQ(AudioEventWritePitch(kick, good), kAudioOk) << good;
    // The loop above left the pitch at its last good value, 4, so it is set again for the reads
    // below.
    ASSERT_EQ(AudioEventWritePitch(kick, 1.5f), kAudioOk);
    float volume = 0.0f;
    float pitch = 0.0f;
    ASSERT_EQ(AudioEventReadVolume(kick, &volume), kAudioOk);
    ASSERT_EQ(AudioEventReadPitch(kick, &pitch), kAudioOk);
    // The last accepted volume was 2, so the refused writes in between changed nothing.
    EXPECT_EQ(volume, 2.0f);
    EXPECT_EQ(pitch, 1.5f);
    EXPECT_EQ(View(kick).volume, 2.0f);
    EXPECT_EQ(View(kick).pitch, 1.5f);
}

// Pitch is in octaves: the position runs at 2^pitch seconds a second, and
// an event with a length ends when its sound does.
TEST_F(AudioTest, APitchedInstanceMovesThroughItsSoundAtItsRate) {
    Open();
    AudioEventHandle up = Take(10);
    // Both handles are instances of event 10, so this also shows that pitch belongs to the
    // instance and not to the event.
    AudioEventHandle down = Take(10);
    ASSERT_EQ(AudioEventWritePitch(up, 1.0f), kAudioOk);
    ASSERT_EQ(AudioEventWritePitch(down, -1.0f), kAudioOk);
    ASSERT_EQ(AudioEventStart(up), kAudioOk);
    ASSERT_EQ(AudioEventStart(down), kAudioOk);
    // Six steps are 100 ms of real time: at 2^1 the position reaches 200, at 2^-1 it reaches 50.
    Steps(6);
    EXPECT_EQ(View(up).positionMs, 200);
    EXPECT_EQ(View(down).positionMs, 50);
    // Now 150 ms have passed. The upper instance has covered 300 ms, its full length, and ends;
    // the lower one has covered 75 ms and plays on.
    Steps(3);
    EXPECT_FALSE(View(up).playing) << "300 ms of sound in 150 ms";
    EXPECT_EQ(View(up).positionMs, 300);
    EXPECT_TRUE(View(down).playing);
    EXPECT_EQ(View(down).positionMs, 75);
}

}  // namespace
