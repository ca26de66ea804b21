/*
 * Keeps a pointer to the installed level flow and falls back to a do-nothing object, so
 * GetLevelFlow can return a reference even when null is installed.
 */
#include "game/zavuzi/LevelFlow.h"

namespace {

class NoLevelFlow : public LevelFlow {
public:
    bool GetLevelEnd(float*, float*) override { return false; }
    void CompleteLevel() override {}
    void RestartLevel(const float*) override {}
};

NoLevelFlow g_noLevelFlow;
LevelFlow* g_levelFlow = nullptr;

}  // namespace

void SetLevelFlow(LevelFlow* flow) { g_levelFlow = flow; }

LevelFlow& GetLevelFlow() { return g_levelFlow != nullptr ? *g_levelFlow : g_noLevelFlow; }
