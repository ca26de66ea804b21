#pragma once
// The game's cameras, made at game start-up. There are none yet.

void CreateCameras();
void DestroyCameras();
