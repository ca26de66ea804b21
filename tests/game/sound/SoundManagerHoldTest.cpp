#include <vector>

#include "tests/game/sound/SoundManagerFixture.h"

namespace {

using PlayOperation = SoundCue* (SoundManager::*)(int eventIndex, float volume);

// Restarts the game clock at zero with the hold flushes listening to it.
void StartLevel(SoundManager& manager, BeatClock& clock) {
    manager.StartLevelMusic(nullptr);
    clock.SetTempo(160.0f, 4.0f);
    clock.Start();
}

TEST_F(SoundManagerTest, ASoundAskedForSoonAfterItsTickPlaysAtOnceAndLaterWaitsForTheNext) {
    const struct {
        const char* name;
        PlayOperation play;
        int window;    // updates after the tick that still play at once
        int nextTick;  // the update of the next tick of that kind after the start
    } kinds[] = {
        {"beat", &SoundManager::PlayOnBeat, 5, 22},
        {"half beat", &SoundManager::PlayOnHalfBeat, 3, 11},
        {"quarter beat", &SoundManager::PlayOnQuarterBeat, 1, 6},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        StartLevel(Manager(), Clock());
        Step(kind.window);
        SoundCue* atOnce = (Manager().*kind.play)(kLong, 1.0f);
        ASSERT_NE(atOnce, nullptr);
        EXPECT_EQ(atOnce->GetState(), kSoundCuePlaying);
        EXPECT_TRUE(Sounds(atOnce));

        StartLevel(Manager(), Clock());
        Step(kind.window + 1);
        SoundCue* held = (Manager().*kind.play)(kLong, 0.5f);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->GetState(), kSoundCuePrepared);
        EXPECT_EQ(held->GetVolume().current, 0.5f);
        EXPECT_TRUE(InstanceOf(held).paused) << "bound and waiting";
        for (int update = kind.window + 2; update <= kind.nextTick; ++update) {
            Step(1);
            EXPECT_EQ(Sounds(held), update == kind.nextTick) << "after update " << update;
        }
        EXPECT_EQ(held->GetState(), kSoundCuePlaying);
        EXPECT_EQ((Manager().*kind.play)(-1, 1.0f), nullptr) << "no event";
        SoundManager::StopAll();
    }
}

TEST_F(SoundManagerTest, HeldSoundsStartInTheLayerAtTheUpdateOfTheirTickNotBefore) {
    enum Kind { kBeat, kHalf, kQuarter };
    const PlayOperation plays[] = {&SoundManager::PlayOnBeat, &SoundManager::PlayOnHalfBeat,
                                   &SoundManager::PlayOnQuarterBeat};
    // Ticks from the start: quarters at 6, 11, 17, 22, 29, 34, 39, 45; halves
    // at 11, 22, 34, 45; beats at 22, 45. A beat tick is also a half and a
    // quarter, a half also a quarter.
    const struct {
        int step;
        Kind kind;
        int starts;  // the step whose clock update starts it; the request's own for at once
        bool atOnce;
    } requests[] = {
        {3, kBeat, 3, true},       {8, kBeat, 22, false},  {8, kHalf, 11, false},    {8, kQuarter, 8, true},
        {9, kQuarter, 11, false},  {14, kHalf, 14, true},  {16, kHalf, 22, false},   {27, kBeat, 27, true},
        {28, kBeat, 28, true},     {29, kBeat, 45, false}, {30, kQuarter, 30, true}, {41, kQuarter, 41, true},
        {42, kQuarter, 45, false},
    };
    constexpr int kRequests = sizeof requests / sizeof requests[0];
    enum Phase { kAfterRequest, kAfterSoundUpdate, kAfterClockUpdate };

    StartLevel(Manager(), Clock());
    std::vector<SoundCue*> cues(kRequests, nullptr);
    std::vector<int> startStep(kRequests, -1);
    std::vector<int> startPhase(kRequests, -1);
    auto observe = [&](int step, Phase phase) {
        for (int i = 0; i < kRequests; ++i)
            if (cues[i] != nullptr && startStep[i] < 0 && Sounds(cues[i])) {
                startStep[i] = step;
                startPhase[i] = phase;
            }
    };
    for (int step = 1; step <= 50; ++step) {
        for (int i = 0; i < kRequests; ++i)
            if (requests[i].step == step) {
                cues[i] = (Manager().*plays[requests[i].kind])(kLong, 1.0f);
                ASSERT_NE(cues[i], nullptr) << "request " << i;
            }
        observe(step, kAfterRequest);
        Manager().Update(kSoundStep);
        observe(step, kAfterSoundUpdate);
        Clock().Update(kSoundStep);
        observe(step, kAfterClockUpdate);
    }
    for (int i = 0; i < kRequests; ++i) {
        SCOPED_TRACE(testing::Message() << "request " << i << " at step " << requests[i].step);
        EXPECT_EQ(startStep[i], requests[i].starts);
        EXPECT_EQ(startPhase[i], requests[i].atOnce ? kAfterRequest : kAfterClockUpdate);
    }
}

