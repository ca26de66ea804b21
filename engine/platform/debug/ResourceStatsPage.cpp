/*
 * Collects the resource statistics anew on every Draw and prints them line by line, so the page
 * keeps no state between frames.
 */
#include "engine/platform/debug/ResourceStatsPage.h"

#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"
#include "engine/resource/ResourceStats.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"

void ResourceStatsPage::Draw() {
    ResourceStats stats;
    CollectResourceStats(stats);
    TextRenderer text(FontResource::GetDefault(), 16);
    text.SetMatrix(Matrix4::Identity);  // the scene's own y-down units, as the quads
    const float lineHeight = text.GetLineHeight();
    char line[128];
    FormatResourceStatsHeader(line, sizeof(line), stats);
    text.DrawText(Vector4(10, 10, 0, 0), line);
    int drawn = 1;
    for (uint32_t type = 0; type < kResourceTypeCount; ++type) {
        if (!FormatResourceTypeStats(line, sizeof(line), stats, type)) continue;
        text.DrawText(Vector4(10, 10 + static_cast<float>(drawn) * lineHeight, 0, 0), line);
        ++drawn;
    }
}
