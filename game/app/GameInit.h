#pragma once
// Everything between the platform layer and the first screen: the engine
// services the game needs, the game's modules in their fixed order, the
// first screen request, and the shutdown of both. Main thread only; the
// order of the whole life is InitEngineServices, InitGame, StartGame, the
// main loop, ShutdownGame, ShutdownEngineServices.

#include <cstdint>

class UserProfile;

// Needs the resource manager on the data directory and a render device.
// Installs the fatal path's exit hook, starts the renderer on the data's
// "Shaders" ("finished initializing renderer"), the platform services with
// the score file "scores.dat", the engine's resource types, the menu system
// with the game's widget classes and the render frame pool.
void InitEngineServices();
void ShutdownEngineServices();

// Starts the game's modules for a back buffer of width x height pixels
// ("starting game initialization" ... "finished initializing game"), then
// fits the game viewport into it and sets the sound volumes from the options.
void InitGame(int width, int height);
// Releases the modules, waits (pumping the platform and its services) until
// no save write is pending, then shuts the save game down.
void ShutdownGame();
// Asks for the first screen: the boot screen, or the in-game screen with the
// tuning flag "Debug - SkipMenu"; logs "starting game".
void StartGame();
bool IsGameStarted();

// The platform's handle of the user signed in on input slot 0; this
// platform hands out none, so both give null.
UserProfile* GetLoggedInUserHandle();
UserProfile* RefreshUserHandle();

// The frame timers of the main loop: SampleFrameClock starts the debug
// overlay's frame timers and returns the clock (microseconds);
// BeginFrameTimers ends the debug panels' frame and tells the overlay
// whether a level is being played; ElapsedMicroseconds is the time since a
// sample.
uint64_t SampleFrameClock();
void BeginFrameTimers();
uint64_t ElapsedMicroseconds(uint64_t since);
