/*
 * Turns left and right input into a value from 0 to 1 and draws that value as two textured strips
 * and a square knob. Keys and pad buttons go through Step to SetValue, the one path here that
 * tells the listener; SetMappedValue and ApplyTypeData write the value directly. Draw uses the
 * same value for the widths and for the texture split, so the strips meet and together show the
 * texture once. A reference is held on each material kept, taken in ApplyTypeData and given back
 * there or in the destructor.
 */
#include "engine/menu/SliderWidget.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/math/FloatCompare.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuListener.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderScene.h"

namespace {

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// One vertex takes 24 bytes: position at 0, colour at 12, texture coordinates at 16. The point has
// z 0, so the matrix's third column drops out; m[12] to m[14] are the translation.
void WriteVertex(uint8_t* out, const Matrix4& m, float x, float y, uint32_t color, float u, float v) {
    const float position[3] = {m.m[0] * x + m.m[4] * y + m.m[12], m.m[1] * x + m.m[5] * y + m.m[13],
                               m.m[2] * x + m.m[6] * y + m.m[14]};
    const float uv[2] = {u, v};
    std::memcpy(out, position, 12);
    std::memcpy(out + 12, &color, 4);
    std::memcpy(out + 16, uv, 8);
}

}  // namespace

void DrawQuadWithUV(const Matrix4& world, const float rect[4], Material* material, uint32_t color, float u0, float u1) {
    RenderScene* scene = CurrentRenderScene;
    if (scene == nullptr || material == nullptr) return;
    float x0 = rect[0];
    float x1 = rect[0] + rect[2];
    float top = rect[1];
    float bottom = rect[1] + rect[3];
    // v runs the other way under a projection whose top is not above its bottom.
    bool swapped = !(scene->projection.top > scene->projection.bottom);
    if (swapped) {
        float swap = top;
        top = bottom;
        bottom = swap;
    }
    PrimitiveBatch* batch = scene->BeginTexturedBatch(material, 4, 6, kPrimitiveIndexedTriangles);
    constexpr size_t kStride = 24;
    WriteVertex(batch->vertices, world, x0, top, color, u0, 0.0f);
    WriteVertex(batch->vertices + kStride, world, x1, top, color, u1, 0.0f);
    WriteVertex(batch->vertices + 2 * kStride, world, x0, bottom, color, u0, 1.0f);
    WriteVertex(batch->vertices + 3 * kStride, world, x1, bottom, color, u1, 1.0f);
    batch->vertexCount = 4;
    // With the rows swapped the triangles swap their turn, as the engine's
    // quads do, so that the quad keeps facing the camera.
    static const uint16_t kIndices[6] = {0, 1, 2, 1, 3, 2};
    static const uint16_t kSwappedIndices[6] = {0, 2, 1, 1, 2, 3};
    batch->AppendIndices(swapped ? kSwappedIndices : kIndices, 6);
    scene->EndBatch(batch);
}

SliderWidget::SliderWidget(Menu* menu_, Widget* parent_) : InteractiveWidget(menu_, parent_) {}

SliderWidget::~SliderWidget() {
    for (Material* material : materials)
        if (material != nullptr) material->Release();
}

void SliderWidget::ApplyTypeData(const uint8_t* typeData, const uint8_t* fileData) {
    LoadNavigation(typeData, fileData);
    for (int part = 0; part < 3; ++part) {
        // The index is a signed 16-bit number: the bytes FF FF read as -1, which leaves the part
        // without a material.
        int index = static_cast<int16_t>(ReadLE16(typeData + kSliderMaterials + 2 * part));
        if (materials[part] != nullptr) materials[part]->Release();
        materials[part] = index >= 0 ? menu->GetMaterial(index) : nullptr;
        if (materials[part] != nullptr) materials[part]->AddRef();
        colors[part] = UnpackWidgetColor(ReadLE32(typeData + kSliderColors + 4 * part));
    }
    // As stored: no clamping and no event until the first change.
    value = ReadLEFloat(typeData + kSliderValue);
    minimum = ReadLEFloat(typeData + kSliderMinimum);
    maximum = ReadLEFloat(typeData + kSliderMaximum);
}

void SliderWidget::SetValue(float v) {
    // NaN fails both comparisons in Clamp01 and would come out of it unchanged, so it is turned
    // away here.
    if (v != v) return;
    float clamped = Clamp01(v);
    // At value 1 a step of 0.05 gives 1.05, clamps back to 1 and ends here without an event.
    if (NearlyEqual(clamped, value)) return;
    float old = value;
    // Stored before the call, so a listener that reads the slider sees the new value.
    value = clamped;
    if (MenuListener* listener = GetListener()) listener->OnSliderChanged(this, old, clamped);
}

float SliderWidget::GetMappedValue() const { return (1.0f - value) * minimum + value * maximum; }

void SliderWidget::SetMappedValue(float x) {
    float range = maximum - minimum;
    // An empty range maps nothing (and would give NaN, which no clamp stops).
    if (!(range != 0.0f)) return;
    // With a range of 10 to 20, x = 25 gives 1.5, which is stored as 1.
    float mapped = (x - minimum) / range;
    if (mapped != mapped) return;
    value = Clamp01(mapped);
}

void SliderWidget::SetRange(float a, float b) {
    // The value stays, so the mapped value moves: 0.5 maps to 0.5 in 0..1 and to 5 in 0..10.
    minimum = a < b ? a : b;
    maximum = a < b ? b : a;
}

bool SliderWidget::Step(float delta) {
    SetValue(value + delta);
    return true;
}

bool SliderWidget::OnKeyDown(const InputEvent& event) {
    uint32_t key = MenuKeyCode(event);
    // Consumed even at the ends of the range, so left and right do not fall through to the base
    // class's handling.
    if (key == kMenuKeyLeft) return Step(-kSliderStep);
    if (key == kMenuKeyRight) return Step(kSliderStep);
    return InteractiveWidget::OnKeyDown(event);
}

bool SliderWidget::OnPadButtonDown(const InputEvent& event) {
    if (IsGamepadMenuLeft(event)) return Step(-kSliderStep);
    if (IsGamepadMenuRight(event)) return Step(kSliderStep);
    return InteractiveWidget::OnPadButtonDown(event);
}

void SliderWidget::Draw(const Matrix4& world, const float rect[4]) {
    // Drawn whatever the effective alpha; each part fades with it.
    float a = GetEffectiveAlpha();
    float x = rect[0], y = rect[1], w = rect[2], h = rect[3];
    // At value 0.25 in a rectangle 200 by 20, the filled part is 50 wide, the empty part starts at
    // 50 and is 150 wide, and the knob starts at 45. The knob travels w - h, here 180, so that it
    // stays inside the rectangle at both 0 and 1.
    const float filled[4] = {x, y, w * value, h};
    const float empty[4] = {x + w * value, y, w - w * value, h};
    const float knob[4] = {x + (w - h) * value, y, h, h};
    DrawQuadWithUV(world, filled, materials[0], PackWidgetColor(colors[0], a), 0.0f, value);
    DrawQuadWithUV(world, empty, materials[1], PackWidgetColor(colors[1], a), value, 1.0f);
    if (materials[2] != nullptr) DrawQuad(world, knob, materials[2], PackWidgetColor(colors[2], a));
}

SliderWidget* AsSliderWidget(Widget* widget) {
    return widget != nullptr && widget->GetType() == kWidgetSlider ? static_cast<SliderWidget*>(widget) : nullptr;
}
