#pragma once
// A rolling line graph of float samples for statistics panels: the most
// recent `capacity` samples, a value range that widens with every sample and
// narrows only in UpdateRange, a translucent background, the range written
// beside the axis and a title. Drawn in screen pixels (y downwards) into the
// current RenderScene. Main thread only.

#include <cstdint>

// Black at a quarter opacity.
extern uint32_t DefaultDebugGraphBackground;

class DebugGraph {
public:
    DebugGraph() = default;
    ~DebugGraph();
    DebugGraph(const DebugGraph&) = delete;
    DebugGraph& operator=(const DebugGraph&) = delete;

    // Room for capacity samples (none for 0 or less), no samples, range 0 to
    // 0. The title is cut to 31 characters; false when it was cut.
    bool Init(const char* title, int capacity, uint32_t lineColor, uint32_t backgroundColor);
    // Drops the samples; the range stays.
    void Clear() { count = 0; }
    // Widens the range to the value and appends it; a full graph drops its
    // oldest sample first. A graph without room ignores the value.
    void AddSample(float value);
    // The range of the samples held (unchanged when there are none).
    void UpdateRange();
    void SetLineColor(uint32_t color) { lineColor = color; }
    void SetBackgroundColor(uint32_t color) { backgroundColor = color; }
    // Cut to 31 characters; false when it was cut.
    bool SetTitle(const char* text);

    // Background, labels and the line, newest sample at the right edge, the
    // minimum on the bottom edge; nothing with fewer than two samples.
    void Draw(float x, float y, float width, float height);
    // The title above the graph and the range left of its axis, 20-pixel
    // text with the default font (none without one).
    void DrawLabels(float x, float y, float width, float height);

    float* samples = nullptr;  // capacity entries, oldest first; owned
    int32_t count = 0;
    int32_t capacity = 0;
    float minValue = 0;
    float maxValue = 0;
    uint32_t lineColor = 0;
    uint32_t backgroundColor = 0;
    char title[32] = {};
};

// The axis text of a value: "%0.1fM" of millions above 1,000,000 (by
// magnitude), "%0.1fK" of thousands above 1000, "%0.1f" above 10, else
// "%0.3f".
void FormatDebugGraphValue(char* out, int size, float value);
