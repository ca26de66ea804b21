#pragma once
// The game around the game's benchmarks: the bench renderer on the demo
// data, the resource types, the clock, the worlds (world 0, level 0), the
// four runners installed and active, their beat managers, cameras, modes
// and run records, a physics world and the level services, and the gravity
// pointing down as in play.

// False when no window opens.
bool OpenBenchGame();
// Everything of OpenBenchGame again, the level first.
void CloseBenchGame();