TEST_F(SoundManagerTest, HoldsFlushInSlotOrderAndAFullListTakesNoMore) {
    StartLevel(Manager(), Clock());
    Step(6);
    // Cues 0 to 61 play; 10 is free again, so the third hold lands before
    // the first two in the pool while it stays third in the list.
    std::vector<SoundCue*> cues;
    for (int i = 0; i < 62; ++i) cues.push_back(Manager().PlaySound(kLong, 1.0f));
    cues[10]->Stop();
    SoundCue* first = Manager().PlayOnBeat(kLong, 1.0f);
    SoundCue* second = Manager().PlayOnBeat(kOther, 1.0f);
    SoundCue* third = Manager().PlayOnBeat(kShort, 1.0f);
    ASSERT_EQ(third, cues[10]);
    ASSERT_LT(third, first);

    AudioTestSetJournal(true);
    Step(16);  // to the beat at 22
    AudioTestSetJournal(false);
    std::vector<int64_t> unpaused;
    for (const AudioJournalEntry& entry : AudioTestJournal())
        if (entry.call == AudioCall::kEventWritePaused && entry.value == 0.0) unpaused.push_back(entry.args[0]);
    EXPECT_EQ(unpaused, (std::vector<int64_t>{kLong, kOther, kShort}));
    for (SoundCue* cue : {first, second, third}) EXPECT_TRUE(Sounds(cue));

    SoundManager::StopAll();
    Step(6);
    std::vector<SoundCue*> held;
    for (int i = 0; i < kSoundHoldSlots; ++i) {
        held.push_back(Manager().PlayOnBeat(kLong, 1.0f));
        ASSERT_NE(held.back(), nullptr) << i;
    }
    EXPECT_EQ(Manager().PlayOnBeat(kLong, 1.0f), nullptr) << "the 33rd";
    EXPECT_NE(Manager().PlayOnHalfBeat(kLong, 1.0f), nullptr) << "another list";
    Step(17);  // to the beat at 45
    for (SoundCue* cue : held) EXPECT_TRUE(Sounds(cue));
}

TEST_F(SoundManagerTest, ADelayedSoundPlaysAfterItsCountOfUpdates) {
    const struct {
        float seconds;
        int update;  // max(1, trunc(60.1 x seconds))
    } delays[] = {{0.0f, 1}, {1.0f, 60}, {0.5f, 30}, {0.01f, 1}, {0.1f, 6}, {10.0f, 601}, {-2.0f, 1}};
    for (const auto& delay : delays) {
        SCOPED_TRACE(testing::Message() << delay.seconds << " s");
        SoundCue* cue = Manager().PlayDelayed(delay.seconds, kLong, 0.5f);
        ASSERT_NE(cue, nullptr);
        EXPECT_EQ(cue->GetState(), kSoundCuePrepared);
        EXPECT_EQ(cue->GetVolume().current, 0.5f);
        for (int update = 1; update <= delay.update; ++update) {
            Manager().Update(kSoundStep);
            EXPECT_EQ(Sounds(cue), update == delay.update) << "after update " << update;
        }
        EXPECT_EQ(cue->GetState(), kSoundCuePlaying);
    }
}

// The documented oddities of the pool.

