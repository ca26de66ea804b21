#include "game/zavuzi/PlayUi.h"

namespace {

class NoPlayUi : public PlayUi {
public:
    void StartRetroTransition(int, int) override {}
};

NoPlayUi g_noPlayUi;
PlayUi* g_playUi = nullptr;

}  // namespace

void SetPlayUi(PlayUi* ui) { g_playUi = ui; }

PlayUi& GetPlayUi() { return g_playUi != nullptr ? *g_playUi : g_noPlayUi; }
