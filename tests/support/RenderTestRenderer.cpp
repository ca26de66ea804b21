/*
 * Writes demo data with the mkdata program, then starts file requests, the resource manager and
 * the renderer on it, in that order. StartRenderer picks the textures and leaves the rest to
 * StartRendererWith. Neither calls PumpLoads, so a body that needs its resources loaded does so
 * itself.
 */
#include "tests/support/RenderTestRenderer.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureResource.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/resource/ResourceManager.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GLTestWindow.h"

namespace {
// Held at file scope so that the c_str() put into settings stays valid after StartRendererWith
// returns; the next start replaces it.
std::string g_shaderDir;
}

bool WriteDemoData(const std::string& dir) {
    ChildProcess mkdata;
    if (!mkdata.Start({ZINTARO_MKDATA_EXE, dir})) {
        ADD_FAILURE() << "mkdata did not start";
        return false;
    }
    int code = mkdata.Wait().exitCode;
    EXPECT_EQ(code, 0);
    // A mkdata ended by a signal or the time-out has exit code -1 and so counts as failed.
    return code == 0;
}

void StartRendererWith(const std::string& dir, RenderSettings& settings) {
    InitFileRequests(PlatformConfig());
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, dir.c_str(), kPathSize);
    ResourceManager::Init(config);
    g_shaderDir = dir + "/Shaders";
    settings.shaderDirectory = g_shaderDir.c_str();
    RenderInit(settings);
}

void StartRenderer(const std::string& dir, bool withInvalidTexture) {
    RenderSettings settings;
    settings.nullTexture = "Textures/null.qztex";
    if (withInvalidTexture) settings.invalidTexture = "Textures/invalid.qztex";
    StartRendererWith(dir, settings);
}

void StopRenderer() {
    // Lets pending loads finish before the renderer and the resource manager they belong to are
    // shut down.
    PumpLoads();
    RenderShutdown();
    CancelFileRequests();
    ResourceManager::Shutdown();
}

void PumpLoads() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ResourceManager::IsLoading() && std::chrono::steady_clock::now() < deadline) UpdateFileRequests();
    // Loads still pending after 20 s print a FAIL line instead of hanging the child.
    GL_CHECK(!ResourceManager::IsLoading());
}