TEST_F(SoundManagerTest, ASearchLandingOnAPreparedCuePlaysTheSoundItHolds) {
    StartLevel(Manager(), Clock());
    Step(6);
    SoundCue* held = Manager().PlayOnBeat(kLoose, 1.0f);
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->IsPlaying()) << "an event without length has no time to play";
    SoundCue* played = Manager().PlaySound(kLong, 0.3f);
    EXPECT_EQ(played, held);
    EXPECT_EQ(played->GetState(), kSoundCuePlaying);
    EXPECT_EQ(played->GetEventId(), kLoose);
    EXPECT_EQ(played->GetVolume().current, 0.3f) << "with the new volume";
    EXPECT_TRUE(Sounds(played));
    EXPECT_EQ(InstanceOf(played).eventId, kLoose);
    for (const AudioInstanceView& view : AudioTestInstances()) EXPECT_NE(view.eventId, kLong);
}

TEST_F(SoundManagerTest, AStopOfAllClearsHoldsButADelayedStartStillPlays) {
    StartLevel(Manager(), Clock());
    Step(6);
    SoundCue* playing = Manager().PlaySound(kShort, 1.0f);
    SoundCue* held = Manager().PlayOnBeat(kOther, 1.0f);
    SoundCue* delayed = Manager().PlayDelayed(0.5f, kLong, 1.0f);
    SoundManager::StopAll();
    for (SoundCue* cue : {playing, held, delayed}) {
        EXPECT_FALSE(Sounds(cue));
        EXPECT_EQ(cue->GetState(), kSoundCueDone);
    }
    Step(16);  // the beat at 22 flushes nothing
    EXPECT_FALSE(Sounds(held));
    Step(13);
    EXPECT_FALSE(Sounds(delayed)) << "after 29 updates";
    Step(1);
    EXPECT_TRUE(Sounds(delayed)) << "after 30 updates";
    EXPECT_EQ(delayed->GetState(), kSoundCuePlaying);
}

TEST_F(SoundManagerTest, ResumingAllUnpausesHeldSoundsBeforeTheirTick) {
    StartLevel(Manager(), Clock());
    Step(6);
    SoundCue* held = Manager().PlayOnBeat(kLong, 1.0f);
    SoundCue* playing = Manager().PlaySound(kOther, 1.0f);
    Manager().PauseAll();
    EXPECT_FALSE(Sounds(held));
    EXPECT_FALSE(Sounds(playing));
    Manager().ResumeAll();
    EXPECT_TRUE(Sounds(held)) << "sounding at update 6, the beat is at 22";
    EXPECT_TRUE(Sounds(playing));
    EXPECT_EQ(held->GetState(), kSoundCuePrepared);
}

}  // namespace

namespace {
std::vector<SoundPlayRequest> g_requests;
void RecordRequest(const SoundPlayRequest& request) { g_requests.push_back(request); }
float KeyAsVolume(int key) { return static_cast<float>(key) / 100.0f; }
}  // namespace

TEST_F(SoundManagerTest, TheObserverHearsEachRequestOnceWithItsTimingAndTheLevelVolumeCanBeSupplied) {
    g_requests.clear();
    SoundManager::SetPlayObserver(&RecordRequest);
    SoundManager::SetLevelVolumeSource(&KeyAsVolume);
    StartLevel(Manager(), Clock());
    Step(8);
    Manager().PlaySound(kLong, Manager().GetLevelVolume(2));
    Manager().PlayOnBeat(kLong, 0.5f);  // held: reported once, not again when it sounds
    Manager().PlayOnQuarterBeat(kLong, 0.25f);
    Manager().PlayDelayed(0.5f, kLong, 1.0f);
    Step(40);
    SoundManager::SetPlayObserver(nullptr);
    SoundManager::SetLevelVolumeSource(nullptr);
    EXPECT_EQ(Manager().GetLevelVolume(2), 1.0f) << "the music's value without a source";
    ASSERT_EQ(g_requests.size(), 4u);
    EXPECT_EQ(g_requests[0].timing, SoundTiming::kNow);
    EXPECT_FLOAT_EQ(g_requests[0].volume, 0.02f);
    EXPECT_EQ(g_requests[1].timing, SoundTiming::kBeat);
    EXPECT_EQ(g_requests[2].timing, SoundTiming::kQuarterBeat);
    EXPECT_EQ(g_requests[3].timing, SoundTiming::kDelayed);
    EXPECT_FLOAT_EQ(g_requests[3].delaySeconds, 0.5f);
    SoundManager::StopAll();
}

