#pragma once
// The game's eight cameras, made at start-up and freed at shutdown; reach
// them with GetCamera (GameCamera.h). Main thread only.

// Camera 0 with the basic lens, 1 to 7 with rig lenses; each perspective
// 16:9 with its view computed.
void CreateCameras();
// Ends each camera's states (with the current one's Exit), frees the
// cameras and empties the table.
void DestroyCameras();
