#pragma once
// The renderer of the drawing benchmarks: a 1280 x 720 SDL GL window
// without vertical sync (Mesa's software renderer), the file requests, the
// resource manager on the demo data that mkdata writes, RenderInit and the
// font type.

#include <string>

constexpr int kBenchWidth = 1280;
constexpr int kBenchHeight = 720;

// Opens everything; false with a message on stderr when no window opens.
bool OpenBenchRenderer();
// Lets go of the device's references, shuts the renderer and the window down.
void CloseBenchRenderer();
// The demo data directory the renderer runs on.
const std::string& BenchDataDir();
// Runs the file requests until nothing is loading.
void PumpBenchLoads();
