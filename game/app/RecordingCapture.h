#pragma once
// The frames a recording asks to keep: read back from the window after the
// frame is drawn, before the buffer swap, and written as TGA files for the
// whole-program tests to check by their pixels. Main thread only.

class ColorRenderTexture;

// Saves the window's pixels as "capture-<n>.tga" in the per-user data
// directory once for every capture event due (none without a recording),
// logging "recording: captured <file>" or "recording: capture <n> failed".
void SaveRecordingCaptures(const ColorRenderTexture& window);
