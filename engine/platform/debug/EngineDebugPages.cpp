/*
 * Creates both pages with new, because ShutdownDebugPanels deletes them; the call order sets their
 * registration order.
 */
#include "engine/platform/debug/EngineDebugPages.h"

#include "engine/platform/debug/DebugPanel.h"
#include "engine/platform/debug/RenderStatsPanel.h"
#include "engine/platform/debug/ResourceStatsPage.h"

void RegisterEngineDebugPages() {
    AddDebugPanel(new ResourceStatsPage);
    AddDebugPanel(new RenderStatsPanel);
}
