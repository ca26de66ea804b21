#pragma once
// Pieces for the obstacle, blockable and hazard beat tests: a runner whose
// act state, rail contact and boss-level flag the test sets and that counts
// its hits, the sound manager on a small data directory with every play
// request recorded (each volume key answering key / 1000, so the volume
// shows the key), a note player that picks a set note, the worlds, run
// records, modes and save statistics, and scripted GameRand draws.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "game/beats/BeatInstance.h"
#include "game/save/RunRecord.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "tests/game/beats/BeatTestKit.h"
#include "tests/support/TempDir.h"

class LevelBoss;

// The play requests the sound manager was asked for, oldest first.
std::vector<SoundPlayRequest>& BeatFamilyTestSounds();

class FamilyRunner : public StandInRunner {
public:
    FamilyRunner() : StandInRunner(0) {}

    int GetActState() const override { return actState; }
    void SetHit(bool value) override {
        ++hitCalls;
        hit = value;
    }
    void SetBonkFlag(PlayerBonkFlag flag) override { bonkFlags.push_back(flag); }
    bool HasRailContact() const override { return railContact; }
    bool IsBossLevel() const override { return bossLevel; }

    int actState = kActStateIdle;
    bool railContact = false;
    bool bossLevel = false;
    int hitCalls = 0;
    std::vector<PlayerBonkFlag> bonkFlags;
};

class BeatFamilyTest : public BeatTest {
protected:
    static constexpr int kNote = 7;  // what the note player picks

    void SetUp() override;
    void TearDown() override;

    // A template kept until every instance made in the test is gone.
    template <class Template, class... Args>
    Template& Own(Args&&... args) {
        m_templates.emplace_back(new Template(std::forward<Args>(args)...));
        return static_cast<Template&>(*m_templates.back());
    }
    // The template's instance for player 0 at (x, y) with the placement flag, owned by the test.
    BeatInstance* MakeBeat(BeatTemplate* beatTemplate, float x, float y, uint8_t flag = 1);
    // The current world and level; a boss (owned by the world's new challenge) or none.
    void PlayLevel(int world, int level, LevelBoss* boss = nullptr);
    // The instance's spawn trigger fired (the runner put back where it was).
    void Spawn(BeatInstance* instance);
    // One 60 Hz step: the runner moves, then the instance updates (triggers and template).
    void Step(BeatInstance* instance, int steps = 1);

    static int32_t Score() { return GetRunRecord(0)->GetScore(); }
    static std::vector<SoundPlayRequest>& Sounds();
    // The next GameRand draws, in order (then 0).
    static void ScriptDraws(const std::vector<int32_t>& draws);
    static float KeyVolume(int key) { return static_cast<float>(key) / 1000.0f; }

    FamilyRunner m_player;
    TempDir m_temp;
    std::vector<std::unique_ptr<BeatTemplate>> m_templates;
    std::vector<std::unique_ptr<BeatInstance>> m_beats;
};
