/*
 * Keeps the options in one ConfigFile in memory and writes it to disk only on request. Load fills
 * g_config from the file or with a new one; after that the getters look their key up at each call,
 * and the setters that store compare with the current value, change g_config and raise g_dirty.
 * Save, Commit and Flush write only while that flag is up, and a successful write lowers it. The
 * volume setters also pass their value to the hook, so a change takes that path without waiting
 * for a save.
 */
#include "game/tuning/GameOptions.h"

#include <algorithm>

#include "engine/core/ConfigFile.h"
#include "engine/core/Path.h"
#include "engine/core/Str.h"
#include "engine/math/FloatCompare.h"
#include "engine/platform/UserDirectories.h"
#include "engine/platform/os/Log.h"
#include "game/tuning/TuningValues.h"

namespace {
constexpr int kModeTextSize = 32;

// Owned here: null before the first Load and after Shutdown, when the getters answer with their
// defaults.
ConfigFile* g_config = nullptr;
bool g_dirty = false;
DisplayMode g_desktopMode;
DisplayMode g_resolution;
DisplayMode g_windowSize;
GameOptions::VolumeHook g_volumeHook = nullptr;

// "<config dir>/game.cfg". Without a configuration directory there is no
// path either: an empty directory would put the file at the root.
bool BuildPath(Path& path) {
    const char* dir = GetConfigDirectory();
    if (dir != nullptr && dir[0] != '\0' && StrFormat(path.text, kPathSize, "%s/game.cfg", dir)) return true;
    LogMessage("options: failed to get config file path");
    return false;
}

// Needs g_config to be set, which both callers make sure of. Without a path or after a failed
// write g_dirty stays as it was, so the next Save tries again.
void WriteFile() {
    Path path;
    if (!BuildPath(path)) return;
    if (g_config->Save(path.text))
        g_dirty = false;
    else
        LogMessage("options: failed to write config file");
}

bool ReadBool(const char* key, bool fallback) {
    bool value = fallback;
    if (g_config != nullptr) g_config->GetBool(&value, key);
    return value;
}

// A missing key is compared as its fallback: setting VSync to true in a file without that key
// stores nothing and returns false.
bool StoreBool(const char* key, bool value, bool fallback) {
    if (ReadBool(key, fallback) == value || g_config == nullptr) return false;
    g_config->SetBool(key, value);
    g_dirty = true;
    return true;
}

// Clamped on reading as well, since the file's text can hold any number: 1.7 reads as 1.
float ReadVolume(const char* key, float fallback) {
    float value = fallback;
    if (g_config != nullptr) g_config->GetFloat(&value, key);
    return std::min(1.0f, std::max(0.0f, value));
}

void StoreVolume(GameOptions::VolumeKind kind, const char* key, float volume, float fallback) {
    volume = std::min(1.0f, std::max(0.0f, volume));
    // The hook runs before the comparison, so it gets the clamped volume even when the value is
    // unchanged or no file is loaded.
    if (g_volumeHook != nullptr) g_volumeHook(kind, volume);
    if (NearlyEqual(volume, ReadVolume(key, fallback)) || g_config == nullptr) return;
    g_config->SetFloat(key, volume);
    g_dirty = true;
}

// Stores without comparing; the setters that call it have already ruled out an unchanged mode.
bool StoreMode(const char* key, const DisplayMode& mode) {
    char text[kModeTextSize];
    if (g_config == nullptr || !mode.Format(text, sizeof text)) return false;
    g_config->SetString(key, text);
    g_dirty = true;
    return true;
}

void CreateNewFile() {
    LogMessage("options: creating new config file");
    g_config = ConfigFile::Create();
    // A new file asks for fullscreen, although IsWindowed takes a missing key as windowed.
    g_config->SetBool("Fullscreen", true);
    DisplayMode desktop = g_desktopMode;
    // Without a known depth the mode is written as width and height alone.
    desktop.flags = desktop.depth > 0 ? static_cast<uint32_t>(DisplayMode::kHasDepth) : 0u;
    StoreMode("Resolution", desktop);
    DisplayMode window;
    InitDefaultDisplayMode(window);
    StoreMode("WindowSize", window);
    g_config->SetBool("VSync", true);
    g_config->SetBool("EnableVibration", true);
    // The tuning values are copied into the file, so a later change of those defaults does not
    // reach a player whose file already has these keys.
    g_config->SetFloat("MusicVolume", Tuning::SoundMusicVolume);
    g_config->SetFloat("SfxVolume", Tuning::SoundSfxVolume);
    g_config->SetBool("DepthOfField", true);
    g_config->SetBool("Shadows", true);
    g_dirty = true;
    WriteFile();
}
}  // namespace

