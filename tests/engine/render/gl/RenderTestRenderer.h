#pragma once
// The renderer started on the demo data that mkdata writes, for tests that
// draw through RenderInit's shaders, textures and materials. Call inside a
// RunWithGL body.

#include <string>

struct RenderSettings;

// Runs mkdata into dir; false (with a gtest failure) when it fails.
bool WriteDemoData(const std::string& dir);
// File requests, the resource manager on dir and RenderInit with the
// application's settings (settings may override them first).
void StartRenderer(const std::string& dir, bool withInvalidTexture);
void StartRendererWith(const std::string& dir, RenderSettings& settings);
void StopRenderer();
// Runs file requests until nothing loads (at most 20 s).
void PumpLoads();
