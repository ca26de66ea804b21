#pragma once
// A focusable button (type 2): four looks indexed by its state flags (bit 1
// the focus, kept in step with the menu's focus; bit 0 set only by code),
// each an optional image and a text. Return or the pad's accept activates
// it: the listener hears its event code. Main thread only.

#include <cstdint>

#include "engine/menu/InteractiveWidget.h"
#include "engine/menu/WidgetColor.h"

class FontResource;
class Material;

struct ButtonStateVisual {
    Material* material = nullptr;  // a reference, or null
    WidgetColor color;             // of the image
    WidgetColor textColor;
    char text[kMenuNameSize] = {};
};

constexpr uint32_t kButtonFocusBit = 2;
// The state index of the setters that means all four states.
constexpr int kButtonAllStates = 5;

class ButtonWidget : public InteractiveWidget {
public:
    // No materials, empty texts, white images, black text (blue in state 1),
    // the default font at 16 pixels, event code 0, alignments 5, fit 0.
    ButtonWidget(Menu* menu_, Widget* parent_);
    // Releases the materials and the font.
    ~ButtonWidget() override;
    // A button under parent with text in every state and that event code.
    static ButtonWidget* Create(Widget* parent_, const char* text, int32_t eventCode_);

    int GetType() const override { return kWidgetButton; }
    void Draw(const Matrix4& world, const float rect[4]) override;
    // Sets or clears the focus bit; the listener hears a change of the flags.
    void SetFocused(bool focused_) override;
    bool OnPointerUp(const InputEvent& event) override;
    // Return activates; other keys navigate.
    bool OnKeyDown(const InputEvent& event) override;
    // The pad's accept activates; other buttons navigate.
    bool OnPadButtonDown(const InputEvent& event) override;

    // Navigation, the states' colours and texts, the font (by name, when
    // given), size, event code, alignments and fit of checked type data.
    // Fatal through the bounded copy for a text that fills its field.
    void ApplyTypeData(const uint8_t* typeData, const uint8_t* fileData);
    // The listener hears the event code when it is not 0; always true.
    bool Activate();
    // The listener hears a change.
    void SetState(uint32_t flags);
    uint32_t GetState() const { return stateFlags; }

    // State 0 to 3, or kButtonAllStates.
    void SetText(int state, const char* value);
    void SetTextColor(int state, const WidgetColor& color);
    void SetColor(int state, const WidgetColor& color);
    // Reference counted; null clears.
    void SetMaterial(int state, Material* material);
    // A material on the texture file with alpha blending.
    void SetImage(int state, const char* texturePath);
    void SetEventCode(int32_t code) { eventCode = code; }
    void SetTextSize(float pixels) { textSize = pixels; }
    void SetFont(FontResource* value, float pixels);
    void SetTextAlignment(int32_t bits) { textAlignment = bits; }
    void SetImageAlignment(int32_t bits) { imageAlignment = bits; }
    void SetImageFit(int32_t mode) { imageFit = mode; }

    ButtonStateVisual states[kButtonStateCount];
    uint32_t stateFlags = 0;
    FontResource* font = nullptr;  // a reference, or null
    float textSize = 16.0f;
    int32_t eventCode = 0;
    int32_t textAlignment = kWidgetCentred;
    int32_t imageAlignment = kWidgetCentred;
    int32_t imageFit = 0;  // 0 stretch; 1 keep the picture's aspect inside the rectangle

private:
    void ChangeState(uint32_t flags);
    // The rectangle the image fills by the fit mode.
    void ImageRect(const Material* material, const float rect[4], float out[4]) const;
};

ButtonWidget* AsButtonWidget(Widget* widget);
