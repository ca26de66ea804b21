#include "bench/support/BenchLevels.h"

#include <cstdio>
#include <cstdlib>

#include "tools/mkdata/DemoLevels.h"

namespace {

// The demo level's own stretch of play: what lies between its start marker
// and its end beat, and the x the stretch repeats at.
constexpr int32_t kStretchFrom = 4;
constexpr int32_t kStretchLength = 40;
constexpr int32_t kGroundTile = 16;

}  // namespace

ChallengeDef GeneratedLevel(int objects) {
    const ChallengeDef demo = DemoLevelOneOne();
    std::vector<ChallengeObjectDef> stretch;
    ChallengeObjectDef start;
    ChallengeObjectDef end;
    for (const ChallengeObjectDef& object : demo.objects) {
        if (object.name == "LevelStart")
            start = object;
        else if (object.name == "LevelEnd")
            end = object;
        else
            stretch.push_back(object);
    }
    ChallengeDef level;
    level.objects.push_back(start);
    int32_t lastX = start.x;
    const int inStretch = objects - 2;
    for (int i = 0; i < inStretch; ++i) {
        ChallengeObjectDef object = stretch[static_cast<size_t>(i) % stretch.size()];
        object.x += static_cast<int32_t>(i / static_cast<int>(stretch.size())) * kStretchLength;
        if (object.x > lastX) lastX = object.x;
        level.objects.push_back(object);
    }
    // As far past the last object as the demo's end lies past its last.
    end.x = lastX + (end.x - stretch.back().x);
    level.objects.push_back(end);

    // The demo's ground tiles and rail, under every stretch.
    const int32_t stretches = (end.x - kStretchFrom) / kStretchLength + 1;
    for (int32_t x = -kGroundTile; x <= end.x + kGroundTile; x += kGroundTile)
        level.tiles.push_back(ChallengeTileDef{1, x, 0, false});
    for (const ChallengeTileDef& tile : demo.tiles) {
        if (!tile.rail) continue;
        for (int32_t k = 0; k < stretches; ++k)
            level.tiles.push_back(ChallengeTileDef{tile.number, tile.x + k * kStretchLength, tile.y, true});
    }
    return level;
}

void WriteGeneratedLevel(const std::string& dataDir, int objects) {
    std::string error;
    if (!WriteChallengeFile(dataDir + "/Gameplay/Level1/1-1.challenge", GeneratedLevel(objects), &error)) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        std::exit(1);
    }
}
