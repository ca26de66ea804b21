#pragma once
// The run statistics of player 0. Nothing is counted yet.

namespace RunStats {

// At game start-up.
void Init();

}  // namespace RunStats
