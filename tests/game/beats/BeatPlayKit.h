#pragma once
// Pieces for the tests of beat types that play into the run: the run records,
// modes, worlds and a fresh save image, the popups and rumbles the beats ask
// for, and, for the tests that hear sounds, the sound manager on a small data
// directory with every play request recorded.

#include <memory>
#include <string>
#include <vector>

#include "engine/effects/EffectsFormat.h"
#include "engine/effects/EffectsResource.h"
#include "engine/resource/ResourceDatabase.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/PlayerPopups.h"
#include "tests/engine/effects/EffectsTestSupport.h"
#include "tests/game/beats/BeatTestKit.h"
#include "tests/game/levels/LevelsTestSupport.h"
#include "tests/support/TempDir.h"

// A popup as the observer saw it, its text copied.
struct SeenPopup {
    PlayerPopup popup;
    std::string text;
};

class BeatPlayTest : public BeatTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The template's instance for player 0 at (x, y), owned by the test.
    BeatInstance* Place(BeatTemplate* beatTemplate, float x, float y, uint8_t flag = 0);
    // Player 0's score.
    static int32_t Score();
    // The small rumbles queued on player 0's slot.
    static int Rumbles();
    // Marks the world's special level completed (at difficulty 0).
    static void CompleteSpecialLevel(int world);
    // Gives templates an effects file with "Idle" (0), "Third" (1); slot 0
    // and slot 2 name them.
    void GiveEffects(BeatTemplate& beatTemplate);

    static std::vector<SeenPopup>& Popups();

private:
    std::unique_ptr<CountingFlatMaterial> m_flat;
    std::string m_effectBytes;
    EffectsResource* m_effects = nullptr;
};

// The sound manager started on a data directory of the test sound project;
// level volumes are key / 1000.
class BeatSoundTest : public BeatPlayTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static std::vector<SoundPlayRequest>& Sounds();
    static float VolumeOfKey(int key) { return static_cast<float>(key) / 1000.0f; }

private:
    TempDir m_temp;
};
