#include "game/ui/WorldMapScreen.h"

namespace {

struct WorldMapState {
    int selected = 0;
    int previous = 0;
};
WorldMapState g_worldMap;

}  // namespace

namespace WorldMapScreen {

void SetSelectedWorld(int world) {
    g_worldMap.selected = world;
    g_worldMap.previous = world;
}

int GetSelectedWorld() { return g_worldMap.selected; }

}  // namespace WorldMapScreen
