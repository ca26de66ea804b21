#include "tools/mkdata/DemoLevels.h"

#include <filesystem>
#include <system_error>

#include "tools/mkdata/DemoWorldLevels.h"

ChallengeDef DemoLevelOneOne() {
    ChallengeDef level;
    // Tile 1 of each list: the ground box and the straight rail. The ground
    // starts a tile before the start marker: the run-in begins 15.9 short of it.
    for (int32_t x : {-16, 0, 16, 32}) level.tiles.push_back(ChallengeTileDef{1, x, 0, false});
    level.tiles.push_back(ChallengeTileDef{1, 20, 0, true});

    level.objects.push_back(ChallengeObjectAt("LevelStart", 2, 0));
    for (int32_t x : {8, 10, 12, 22, 24}) {
        ChallengeObjectDef coin = ChallengeObjectAt("Gold", x, 1);
        coin.params = GoldParams(0);
        level.objects.push_back(coin);
    }
    level.objects.push_back(ChallengeObjectAt("Obstacle", 16, 0));
    level.objects.push_back(ChallengeObjectAt("CheckPoint", 28, 0));
    level.objects.push_back(ChallengeObjectAt("Gold", 36, 1));
    level.objects.push_back(ChallengeObjectAt("Obstacle", 40, 0));
    // The end beat takes the exit from its placement, not from its library
    // record: without it finishing the level would open no next one.
    ChallengeObjectDef end = ChallengeObjectAt("LevelEnd", 46, 0);
    end.params = EndSequenceParams(0, 2, 0);  // level 2 (index 1) of the world played
    level.objects.push_back(end);
    return level;
}

bool WriteDemoLevels(const std::string& outDir, std::string* error) {
    const std::string dir = outDir + "/Gameplay/Level1";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteChallengeFile(dir + "/1-1.challenge", DemoLevelOneOne(), error) && WriteDemoWorldLevels(outDir, error);
}
