// Every test of this program sees the game's own HUD and in-game screen
// behind the play layer's UI face, as the running game does.
#include <gtest/gtest.h>

#include "game/app/PlayHooks.h"

namespace {

class PlayUiInstalled : public ::testing::Environment {
public:
    void SetUp() override { InstallPlayUi(); }
    void TearDown() override { RemovePlayUi(); }
};

[[maybe_unused]] ::testing::Environment* const kPlayUi = ::testing::AddGlobalTestEnvironment(new PlayUiInstalled);

}  // namespace
