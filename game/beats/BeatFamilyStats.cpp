// Kept apart from the runner's header, whose act-state names the statistics
// header also has.
#include "game/beats/BeatFamilyRules.h"
#include "game/save/RunStats.h"

// Passes the player index on unchanged to the one RunStats counter that fits the statistic. The
// switch has no default, so a value outside the enum counts nothing, and a new enumerator needs
// its own case here before it counts.
void CountBeatStatistic(BeatStatistic statistic, int playerIndex) {
    switch (statistic) {
        case kBeatStatisticJumpedOver:
            RunStats::CountObstacleJumpedOver(playerIndex);
            break;
        case kBeatStatisticSlidUnder:
            RunStats::CountObstacleSlidUnder(playerIndex);
            break;
        case kBeatStatisticBlocked:
            RunStats::CountBeatBlocked(playerIndex);
            break;
        case kBeatStatisticKicked:
            RunStats::CountObstacleKicked(playerIndex);
            break;
        case kBeatStatisticSlideKicked:
            RunStats::CountObstacleSlideKicked(playerIndex);
            break;
    }
}
