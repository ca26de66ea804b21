/*
 * Brings up a window, file requests, resource manager and renderer on freshly generated demo data,
 * and shuts them down again. The device and the two paths live in file-level variables shared by
 * the functions here. Loading advances only while PumpBenchLoads runs the file requests, so
 * opening and closing both call it to leave no load half done.
 */
#include "bench/support/BenchRenderer.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "bench/support/BenchDir.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureResource.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/resource/ResourceManager.h"
#include "engine/text/FontResource.h"

namespace {

SDLRenderDevice* g_device = nullptr;
std::string g_dataDir;
// Kept outside OpenBenchRenderer because RenderSettings takes a bare pointer to its characters.
std::string g_shaderDir;

// The log goes to stderr, away from the benchmark table.
void StderrSink(int, const char* text) { std::fprintf(stderr, "%s\n", text); }

}  // namespace

bool OpenBenchRenderer() {
    g_dataDir = MakeDemoDataDir();
    // Must precede SDL_Init and the window, before the GL driver reads it; the final 0 keeps a
    // value the user has already set.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench: SDL: %s\n", SDL_GetError());
        return false;
    }
    CreateLog(StderrSink);
    DisplayFormat format;
    // Without this a frame's time would include waiting for the display's refresh.
    format.swapInterval = 0;
    g_device = SDLRenderDevice::CreateWindowed(kBenchWidth, kBenchHeight, format);
    if (g_device == nullptr) {
        std::fprintf(stderr, "bench: no window: %s\n", SDL_GetError());
        return false;
    }
    PlatformConfig platform;
    platform.fileBufferSize = 6 * 1024 * 1024;
    InitFileRequests(platform);
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, g_dataDir.c_str(), kPathSize);
    ResourceManager::Init(config);
    g_shaderDir = g_dataDir + "/Shaders";
    RenderSettings settings;
    settings.shaderDirectory = g_shaderDir.c_str();
    settings.nullTexture = "Textures/null.qztex";
    settings.invalidTexture = "Textures/invalid.qztex";
    RenderInit(settings);
    FontResource::RegisterType();
    PumpBenchLoads();
    return true;
}

void CloseBenchRenderer() {
    // Makes a second close, or a close after no window opened, do nothing.
    if (g_device == nullptr) return;
    PumpBenchLoads();
    g_device->ReleaseResources();
    for (int i = 0; i < g_device->GetTextureUnitCount(); ++i) {
        TextureUnit& unit = g_device->GetTextureUnit(i);
        // Both slots of a unit can hold a reference, and these are given back while the resource
        // manager still exists.
        for (TextureResource** texture : {&unit.committedTexture, &unit.pendingTexture}) {
            if (*texture != nullptr) (*texture)->Release();
            *texture = nullptr;
        }
    }
    FontResource::UnregisterType();
    RenderShutdown();
    CancelFileRequests();
    ResourceManager::Shutdown();
    // The device outlives RenderShutdown and the resource manager, and goes before SDL_Quit ends
    // the video system.
    delete g_device;
    g_device = nullptr;
    SDL_Quit();
}

const std::string& BenchDataDir() { return g_dataDir; }

// Polls without sleeping, and returns at once when nothing is loading.
void PumpBenchLoads() {
    while (ResourceManager::IsLoading()) UpdateFileRequests();
}
