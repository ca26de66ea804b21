// The world map's path from save games: every move of the path with the
// target unlocked or locked, and which world is revealed and which covers
// and arrows show for unlock and revealed flags as a save holds them.

#include <gtest/gtest.h>

#include <cstdint>

#include "game/save/SaveGame.h"
#include "game/ui/WorldMapRules.h"
#include "tests/game/ui/WorldMapSaves.h"

namespace {

constexpr uint32_t kAll = 0x1F;

class WorldMapRulesTest : public testing::Test {
protected:
    void TearDown() override { ResetSaveGameData(*SaveGame::GetData()); }
};

}  // namespace

TEST_F(WorldMapRulesTest, MovesFollowThePathOnlyIntoUnlockedWorlds) {
    struct Case {
        int selected;
        WorldMapDirection direction;
        uint32_t unlocked;
        int target;  // -1: the selection stays
    };
    const WorldMapDirection up = kWorldMapUp, down = kWorldMapDown, left = kWorldMapLeft, right = kWorldMapRight;
    const Case cases[] = {
        // Every branch of the path with every world unlocked.
        {0, up, kAll, -1},
        {0, down, kAll, -1},
        {0, left, kAll, -1},
        {0, right, kAll, 1},
        {1, up, kAll, 0},
        {1, down, kAll, -1},
        {1, left, kAll, 0},
        {1, right, kAll, 2},
        {2, up, kAll, -1},
        {2, down, kAll, 3},
        {2, left, kAll, 1},
        {2, right, kAll, -1},
        {3, up, kAll, 2},
        {3, down, kAll, -1},
        {3, left, kAll, 2},
        {3, right, kAll, 4},
        {4, up, kAll, -1},
        {4, down, kAll, 3},
        {4, left, kAll, -1},
        {4, right, kAll, -1},
        // Toward a locked world nothing moves.
        {0, right, 0x01, -1},
        {1, right, 0x03, -1},
        {2, down, 0x07, -1},
        {3, right, 0x0F, -1},
        // A locked selection (set from outside) still moves into unlocked worlds,
        // and back along the path into a world a save has locked.
        {3, up, 0x05, 2},
        {3, right, 0x11, 4},
        {1, left, 0x02, -1},
        // Retro worlds are not on the map.
        {4, right, 0x7F, -1},
        {5, left, 0x7F, -1},
        {-1, right, kAll, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.selected << " direction " << c.direction << " unlocked 0x"
                                        << std::hex << c.unlocked);
        LoadWorldMapSave(c.unlocked, 0);
        EXPECT_EQ(WorldMapMove(c.selected, c.direction), c.target);
    }
}

TEST_F(WorldMapRulesTest, RevealsTheLowestNewWorldAndShowsCoversAndArrowsByTheFlags) {
    struct Case {
        const char* what;
        uint32_t unlocked;
        uint32_t revealed;
        int reveal;
        bool cover[6];  // "world%dUnlocked" 2 to 5
        bool arrow[5];  // "arrow%d" 1 to 4
    };
    const Case cases[] = {
        {"a new save", 0x01, 0x00, -1, {0, 0, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},
        {"two new worlds, the lower first", 0x07, 0x00, 1, {0, 0, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},
        {"the second one on the next visit", 0x07, 0x02, 2, {0, 0, 0, 1, 1, 0}, {0, 1, 0, 0, 0}},
        {"a gap below a revealed world", 0x0B, 0x08, 1, {0, 0, 1, 1, 0, 0}, {0, 0, 0, 1, 0}},
        {"world 4 new", 0x1F, 0x0F, 4, {0, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 0}},
        {"everything revealed", 0x1F, 0x1F, -1, {0, 0, 0, 0, 0, 1}, {0, 1, 1, 1, 1}},
        {"flags of locked worlds count for nothing", 0x01, 0x1E, -1, {0, 0, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},
        {"world 0 and the retro worlds are never revealed", 0x61, 0x00, -1, {0, 0, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadWorldMapSave(c.unlocked, c.revealed);
        EXPECT_EQ(FindWorldToReveal(), c.reveal);
        WorldMapPath path = GetWorldMapPath();
        for (int n = 2; n <= 5; ++n) EXPECT_EQ(path.cover[n], c.cover[n]) << "world" << n << "Unlocked";
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(path.arrow[n], c.arrow[n]) << "arrow" << n;
    }
}
