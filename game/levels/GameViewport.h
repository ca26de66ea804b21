#pragma once
// The game's letterbox: the 1280 x 720 game space shown as the largest 16:9
// rectangle centred in the window, and the brightness of the picture. Main
// thread only.

struct GameViewport {
    float x;  // window pixels
    float y;
    float width;
    float height;
};

struct GamePoint {
    float x;
    float y;
};

// The rectangle for a back buffer of width x height pixels: the whole width
// on a window narrower than 16:9, else the whole height; whole pixels.
GameViewport ComputeGameViewport(int width, int height);
// (0, 0, 1280, 720) until the game starts.
const GameViewport* GetGameViewport();
void SetGameViewport(const GameViewport& viewport);
// Maps a window point into game space; false, out untouched, for a point
// outside the rectangle (its edges, within the float tolerance, count as in).
bool WindowToGameCoords(GamePoint& out, const GamePoint& window);

// 0 to 1, 0.5 until set.
float GetBrightness();
// Clamps to 0 to 1 and scales the picture by 0.8 (dark) to 1.2 (bright).
void SetBrightness(float brightness);
// Always 1 on this platform; applying it does nothing.
float GetDisplayCalibration();
void ApplyDisplayCalibration(float calibration);
