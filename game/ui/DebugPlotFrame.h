#pragma once
// What the debug plot draws of the game in a frame: the path display, the
// game beat clock and player 0's runner. Main thread only.

#include "game/levels/DebugPlot.h"

DebugPlotFrame GetDebugPlotFrame();
