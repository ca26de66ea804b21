/*
 * Holds the one installed PlayUi pointer and hands out a do-nothing object in its place while none
 * is installed, so callers need no null test.
 */
#include "game/zavuzi/PlayUi.h"

namespace {

class NoPlayUi : public PlayUi {
public:
    void ShowScorePopup(int, int32_t) override {}
    void SetLives(int, int32_t) override {}
    void ShowMode(int, uint32_t) override {}
    void ShowDanceBonus(int) override {}
    void ShowLoopBonus(int) override {}
    void SetCoin(int, bool) override {}
    void ShowCostumePopup(int, int) override {}
    void ShowTutorialPrompt(Resource*) override {}
    void SetTutorialPromptPosition(Resource*, float, float) override {}
    void PlayCollectOutro(int) override {}
    void ShowTargetBonus(int) override {}
    void ShowCheckpoint() override {}
    void SetKeyPalacePending() override {}
    void SetCharacterUnlockPending() override {}
    void StartRetroTransition(int, int) override {}
};

NoPlayUi g_noPlayUi;
PlayUi* g_playUi = nullptr;

}  // namespace

void SetPlayUi(PlayUi* ui) { g_playUi = ui; }

// The choice is made anew at each call. A reference kept across SetPlayUi still names the earlier
// object, so fetch it again for each use.
PlayUi& GetPlayUi() { return g_playUi != nullptr ? *g_playUi : g_noPlayUi; }
