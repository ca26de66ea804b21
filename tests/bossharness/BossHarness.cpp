/*
 * Fights one boss under fixed time steps and writes down what happens. The constructor points the
 * sound, random and service hooks at this harness, puts its runner in player slot 0 and then makes
 * the boss; the destructor takes all that back. Run hands the script's due actions to Apply before
 * each Step, and Step advances every part once and appends a trace line. The file-level pointers
 * connect the plain-function hooks to the live harness.
 */
#include "tests/bossharness/BossHarness.h"

#include <cstdio>
#include <cstring>

#include "game/bosses/LevelBoss.h"
#include "game/levels/GameRandom.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayersManager.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

BossHarness* g_harness = nullptr;
// HearSound and LevelVolume get no context argument, so they find their data through globals. A
// second live harness would take over the first one's.
std::string* g_sounds = nullptr;
float (*g_levelVolume)(int key) = nullptr;
uint32_t g_randomState = 1;
GameRandomSource g_previousRandom = nullptr;

// A 31-bit linear congruential sequence: the same seed, the same draws.
int32_t SeededDraw() {
    // The unsigned product wraps modulo 2^32. Seed 1 gives state 1103527590 and draw 551763795:
    // the shift drops the lowest bit, which merely alternates, and keeps the draw non-negative.
    g_randomState = g_randomState * 1103515245u + 12345u;
    return static_cast<int32_t>((g_randomState >> 1) & 0x7fffffffu);
}

float LevelVolume(int key) { return g_levelVolume != nullptr ? g_levelVolume(key) : 0.5f; }

void HearSound(const SoundPlayRequest& request) {
    if (g_sounds == nullptr) return;
    static const char kTiming[] = {'n', 'b', 'h', 'q', 'd'};
    char text[48];
    std::snprintf(text, sizeof(text), "%s%d@%.3f%c", g_sounds->empty() ? "" : " ", request.eventIndex, request.volume,
                  kTiming[static_cast<int>(request.timing)]);
    *g_sounds += text;
}

bool CheckValues(const BossScriptAction& action, size_t least, size_t most, std::string* error) {
    if (action.values.size() >= least && action.values.size() <= most) return true;
    if (error != nullptr)
        *error = "line " + std::to_string(action.line) + ": field " + action.field + " takes " + std::to_string(least) +
                 (most != least ? " to " + std::to_string(most) : "") + " values";
    return false;
}

}  // namespace

BossHarness::BossHarness(const BossHarnessKind& kind, const BossHarnessSetup& setup) : m_kind(kind) {
    g_harness = this;
    m_sounds.reserve(256);
    g_sounds = &m_sounds;
    g_levelVolume = setup.levelVolume;
    SoundManager::SetPlayObserver(HearSound);
    SoundManager::SetLevelVolumeSource(LevelVolume);
    g_randomState = setup.seed;
    g_previousRandom = SetGameRandomSource(SeededDraw);
    m_services.SetJournal(setup.journal);
    SetBossServices(&m_services);

    // The players' objects are made on first use and take their slots then:
    // the runner goes in after them.
    m_wasActive = IsPlayerActive(0);
    ActivatePlayer(0);
    SetPlayer(0, &m_runner);
    m_runner.Start(setup.startX);

    CreateGameBeatClock();
    BeatClock* clock = GetGameBeatClock();
    // The clock can be left over from an earlier harness, since creation keeps the one there is,
    // so the tempo is set anew before each run.
    clock->SetTempo(160.0f, 4.0f);
    clock->Start();
    if (SoundManager* manager = GetSoundManager()) {
        manager->SetMusicLevel(0);
        manager->SyncMusicLevel();
    }

    // Made last, so that what Setup draws or plays already goes through the hooks. Sounds heard
    // then stay in m_sounds and appear in the first step's line.
    m_boss.reset(m_kind.make());
    m_boss->ClearCheckpoint();
    m_boss->Setup();
}

BossHarness::~BossHarness() {
    // The boss goes first, while the clock, the runner, the services and the hooks are still there
    // for its Abort.
    m_boss->Abort();
    m_boss.reset();
    GetGameBeatClock()->Stop();
    // The slot must not keep pointing at m_runner, which dies with the harness.
    SetPlayer(0, &GetPlayerObject(0));
    if (!m_wasActive) DeactivatePlayer(0);
    SetBossServices(nullptr);
    SetGameRandomSource(g_previousRandom);
    SoundManager::SetPlayObserver(nullptr);
    SoundManager::SetLevelVolumeSource(nullptr);
    g_sounds = nullptr;
    g_levelVolume = nullptr;
    g_harness = nullptr;
}

