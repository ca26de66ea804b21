#include "engine/platform/DisplayLoss.h"

// Xlib declares a type of the engine's class name: nothing of the engine's
// display code is included here.
#include <X11/Xlib.h>
#include <unistd.h>

#include "engine/platform/os/ExitHook.h"
#include "engine/platform/os/Log.h"

namespace {

int OnDisplayLost(::Display* display) {
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    LogMessage("display error: lost the connection to the X server %s", name != nullptr ? name : "");
    FlushLogs();
    RunExitHook();
    FlushLogs();
    // No SDL_Quit and no static destructors: both would wait on the display.
    _exit(255);
}

}  // namespace

void InstallDisplayLossHandler() { XSetIOErrorHandler(OnDisplayLost); }
