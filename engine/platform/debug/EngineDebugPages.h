#pragma once
// The engine's own statistics pages. The resource manager and the renderer
// sit below the debug overlay and cannot make its pages themselves, so the
// program registers them once both have started.

// Registers the resource statistics page (id 4), then the render statistics
// page (id 3); the panel manager owns them from then on. Call after
// ResourceManager::Init and RenderInit, once per InitDebugPanels.
void RegisterEngineDebugPages();
