#pragma once
// Debug panels: overlay pages that engine modules register to show their own
// statistics over the game. Every registered panel hears of frame begin and
// end and of every fixed step; at most one panel is active, and only the
// active one is drawn or polled. The manager owns the panels from
// registration on and deletes them at ShutdownDebugPanels; a module must not
// delete a registered panel itself. Main thread only.

#include <cstdint>

struct InputEvent;

// Panel ids.
constexpr int32_t kDebugPanelConsole = 1;
constexpr int32_t kDebugPanelPlaceholder = 2;
constexpr int32_t kDebugPanelRenderStats = 3;
constexpr int32_t kDebugPanelResourceStats = 4;
constexpr int32_t kDebugPanelMemoryStats = 5;

class DebugPanel {
public:
    explicit DebugPanel(int32_t panelId) : id(panelId) {}
    virtual ~DebugPanel() = default;
    DebugPanel(const DebugPanel&) = delete;
    DebugPanel& operator=(const DebugPanel&) = delete;

    virtual void BeginFrame() {}
    virtual void EndFrame() {}
    // Once per fixed step; dt in seconds.
    virtual void Update(float /*dt*/) {}
    // Only for the active panel, through PollActiveDebugPanel.
    virtual void Poll() {}
    // Only for the active panel, inside a current RenderScene whose
    // coordinates are display pixels (y = 0 at the top). Pages lay out their
    // text in those coordinates too: the text renderer's own pixel matrix
    // counts y up from the bottom edge and would mirror it.
    virtual void Draw() {}
    // True when the panel used the key.
    virtual bool HandleKey(const InputEvent& /*event*/) { return false; }
    virtual bool HandleInput2(const InputEvent& /*event*/) { return false; }
    virtual bool HandleInput3(const InputEvent& /*event*/) { return false; }
    virtual bool HandleInput4(const InputEvent& /*event*/) { return false; }
    // When the panel becomes, and when it stops being, the active one.
    virtual void Activate() {}
    virtual void Deactivate() {}

    int32_t id;
};

// The page that shows nothing (id 2).
class PlaceholderDebugPanel : public DebugPanel {
public:
    PlaceholderDebugPanel() : DebugPanel(kDebugPanelPlaceholder) {}
};

// No active panel; before any panel is registered.
void InitDebugPanels();
// Deletes every registered panel and clears the active one without calling
// its Deactivate.
void ShutdownDebugPanels();

// Appends the panel (no test for duplicates); the manager owns it from now on.
void AddDebugPanel(DebugPanel* panel);
int GetDebugPanelCount();
// index must be below the count.
DebugPanel* GetDebugPanel(int index);
// Its index in registration order, or 0 when it is not registered (0 is also
// the first panel's index).
int GetDebugPanelIndex(const DebugPanel* panel);
// The first registered panel with that id, or null.
DebugPanel* FindDebugPanel(int32_t id);

DebugPanel* GetActiveDebugPanel();
// Nothing when panel is already active; else the old panel's Deactivate, then
// the new panel (registered, or null for none) becomes active and gets its
// Activate.
void SetActiveDebugPanel(DebugPanel* panel);

// Every registered panel in registration order.
void BeginDebugPanelsFrame();
void EndDebugPanelsFrame();
void UpdateDebugPanels(float dt);

void PollActiveDebugPanel();
// Nothing without an active panel. Inside a current RenderScene the panel
// draws into it; otherwise into a temporary scene over the main display's
// pixels (a render device must exist then).
void DrawActiveDebugPanel();
