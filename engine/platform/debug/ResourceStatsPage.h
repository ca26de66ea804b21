#pragma once
// The resource statistics page (debug panel 4): the live resources' count
// and sizes, in total and by type, one line each. ResourceManager::Init
// registers it with the debug panels, which own it.

#include "engine/platform/debug/DebugPanel.h"

class ResourceStatsPage : public DebugPanel {
public:
    ResourceStatsPage() : DebugPanel(kDebugPanelResourceStats) {}

    // Walks the database: the header line at (10, 10), then one line per
    // type with live resources, 16-pixel text with the default font.
    void Draw() override;
};
