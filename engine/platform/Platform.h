#pragma once
// Platform start-up, the per-step update and shutdown, the quit request and
// the exit hook. Main thread only, unless a function says otherwise.

#include <cstdint>

#include "engine/platform/os/ExitHook.h"

class AppEventListener;

struct PlatformConfig {
    PlatformConfig();

    AppEventListener* appListener;  // not owned; must outlive the platform
    const char* productName;        // display name; nothing reads it
    const char* saveFolder;         // below the XDG base dirs; null: no user dirs, no log file
    float inputValue;               // kept by input start-up
    uint32_t fileBufferSize;        // bytes of each of the two load-thread read buffers
    uint8_t assertionMode;          // copied into the assertion flag
};

// Starts the platform: signals, per-user data directory and "log.txt", the
// log, the clock, SDL video, events, input and the file requests. Fatal on
// failure.
void PlatformInit(const PlatformConfig& config);
// Once per update step: file requests (also when re-entered), then window and
// input events, then a pending quit signal as app event 1.
void PlatformUpdate();
// Stops the platform; it is not started again.
void PlatformShutdown();

// Posts a quit event and records the exit code; fatal when SDL refuses the event.
void RequestQuit(int32_t exitCode);
bool IsQuitRequested();
int32_t GetExitCode();

// Stored data are little-endian on this platform (id 4).
uint32_t GetPlatformId();
bool HasFixedVideoMode();
bool IsPlatformInitialized();

// Language number from LANG: "en" 1, "fr" 2, "it" 3, "ge" 4, "es" 5, "jp" 6, else 1.
int GetLanguage();
// True when the two characters after LANG's first '_' are "US" (any case).
bool IsRegionUS();