void BossHarness::Step(std::string* trace) {
    // The order decides what the boss sees: by its Update the runner has moved and the clock has
    // advanced for this same step. Changing it shifts every recorded trace.
    m_runner.Step(kBossHarnessStep);
    GetGameBeatClock()->Update(kBossHarnessStep);
    m_boss->Update(kBossHarnessStep);
    SoundManager* manager = GetSoundManager();
    if (manager != nullptr) manager->Update(kBossHarnessStep);
    if (trace != nullptr) {
        char line[256];
        int music = manager != nullptr ? manager->GetMusicLevel() : 0;
        std::snprintf(line, sizeof(line), "%d state %d phase %d music %d runner %.3f%s", m_step, m_boss->GetStateId(),
                      m_kind.phase(*m_boss), music, m_runner.x, m_runner.hit ? " hit" : "");
        *trace += line;
        Vector4 positions[kBossHarnessMaxPositions];
        int count = m_kind.positions(*m_boss, positions);
        for (int i = 0; i < count && i < kBossHarnessMaxPositions; ++i) {
            std::snprintf(line, sizeof(line), " | %.3f %.3f %.3f", positions[i].x, positions[i].y, positions[i].z);
            *trace += line;
        }
        if (!m_sounds.empty()) *trace += " | sounds " + m_sounds;
        if (!m_services.Events().empty()) *trace += " | " + m_services.Events();
        *trace += '\n';
    }
    // Emptied with or without a trace, so a line holds only what came after the previous step,
    // including what this step's actions caused.
    m_sounds.clear();
    m_services.Events().clear();
    ++m_step;
}

bool BossHarness::Apply(const BossScriptAction& action, std::string* error) {
    switch (action.action) {
        case BossAction::kSet: {
            const BossHarnessField* field = nullptr;
            for (int i = 0; i < m_kind.fieldCount; ++i)
                if (action.field == m_kind.fields[i].name) field = &m_kind.fields[i];
            if (field == nullptr) {
                if (error != nullptr)
                    *error =
                        "line " + std::to_string(action.line) + ": " + m_kind.name + " has no field " + action.field;
                return false;
            }
            // Only the kind's table says what lies at this address. A type that differs from the
            // member's would write the wrong width or format.
            void* address = field->address(*m_boss);
            switch (field->type) {
                case BossFieldType::kBool:
                    if (!CheckValues(action, 1, 1, error)) return false;
                    *static_cast<bool*>(address) = action.values[0] != 0.0f;
                    break;
                case BossFieldType::kByte:
                    // The value must lie in 0 to 255 to convert; a fraction is cut off, so 2.9
                    // stores 2.
                    if (!CheckValues(action, 1, 1, error)) return false;
                    *static_cast<uint8_t*>(address) = static_cast<uint8_t>(action.values[0]);
                    break;
                case BossFieldType::kInt:
                    if (!CheckValues(action, 1, 1, error)) return false;
                    *static_cast<int32_t*>(address) = static_cast<int32_t>(action.values[0]);
                    break;
                case BossFieldType::kFloat:
                    if (!CheckValues(action, 1, 1, error)) return false;
                    *static_cast<float*>(address) = action.values[0];
                    break;
                case BossFieldType::kVector: {
                    if (!CheckValues(action, 1, 4, error)) return false;
                    float* v = &static_cast<Vector4*>(address)->x;
                    // All four components are written: values 3 and 5 give (3, 5, 0, 0), not the
                    // old z and w.
                    for (size_t i = 0; i < 4; ++i) v[i] = i < action.values.size() ? action.values[i] : 0.0f;
                    break;
                }
            }
            return true;
        }
        case BossAction::kHit:
            m_runner.hit = true;
            return true;
        case BossAction::kRelease:
            m_runner.hit = false;
            return true;
        case BossAction::kMove:
            // Relies on Parse having refused a move without a value; an action built by hand must
            // bring one.
            m_runner.moveState = static_cast<int>(action.values[0]);
            return true;
        case BossAction::kCheckpoint:
            // Runner and boss save together, so that a later restart takes both back to the same
            // point.
            m_runner.SetCheckpoint(m_runner.x, 0.0f);
            m_boss->SaveCheckpoint();
            return true;
        case BossAction::kRestart:
            // As the challenge restarts a boss level after a bonk.
            m_runner.Restart();
            m_boss->Reset();
            // Comes after Reset so that the saved state has the last word; with no checkpoint the
            // boss stays as Reset left it.
            if (m_boss->HasCheckpoint()) m_boss->RestoreCheckpoint();
            return true;
        case BossAction::kPause:
            m_boss->PauseSound();
            return true;
        case BossAction::kResume:
            m_boss->ResumeSound();
            return true;
        case BossAction::kFinish:
            m_boss->Finish();
            m_runner.Start(m_runner.startX);
            return true;
        case BossAction::kLeave:
            DeactivatePlayer(0);
            return true;
        case BossAction::kJoin:
            ActivatePlayer(0);
            return true;
    }
    return false;
}

bool BossHarness::Run(const BossScript& script, int steps, std::string* trace, std::string* error) {
    // Finds the first action not yet due in earlier steps. With m_step at 100, an action at step
    // 99 is skipped and one at step 100 still acts.
    size_t next = 0;
    while (next < script.actions.size() && script.actions[next].step < m_step) ++next;
    // From step 0, a call for 60 steps covers steps 0 to 59. An action at step 60 waits for
    // another Run with the same script.
    for (int i = 0; i < steps; ++i) {
        while (next < script.actions.size() && script.actions[next].step <= m_step) {
            // Actions of this step that came before the failing one have already taken effect, but
            // the step itself is not made.
            if (!Apply(script.actions[next], error)) return false;
            ++next;
        }
        Step(trace);
    }
    return true;
}

bool BossHarness::RunDefeat(std::string* trace, std::string* error) {
    BossScript script;
    if (!script.Parse(m_kind.defeatScript, error)) return false;
    // Needs a harness that has not stepped yet: Run would pass over the actions of steps already
    // made.
    return Run(script, m_kind.defeatSteps, trace, error);
}
