#pragma once
// Steps of start-up, update and shutdown that belong to other modules of the
// platform (input, file requests, display).

struct PlatformConfig;

void InitInput(const PlatformConfig& config);
void PumpInput();
void ShutdownInput();

// Forms the user directories for the file layer, starts the load thread and
// allocates the read buffers.
void InitFileRequests(const PlatformConfig& config);
// Advances the file-request queue without waiting.
void UpdateFileRequests();
void CancelFileRequests();

// Clears the display's mode-set flag (the fatal path calls it before SDL goes).
void ResetDisplayModeFlag();
