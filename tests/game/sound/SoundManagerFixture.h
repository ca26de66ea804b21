#pragma once
// The sound manager made on a data directory whose project has the groups
// the sound-group slots bind and a few events of its own without group
// (ready without a bank), at full volumes, and the game beat clock
// restarted for each test at 160 BPM, 4 beats per bar: a beat every 22 or
// 23 steps.

#include <gtest/gtest.h>

#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/game/sound/SoundTestSupport.h"
#include "tests/game/sound/SoundTestView.h"

class SoundManagerTest : public SoundTest {
protected:
    static constexpr int kLong = 2000;   // a minute, instances for the whole pool
    static constexpr int kLoose = 2001;  // no length
    static constexpr int kShort = 2002;  // 200 ms
    static constexpr int kOther = 2003;  // a minute

    static AudioProjectDef ManagerProject() {
        AudioProjectDef project;
        project.groups = DemoSoundProject().groups;
        project.events = {{kLong, "long", -1, 60000, 80, 1},
                          {kLoose, "loose", -1, -1, 8, 1},
                          {kShort, "short", -1, 200, 8, 1},
                          {kOther, "other", -1, 60000, 8, 1}};
        return project;
    }

    // The project the test's data directory holds.
    virtual AudioProjectDef Project() const { return ManagerProject(); }

    void SetUp() override {
        AudioTestReset();
        m_saved = {Tuning::SoundDisable, Tuning::SoundMasterVolume, Tuning::SoundMusicVolume, Tuning::SoundSfxVolume};
        // Full volumes, so that a cue's loudness is its own unless a test says otherwise.
        Tuning::SoundDisable = false;
        Tuning::SoundMasterVolume = 1.0f;
        Tuning::SoundMusicVolume = 1.0f;
        Tuning::SoundSfxVolume = 1.0f;
        WriteSoundData(m_temp, Project(), SoundProjectBytes(Project()));
        StartServices();
        CreateGameBeatClock();
        Clock().SetTempo(160.0f, 4.0f);
        Clock().Start();
        SoundManager::Create();
        PumpLoads();
    }
    void TearDown() override {
        PumpLoads();
        SoundManager::Destroy();
        Clock().Stop();
        Tuning::SoundDisable = m_saved.disable;
        Tuning::SoundMasterVolume = m_saved.master;
        Tuning::SoundMusicVolume = m_saved.music;
        Tuning::SoundSfxVolume = m_saved.sfx;
        SoundTest::TearDown();
    }

    static BeatClock& Clock() { return *GetGameBeatClock(); }
    static SoundManager& Manager() { return *SoundManager::Instance(); }
    // Fixed steps of a level: the sound manager's update, then the clock's.
    static void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            Manager().Update(kSoundStep);
            Clock().Update(kSoundStep);
        }
    }
    static AudioInstanceView InstanceOf(const SoundCue* cue) { return SoundInstance(cue->GetEvent().GetHandle()); }
    // Bound, playing and not paused in the layer.
    static bool Sounds(const SoundCue* cue) {
        AudioInstanceView view = {};
        return FindSoundInstance(cue->GetEvent().GetHandle(), &view) && view.playing && !view.paused;
    }

    struct SavedTuning {
        bool disable;
        float master;
        float music;
        float sfx;
    };
    SavedTuning m_saved = {};
};