// Outside the level music the menus' clock runs: a sound held for a tick
// plays on its tick and gives its slot back; with no clock running it is
// dropped with one line. The level music's start takes what is still held
// over to the game clock, and its stop back.
TEST_F(SoundManagerTest, OutsideTheLevelMusicHeldSoundsWaitForTheMenusClockOrAreDropped) {
    BeatClock menu;
    struct Forget {
        ~Forget() { SoundManager::SetMenuBeatClock(nullptr); }
    } forget;
    menu.SetTempo(160.0f, 4.0f);
    menu.Start();
    SoundManager::SetMenuBeatClock(&menu);
    auto stepMenu = [&](int updates) {
        for (int i = 0; i < updates; ++i) {
            Manager().Update(kSoundStep);
            menu.Update(kSoundStep);
        }
    };
    // The game clock (running, no level music) is ten updates ahead and flushes nothing.
    Step(10);
    const struct {
        const char* name;
        PlayOperation play;
        int window;
        int nextTick;  // of the menus' clock, from its start
    } kinds[] = {
        {"beat", &SoundManager::PlayOnBeat, 5, 22},
        {"half beat", &SoundManager::PlayOnHalfBeat, 3, 11},
        {"quarter beat", &SoundManager::PlayOnQuarterBeat, 1, 6},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        menu.SetTempo(160.0f, 4.0f);
        menu.Start();
        stepMenu(kind.window + 1);
        std::vector<SoundCue*> held;
        for (int i = 0; i < kSoundHoldSlots; ++i) held.push_back((Manager().*kind.play)(kLong, 1.0f));
        ASSERT_NE(held.back(), nullptr);
        EXPECT_FALSE(Sounds(held[0]));
        stepMenu(kind.nextTick - kind.window - 1);
        for (SoundCue* cue : held) EXPECT_TRUE(Sounds(cue)) << "on the menus' tick";
        stepMenu(kind.window + 1);
        EXPECT_NE((Manager().*kind.play)(kOther, 1.0f), nullptr) << "the slots were given back";
        SoundManager::StopAll();
    }

    // Held in the menus when the level music starts: the game clock's first
    // tick plays it, its start (the first bar), also when it starts after the music.
    menu.SetTempo(160.0f, 4.0f);
    menu.Start();
    stepMenu(6);
    SoundCue* carried = Manager().PlayOnBeat(kLong, 1.0f);
    Clock().SetTempo(160.0f, 4.0f);  // stopped until its start
    Manager().StartLevelMusic(nullptr);
    stepMenu(30);
    EXPECT_FALSE(Sounds(carried)) << "the menus' beat at 22 is not the level's";
    Clock().Start();
    EXPECT_TRUE(Sounds(carried));
    Manager().StopLevelMusic();
    stepMenu(2);  // 16 updates after the menus' beat at 22
    SoundCue* after = Manager().PlayOnBeat(kOther, 1.0f);
    ASSERT_NE(after, nullptr) << "the menus' clock again";
    EXPECT_EQ(after->GetState(), kSoundCuePrepared);

    // The menus' clock goes: what it held is dropped, and so is what comes after.
    {
        CapturedLog log;
        SoundManager::SetMenuBeatClock(nullptr);
        EXPECT_EQ(after->GetState(), kSoundCueDone);
        EXPECT_EQ(Manager().PlayOnHalfBeat(kShort, 1.0f), nullptr);
        EXPECT_EQ(CapturedLog::Lines(),
                  (std::vector<std::string>{"sound: event 2003 waits for a beat, but no beat clock runs; dropped",
                                            "sound: event 2002 waits for a beat, but no beat clock runs; dropped"}));
    }
    // A stopped clock is no clock.
    SoundManager::SetMenuBeatClock(&menu);
    menu.Stop();
    CapturedLog log;
    EXPECT_EQ(Manager().PlayOnQuarterBeat(kShort, 1.0f), nullptr);
    EXPECT_EQ(CapturedLog::Lines().size(), 1u);
    Step(60);
    EXPECT_EQ(Manager().PlayOnBeat(kShort, 1.0f), nullptr) << "nor does the game clock flush outside the level music";
}
