#include "game/save/RunStats.h"

namespace RunStats {

void Init() {}

}  // namespace RunStats
