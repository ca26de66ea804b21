#pragma once
// A focusable value slider (type 5): a value in 0..1 drawn as a filled
// part, an empty part and a knob, stepped by 0.05 with left and right and
// mapped onto a range for the screen. A value read from a file stays as it
// is until the first change. Main thread only.

#include "engine/menu/InteractiveWidget.h"
#include "engine/menu/WidgetColor.h"

class Material;

constexpr float kSliderStep = 0.05f;

class SliderWidget : public InteractiveWidget {
public:
    // No materials, white parts, value 0.5, range 0..1.
    SliderWidget(Menu* menu_, Widget* parent_);
    // Releases the materials.
    ~SliderWidget() override;

    int GetType() const override { return kWidgetSlider; }
    // The filled and empty parts with their texture spans, then the knob,
    // under the effective alpha; a part without a material is not drawn.
    void Draw(const Matrix4& world, const float rect[4]) override;
    // Left and right step the value; other keys navigate.
    bool OnKeyDown(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;

    // Navigation, the menu's materials of the indexes (references), colours,
    // value and range of checked type data, as stored.
    void ApplyTypeData(const uint8_t* typeData, const uint8_t* fileData);
    // Clamped to 0..1; the listener hears a change beyond float rounding.
    void SetValue(float v);
    float GetValue() const { return value; }
    // (1 - value) x minimum + value x maximum.
    float GetMappedValue() const;
    // value = (x - minimum) / (maximum - minimum) clamped, without telling
    // the listener; nothing for an empty range.
    void SetMappedValue(float x);
    // The smaller becomes the minimum.
    void SetRange(float a, float b);
    // SetValue of value + delta; always handled.
    bool Step(float delta);

    Material* materials[3] = {nullptr, nullptr, nullptr};  // filled, empty, knob; references or null
    WidgetColor colors[3];
    float value = 0.5f;
    float minimum = 0.0f;
    float maximum = 1.0f;
};

SliderWidget* AsSliderWidget(Widget* widget);

// One textured quad of the rectangle with u from u0 to u1 and v over 0..1
// (turned with a projection whose top is not above its bottom), in a batch
// of its own in the current render scene.
void DrawQuadWithUV(const Matrix4& world, const float rect[4], Material* material, uint32_t color, float u0, float u1);
