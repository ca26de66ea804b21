/*
 * Gathers one frame's values for the debug plot; without a player 0, the runner fields keep
 * whatever defaults the struct gives them.
 */
#include "game/ui/DebugPlotFrame.h"

#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/clock/GameBeatClock.h"

DebugPlotFrame GetDebugPlotFrame() {
    DebugPlotFrame frame;
    frame.showPaths = PathDisplayFlag;
    frame.clock = GetGameBeatClock();
    if (const PhysicsPlayer* runner = GetPlayer(0)) {
        frame.hasRunner = true;
        frame.runnerX = runner->GetPosition2D().x;
        frame.runnerY = runner->GetPosition2D().y;
    }
    return frame;
}
