/*
 * Keeps the registered panels in one array and the active one in a separate pointer. Frame and
 * step calls run over the array in registration order, while polling and drawing go through the
 * pointer alone. Nothing here checks that the active panel is in the array, so the caller must
 * register it first, or shutdown will not delete it.
 */
#include "engine/platform/debug/DebugPanel.h"

#include <cassert>

#include "engine/core/DynArray.h"
#include "engine/math/Matrix4.h"
#include "engine/render/RenderScene.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/render/gl/RenderDisplay.h"

namespace {

// Never destroyed: panels still registered at exit stay reachable.
DynArray<DebugPanel*>& g_panels = *new DynArray<DebugPanel*>;
DebugPanel* g_activePanel = nullptr;
// Kept for the start-up and shutdown order; nothing reads it.
uint8_t g_enabled = 0;

}  // namespace

void InitDebugPanels() {
    g_activePanel = nullptr;
    g_enabled = 1;
}

void ShutdownDebugPanels() {
    for (DebugPanel* panel : g_panels) delete panel;
    // The deletes leave stale pointers behind, so the array is cleared before a later call can
    // walk it.
    g_panels.Clear();
    g_activePanel = nullptr;
    g_enabled = 0;
}

void AddDebugPanel(DebugPanel* panel) { g_panels.Append(panel); }

int GetDebugPanelCount() { return g_panels.Num(); }

DebugPanel* GetDebugPanel(int index) { return g_panels[index]; }

int GetDebugPanelIndex(const DebugPanel* panel) {
    for (int i = 0; i < g_panels.Num(); ++i)
        if (g_panels[i] == panel) return i;
    return 0;
}

DebugPanel* FindDebugPanel(int32_t id) {
    for (DebugPanel* panel : g_panels)
        if (panel->id == id) return panel;
    return nullptr;
}

DebugPanel* GetActiveDebugPanel() { return g_activePanel; }

void SetActiveDebugPanel(DebugPanel* panel) {
    if (panel == g_activePanel) return;
    if (g_activePanel != nullptr) g_activePanel->Deactivate();
    // The pointer moves between the two hooks: inside Deactivate, GetActiveDebugPanel still
    // returns the old panel, and inside Activate it already returns the new one.
    g_activePanel = panel;
    if (panel != nullptr) panel->Activate();
}

void BeginDebugPanelsFrame() {
    for (DebugPanel* panel : g_panels) panel->BeginFrame();
}

void EndDebugPanelsFrame() {
    for (DebugPanel* panel : g_panels) panel->EndFrame();
}

void UpdateDebugPanels(float dt) {
    for (DebugPanel* panel : g_panels) panel->Update(dt);
}

void PollActiveDebugPanel() {
    if (g_activePanel != nullptr) g_activePanel->Poll();
}

void DrawActiveDebugPanel() {
    if (g_activePanel == nullptr) return;
    if (CurrentRenderScene != nullptr) {
        g_activePanel->Draw();
        return;
    }
    assert(CurrentRenderDevice != nullptr);
    const RenderDisplay* display = CurrentGLRenderDevice()->GetDisplay();
    RenderScene scene;
    // The extents are the display's size in pixels, so one scene unit is one pixel.
    scene.projection.SetOrthographic(0, static_cast<float>(display->width), 0, static_cast<float>(display->height), -1,
                                     1);
    scene.Begin(Matrix4::Identity);
    g_activePanel->Draw();
    scene.End();
}
