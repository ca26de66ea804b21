#pragma once
// Steps of start-up, update and shutdown that belong to other modules of the
// platform (file requests).

struct PlatformConfig;

// Forms the user directories for the file layer, starts the load thread and
// allocates the read buffers.
void InitFileRequests(const PlatformConfig& config);
// Advances the file-request queue without waiting.
void UpdateFileRequests();
void CancelFileRequests();
