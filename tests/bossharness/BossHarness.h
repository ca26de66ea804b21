#pragma once
// A boss fought headless: the real boss class and its states on the game
// beat clock (160 BPM, 4 beats a bar, started with the run), the tuning
// values, a scripted runner as player 0 (the only active player), a seeded
// random source, the sound manager's play requests recorded and its level
// volumes supplied, and recording boss services. A script runs at 60 steps
// a second and each step writes one trace line: the step, the state id, the
// phase, the music level, the ambient volume, the runner, the body
// positions, the sounds asked for and the boss services' events. A script
// replayed gives the same trace.
//
// The sound manager must exist (see BossHarnessSound.h); one harness at a
// time. The harness starts the run as a fresh start of the level does
// (ClearCheckpoint, then Setup) and ends it as leaving the level does
// (Abort, then the boss deleted).

#include <cstdint>
#include <memory>
#include <string>

#include "tests/bossharness/BossHarnessKind.h"
#include "tests/bossharness/BossScript.h"
#include "tests/bossharness/RecordingBossServices.h"
#include "tests/bossharness/ScriptedRunner.h"

constexpr float kBossHarnessStep = 1.0f / 60.0f;

struct BossHarnessSetup {
    // The level volume of each key; null answers 0.5 for every key.
    float (*levelVolume)(int key) = nullptr;
    uint32_t seed = 1;
    float startX = 0.0f;
    // Every boss service call into the journal from the start.
    bool journal = false;
};

class BossHarness {
public:
    explicit BossHarness(const BossHarnessKind& kind, const BossHarnessSetup& setup = BossHarnessSetup());
    ~BossHarness();
    BossHarness(const BossHarness&) = delete;
    BossHarness& operator=(const BossHarness&) = delete;

    // One step of 1/60 s: the runner, the beat clock, the boss, the sound
    // manager; with trace, the step's line appended to it.
    void Step(std::string* trace);
    // One action, now; false with the reason for a field the kind lacks or
    // values that do not fit it.
    bool Apply(const BossScriptAction& action, std::string* error);
    // steps more steps, each one's actions first: an action acts at the
    // harness step it names (counted from the harness's start), and those of
    // steps already made are skipped. False at the first action that fails
    // (the trace holds the steps before it).
    bool Run(const BossScript& script, int steps, std::string* trace, std::string* error);
    // Parses and runs the kind's defeat script.
    bool RunDefeat(std::string* trace, std::string* error);

    LevelBoss& GetBoss() { return *m_boss; }
    template <class Boss>
    Boss& GetBossAs() {
        return static_cast<Boss&>(*m_boss);
    }
    ScriptedRunner& GetRunner() { return m_runner; }
    RecordingBossServices& GetServices() { return m_services; }
    int GetStep() const { return m_step; }
    // The sound requests of the current step, as the trace writes them.
    const std::string& GetStepSounds() const { return m_sounds; }

private:
    const BossHarnessKind& m_kind;
    ScriptedRunner m_runner;
    RecordingBossServices m_services;
    std::unique_ptr<LevelBoss> m_boss;
    std::string m_sounds;
    int m_step = 0;
    bool m_wasActive = false;
};