void InitDefaultDisplayMode(DisplayMode& out) {
    out = DisplayMode();
    out.width = 1280;
    out.height = 720;
}

namespace GameOptions {

void Load() {
    // Taken before the file is looked for, because CreateNewFile writes the desktop mode as the
    // first resolution.
    g_desktopMode = DisplayMode();
    g_desktopMode.width = GetDisplay().GetWidth();
    g_desktopMode.height = GetDisplay().GetHeight();
    g_desktopMode.depth = GetDisplay().GetDepth();
    g_desktopMode.flags = DisplayMode::kHasDepth;
    // A later call refreshes only the desktop mode; changes not yet written stay in memory.
    if (g_config != nullptr) return;
    Path path;
    if (BuildPath(path)) {
        g_config = ConfigFile::Load(path.text);
        if (g_config != nullptr) {
            g_dirty = false;
            return;
        }
    }
    // Also reached when no path can be formed: the new options then live in memory only and stay
    // dirty.
    CreateNewFile();
}

void Save() {
    if (g_config != nullptr && g_dirty) WriteFile();
}

void Commit() { Save(); }

void Flush() { Save(); }

void Shutdown() {
    // Deleting null does nothing, so this may be called without a Load or twice; a Load after it
    // reads the file again.
    delete g_config;
    g_config = nullptr;
    g_dirty = false;
}

bool IsDirty() { return g_dirty; }

void GetDesktopMode(DisplayMode& out) { out = g_desktopMode; }

bool IsWindowed() { return !ReadBool("Fullscreen", false); }

// The key holds the opposite of windowed, so the value is inverted and the default false means
// windowed.
bool SetWindowed(bool windowed) { return StoreBool("Fullscreen", !windowed, false); }

const DisplayMode& GetResolution() {
    // The defaults go in first, so they stand when the stored text gives no usable mode.
    InitDefaultDisplayMode(g_resolution);
    g_resolution.depth = -1;
    g_resolution.flags = DisplayMode::kHasDepth | DisplayMode::kHasRefresh;
    if (g_config != nullptr) g_resolution.Parse(g_config->FindValue("Resolution"));
    return g_resolution;
}

bool SetResolution(const DisplayMode& mode) {
    const DisplayMode& current = GetResolution();
    // The flags must match before depth and refresh count: with only kHasDepth on both sides,
    // modes that differ just in refresh are the same.
    bool same = mode.width == current.width && mode.height == current.height && mode.flags == current.flags &&
                (!mode.HasDepth() || mode.depth == current.depth) &&
                (!mode.HasRefresh() || mode.refresh == current.refresh);
    return !same && StoreMode("Resolution", mode);
}

const DisplayMode& GetWindowSize() {
    InitDefaultDisplayMode(g_windowSize);
    g_windowSize.depth = -1;
    g_windowSize.refresh = -1;
    if (g_config != nullptr) g_windowSize.Parse(g_config->FindValue("WindowSize"));
    // Cleared after Parse, so a depth or refresh in the text is not reported as given.
    g_windowSize.flags = 0;
    return g_windowSize;
}

bool SetWindowSize(const DisplayMode& mode) {
    const DisplayMode& current = GetWindowSize();
    if (mode.width == current.width && mode.height == current.height && mode.flags == 0) return false;
    return StoreMode("WindowSize", mode);
}

bool GetVSync() { return ReadBool("VSync", true); }

bool SetVSync(bool vsync) { return StoreBool("VSync", vsync, true); }

bool GetVibration() { return ReadBool("EnableVibration", true); }

bool SetVibration(bool vibration) { return StoreBool("EnableVibration", vibration, true); }

float GetMusicVolume() { return ReadVolume("MusicVolume", Tuning::SoundMusicVolume); }

float GetSfxVolume() { return ReadVolume("SfxVolume", Tuning::SoundSfxVolume); }

void SetMusicVolume(float volume) { StoreVolume(kMusicVolume, "MusicVolume", volume, Tuning::SoundMusicVolume); }

void SetSfxVolume(float volume) { StoreVolume(kSfxVolume, "SfxVolume", volume, Tuning::SoundSfxVolume); }

bool GetDepthOfField() { return ReadBool("DepthOfField", true); }

bool SetDepthOfField(bool depthOfField) { return StoreBool("DepthOfField", depthOfField, true); }

bool GetShadows() { return ReadBool("Shadows", true); }

bool GetRetinaScaling() { return ReadBool("RetinaScaling", true); }

bool SetRetinaScaling(bool) { return false; }

void SetVolumeHook(VolumeHook hook) { g_volumeHook = hook; }

}  // namespace GameOptions
