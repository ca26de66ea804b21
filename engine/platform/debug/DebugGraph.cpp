/*
 * Collects float samples in a fixed-size array and draws them as a line strip over a filled
 * rectangle with a title and range labels. Init sets the capacity and has to come before
 * AddSample, which ignores values while there is no room at all. Once the array is full, each new
 * sample pushes out the oldest. The tracked minimum and maximum set both the vertical scale and
 * the labels.
 */
#include "engine/platform/debug/DebugGraph.h"

#include <cmath>
#include <cstring>

#include "engine/core/Str.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"

uint32_t DefaultDebugGraphBackground = 0x40000000u;

namespace {

// A position-and-colour vertex (16 bytes) at the batch's next place.
void AppendColorVertex(PrimitiveBatch* batch, float x, float y, uint32_t color) {
    // Twelve bytes of position followed by four of colour; copied bytewise, as the batch exposes
    // plain bytes.
    const float position[3] = {x, y, 0};
    uint8_t* out = batch->vertices + static_cast<size_t>(batch->vertexCount) * 16;
    std::memcpy(out, position, 12);
    std::memcpy(out + 12, &color, 4);
    ++batch->vertexCount;
}

void DrawBackground(float x, float y, float width, float height, uint32_t color) {
    RenderScene* scene = CurrentRenderScene;
    PrimitiveBatch* batch = scene->BeginColorBatch(DefaultFlatMaterial, 4, 6, kPrimitiveIndexedTriangles);
    AppendColorVertex(batch, x, y, color);
    AppendColorVertex(batch, x + width, y, color);
    AppendColorVertex(batch, x, y + height, color);
    AppendColorVertex(batch, x + width, y + height, color);
    // Corners run top left, top right, bottom left, bottom right; the two triangles share the edge
    // from 1 to 2.
    const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
    batch->AppendIndices(indices, 6);
    scene->EndBatch(batch);
}

}  // namespace

DebugGraph::~DebugGraph() { delete[] samples; }

bool DebugGraph::Init(const char* text, int sampleCapacity, uint32_t line, uint32_t background) {
    // A repeated Init discards the earlier samples along with their range.
    delete[] samples;
    capacity = sampleCapacity > 0 ? sampleCapacity : 0;
    samples = capacity > 0 ? new float[capacity] : nullptr;
    count = 0;
    minValue = 0;
    maxValue = 0;
    lineColor = line;
    backgroundColor = background;
    return SetTitle(text);
}

void DebugGraph::AddSample(float value) {
    // Nowhere to put it; shifting a full graph of no samples would write
    // before the array.
    if (capacity <= 0) return;
    if (count == 0) {
        minValue = value;
        maxValue = value;
    } else {
        // The range only widens here, even when the sample that set it is pushed out. With
        // capacity 3, adding 9, 1, 2 and 3 leaves {1, 2, 3} but a maximum of 9 until UpdateRange
        // rescans.
        minValue = std::fmin(value, minValue);
        maxValue = std::fmax(value, maxValue);
    }
    if (count == capacity) {
        // The regions overlap, hence memmove.
        std::memmove(samples, samples + 1, static_cast<size_t>(capacity - 1) * sizeof(float));
        samples[capacity - 1] = value;
    } else {
        samples[count++] = value;
    }
}

void DebugGraph::UpdateRange() {
    if (count == 0) return;
    minValue = samples[0];
    maxValue = samples[0];
    for (int i = 1; i < count; ++i) {
        minValue = std::fmin(samples[i], minValue);
        maxValue = std::fmax(samples[i], maxValue);
    }
}

bool DebugGraph::SetTitle(const char* text) { return StrCopy(title, text, sizeof(title)); }

void DebugGraph::Draw(float x, float y, float width, float height) {
    // A line needs two points; this also guarantees a capacity above zero for the division below.
    if (count < 2) return;
    DrawBackground(x, y, width, height, backgroundColor);
    DrawLabels(x, y, width, height);

    RenderScene* scene = CurrentRenderScene;
    PrimitiveBatch* batch = scene->BeginColorBatch(DefaultFlatMaterial, count, 0, kPrimitiveLineStrip);
    const float step = width / static_cast<float>(capacity);
    // A graph that is not full is pushed to the right. With width 100, capacity 50 and 10 samples
    // the step is 2, the first point lies at x + 80 and the last at x + 98.
    const float left = x + static_cast<float>(capacity - count) * step;
    // A range below 1 is drawn as if it were 1, so a flat line sits on the
    // bottom edge instead of dividing by zero.
    const float yScale = height / std::fmax(1.0f, maxValue - minValue);
    for (int i = 0; i < count; ++i) {
        // Y grows downward, so larger values are subtracted from the bottom edge: with height 100
        // and a range of 4, a sample 1 above the minimum lies at y + 75.
        AppendColorVertex(batch, left + static_cast<float>(i) * step, y + height - (samples[i] - minValue) * yScale,
                          lineColor);
    }
    scene->EndBatch(batch);
}

void DebugGraph::DrawLabels(float x, float y, float width, float height) {
    TextRenderer text(FontResource::GetDefault(), 20);
    text.SetMatrix(Matrix4::Identity);  // the scene's own y-down units, as the quads
    if (title[0] != '\0') text.Draw(Vector4(x + width / 2, y, 0, 0), kTextAlignCenter | kTextAlignBottom, title);
    char value[32];
    // The minimum is written left of the bottom edge, the maximum left of the top edge.
    FormatDebugGraphValue(value, sizeof(value), minValue);
    text.Draw(Vector4(x - 5, y + height, 0, 0), kTextAlignRight | kTextAlignBottom, value);
    FormatDebugGraphValue(value, sizeof(value), maxValue);
    text.Draw(Vector4(x - 5, y, 0, 0), kTextAlignRight | kTextAlignTop, value);
}

// The magnitude picks the unit, so negative values are shortened alike: -2500000 gives "-2.5M" and
// 1500 gives "1.5K". The limits themselves belong to the smaller unit: 1000 gives "1000.0" and 10
// gives "10.000".
void FormatDebugGraphValue(char* out, int size, float value) {
    const float magnitude = std::fabs(value);
    if (magnitude > 1000000.0f) {
        StrFormat(out, size, "%0.1fM", value / 1000000.0f);
    } else if (magnitude > 1000.0f) {
        StrFormat(out, size, "%0.1fK", value / 1000.0f);
    } else if (magnitude > 10.0f) {
        StrFormat(out, size, "%0.1f", value);
    } else {
        StrFormat(out, size, "%0.3f", value);
    }
}
