#pragma once
// The renderer started on the demo data that mkdata writes, for tests that
// draw through RenderInit's shaders, textures and materials. Call inside a
// RunWithGL body.

#include <string>

#include <gtest/gtest.h>

#include "tests/support/GLTestWindow.h"
#include "tests/support/TempDir.h"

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

// A test with the demo data written into its own temporary directory;
// skipped without an X display.
class DemoDataTest : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(WriteDemoData(m_temp.Path()));
    }
    TempDir m_temp;
};
