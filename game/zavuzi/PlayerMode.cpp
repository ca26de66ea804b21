#include "game/zavuzi/PlayerMode.h"

#include "game/tuning/TuningValues.h"

namespace {

constexpr int kPlayerModeCount = 4;

const ModeRecord kModeRecords[kModeLevelCount] = {
    {0, &Tuning::XScoreMultiplierNether}, {1, &Tuning::XScoreMultiplierHyper}, {2, &Tuning::XScoreMultiplierMega},
    {3, &Tuning::XScoreMultiplierSuper},  {4, &Tuning::XScoreMultiplierUltra}, {5, &Tuning::XScoreMultiplierExtra},
};

PlayerMode g_modes[kPlayerModeCount] = {
    {0, kStartModeLevel}, {1, kStartModeLevel}, {2, kStartModeLevel}, {3, kStartModeLevel}};

}  // namespace

const ModeRecord* PlayerMode::GetRecord() const {
    return &kModeRecords[level < kModeLevelCount ? level : kStartModeLevel];
}

void CreatePlayerModes() {
    for (PlayerMode& mode : g_modes) mode.level = kStartModeLevel;
}

void DestroyPlayerModes() {}

PlayerMode* GetPlayerMode(int player) {
    if (player < 0 || player >= kPlayerModeCount) return nullptr;
    return &g_modes[player];
}
