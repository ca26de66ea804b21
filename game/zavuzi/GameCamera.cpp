#include "game/zavuzi/GameCamera.h"

namespace {
GameCamera g_cameras[kCameraCount];
}

GameCamera* GetCamera(int index) { return index >= 0 && index < kCameraCount ? &g_cameras[index] : nullptr; }
