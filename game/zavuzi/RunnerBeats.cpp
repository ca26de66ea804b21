/*
 * Keeps one installed RunnerBeats pointer and answers with a do-nothing object while it is null,
 * so callers can use the returned reference without a check.
 */
#include "game/zavuzi/RunnerBeats.h"

namespace {

class NoRunnerBeats : public RunnerBeats {
public:
    void ReachBodies() override {}
    void DispatchContacts() override {}
    void UpdateManager(BeatManager*, float) override {}
    BeatManager* GetManager(int) override { return nullptr; }
    BeatFace* GetCannonBase(int) override { return nullptr; }
};

NoRunnerBeats g_noRunnerBeats;
RunnerBeats* g_runnerBeats = nullptr;

}  // namespace

// Only the pointer is kept, so it must be set to null before the object dies.
void SetRunnerBeats(RunnerBeats* beats) { g_runnerBeats = beats; }

RunnerBeats& GetRunnerBeats() { return g_runnerBeats != nullptr ? *g_runnerBeats : g_noRunnerBeats; }
