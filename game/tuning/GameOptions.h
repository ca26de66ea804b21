#pragma once
// The player's display and audio options, kept in "game.cfg" in the per-user
// configuration directory: "Key = value" lines (ConfigFile). Every getter
// works without a file, and then and for a key that is missing or malformed
// returns the built-in default. The file is written when it is created and
// when a screen commits a change, always as a whole file replaced at once;
// changes not committed by shutdown are dropped. Main thread only.

#include "engine/platform/os/Display.h"

namespace GameOptions {

// Caches the display's size and depth as the desktop mode, then (only the
// first time) reads the file, or, when it is missing or unreadable, creates
// it with the values of a new file and writes it ("options: creating new
// config file"). A path that cannot be formed logs "options: failed to get
// config file path" and leaves the getters at their defaults.
void Load();
// Writes the file when something changed since the last successful write;
// on failure logs "options: failed to write config file" and stays dirty.
void Save();
// Save, for the options and settings screens when they close, and for the end.
void Commit();
void Flush();
// Forgets the file without writing it.
void Shutdown();
// A setter changed a value (or a new file was made) that is not written yet.
bool IsDirty();

// The display's mode at the last Load: width, height, depth, flags 1.
void GetDesktopMode(DisplayMode& out);

// "Fullscreen" ("yes" is the only true): true, windowed, when it is not yes or missing.
bool IsWindowed();
// Each setter stores a new value and marks the file dirty; false, nothing
// stored, when the value is the current one (a missing key counting as its
// default) or before Load.
bool SetWindowed(bool windowed);
// "Resolution": the fullscreen mode; 1280 x 720, depth -1, refresh 0,
// flags 3 unless the text holds a mode of at least 64 x 64. The record is
// shared and overwritten by each call.
const DisplayMode& GetResolution();
// Unchanged when width, height and flags are equal, and depth and refresh
// where the flags give them.
bool SetResolution(const DisplayMode& mode);
// "WindowSize": width and height only (flags 0), default 1280 x 720 (depth
// and refresh -1). Shared like GetResolution.
const DisplayMode& GetWindowSize();
// Unchanged when width and height are equal and mode has no flags.
bool SetWindowSize(const DisplayMode& mode);
bool GetVSync();  // "VSync", default true
bool SetVSync(bool vsync);
bool GetVibration();  // "EnableVibration", default true
bool SetVibration(bool vibration);
// "MusicVolume" and "SfxVolume", 0 to 1 (clamped); default the tuning
// values "Sound - Music Volume" and "Sound - SFX Volume".
float GetMusicVolume();
float GetSfxVolume();
// Clamp to 0 to 1, tell the sound manager through the volume hook, and store
// the value ("%0.3f") unless it is nearly the stored one.
void SetMusicVolume(float volume);
void SetSfxVolume(float volume);
bool GetDepthOfField();  // "DepthOfField", default true
bool SetDepthOfField(bool depthOfField);
bool GetShadows();  // "Shadows", default true; no setter
// "RetinaScaling", default true; the setter stores nothing on this platform.
bool GetRetinaScaling();
bool SetRetinaScaling(bool scaling);

enum VolumeKind {
    kMusicVolume,
    kSfxVolume,
};
// How a volume change reaches the sound manager, which sits above the
// options: the game installs it at start-up. Null: the change is only stored.
using VolumeHook = void (*)(VolumeKind kind, float volume);
void SetVolumeHook(VolumeHook hook);

}  // namespace GameOptions

// Clears the record and sets 1280 x 720.
void InitDefaultDisplayMode(DisplayMode& out);
