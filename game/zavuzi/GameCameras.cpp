#include "game/zavuzi/GameCameras.h"

void CreateCameras() {}

void DestroyCameras() {}
