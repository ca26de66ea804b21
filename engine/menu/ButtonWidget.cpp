/*
 * Draws a button's image and text in the look picked by its state flags, and reports activations
 * and flag changes to the listener. Pointer release, Return and the pad's accept all end in
 * Activate, while other keys and pad buttons go to the base class. SetFocused and SetState both
 * pass through ChangeState, which drops calls that change nothing. The button holds references to
 * its font and materials, which the destructor gives back.
 */
#include "engine/menu/ButtonWidget.h"

#include "engine/core/ByteOrder.h"
#include "engine/core/Str.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuListener.h"
#include "engine/render/Material.h"
#include "engine/render/Quad.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"

ButtonWidget::ButtonWidget(Menu* menu_, Widget* parent_) : InteractiveWidget(menu_, parent_) {
    for (ButtonStateVisual& state : states) state.textColor.r = state.textColor.g = state.textColor.b = 0.0f;
    states[1].textColor.b = 1.0f;
    font = FontResource::GetDefault();
    // The destructor releases one reference, so the shared default font needs one taken here.
    if (font != nullptr) font->AddRef();
}

ButtonWidget::~ButtonWidget() {
    for (ButtonStateVisual& state : states)
        if (state.material != nullptr) state.material->Release();
    if (font != nullptr) font->Release();
}

ButtonWidget* ButtonWidget::Create(Widget* parent_, const char* text, int32_t eventCode_) {
    ButtonWidget* button = new ButtonWidget(parent_->menu, parent_);
    button->SetText(kButtonAllStates, text);
    button->eventCode = eventCode_;
    return button;
}

void ButtonWidget::ApplyTypeData(const uint8_t* typeData, const uint8_t* fileData) {
    LoadNavigation(typeData, fileData);
    for (int s = 0; s < kButtonStateCount; ++s) {
        const uint8_t* block = typeData + kButtonStates + static_cast<size_t>(s) * kButtonStateSize;
        states[s].color = UnpackWidgetColor(ReadLE32(block + kButtonStateImageColor));
        states[s].textColor = UnpackWidgetColor(ReadLE32(block + kButtonStateTextColor));
        CopyNameField(states[s].text, block + kButtonStateText, kMenuNameSize);
    }
    char fontName[kMenuNameSize];
    CopyNameField(fontName, typeData + kButtonFont, kMenuNameSize);
    // An empty name keeps the font the button already has.
    if (fontName[0] != '\0') {
        FontResource* loaded = FontResource::Get(fontName);
        if (font != nullptr) font->Release();
        // No AddRef here, unlike for the default font: the code counts on Get's result carrying
        // the reference that is released later. A null result leaves the button without a font,
        // and Draw then skips the text.
        font = loaded;
    }
    textSize = ReadLEFloat(typeData + kButtonTextSize);
    eventCode = ReadLEI32(typeData + kButtonEventCode);
    textAlignment = static_cast<int8_t>(typeData[kButtonTextAlignment]);
    imageAlignment = static_cast<int8_t>(typeData[kButtonImageAlignment]);
    imageFit = static_cast<int8_t>(typeData[kButtonImageFit]);
}

bool ButtonWidget::Activate() {
    MenuListener* listener = GetListener();
    if (listener != nullptr && eventCode != 0) listener->OnEvent(eventCode, this);
    // True even when nobody was told, so the result of the input handlers does not depend on a
    // listener or an event code.
    return true;
}

void ButtonWidget::ChangeState(uint32_t flags_) {
    if (flags_ == stateFlags) return;
    uint32_t old = stateFlags;
    // Stored before the call, so a listener that reads GetState sees the new flags, and one that
    // sets the same flags again stops at the test above.
    stateFlags = flags_;
    if (MenuListener* listener = GetListener()) listener->OnWidgetStateChanged(this, old, flags_);
}

void ButtonWidget::SetFocused(bool focused_) {
    // Bit 0 is left alone: flags 1 become 3 with the focus and return to 1 without it. The
    // listener hears of this before the base class handles the focus.
    ChangeState((stateFlags & ~kButtonFocusBit) | (focused_ ? kButtonFocusBit : 0u));
    InteractiveWidget::SetFocused(focused_);
}

void ButtonWidget::SetState(uint32_t flags_) { ChangeState(flags_); }

bool ButtonWidget::OnPointerUp(const InputEvent& event) {
    (void)event;
    return Activate();
}

bool ButtonWidget::OnKeyDown(const InputEvent& event) {
    if (MenuKeyCode(event) == kMenuKeyReturn) return Activate();
    return InteractiveWidget::OnKeyDown(event);
}

bool ButtonWidget::OnPadButtonDown(const InputEvent& event) {
    if (IsGamepadMenuAccept(event)) return Activate();
    return InteractiveWidget::OnPadButtonDown(event);
}

namespace {
// Applies change to one state, or to all of them for kButtonAllStates. Any other index, such as 4
// or -1, is silently ignored.
template <typename Change>
void ForStates(ButtonStateVisual* states, int state, Change change) {
    if (state == kButtonAllStates) {
        for (int s = 0; s < kButtonStateCount; ++s) change(states[s]);
    } else if (state >= 0 && state < kButtonStateCount) {
        change(states[state]);
    }
}
}  // namespace

void ButtonWidget::SetText(int state, const char* value) {
    ForStates(states, state, [&](ButtonStateVisual& s) { StrCopyOrDie(s.text, value, kMenuNameSize); });
}

void ButtonWidget::SetTextColor(int state, const WidgetColor& color) {
    ForStates(states, state, [&](ButtonStateVisual& s) { s.textColor = color; });
}

void ButtonWidget::SetColor(int state, const WidgetColor& color) {
    ForStates(states, state, [&](ButtonStateVisual& s) { s.color = color; });
}

void ButtonWidget::SetMaterial(int state, Material* material) {
    ForStates(states, state, [&](ButtonStateVisual& s) {
        // Taking the new reference before dropping the old one matters when the same material is
        // set again: its count could otherwise reach zero in between. Each state takes its own
        // reference, so setting all four adds four.
        if (material != nullptr) material->AddRef();
        if (s.material != nullptr) s.material->Release();
        s.material = material;
    });
}

void ButtonWidget::SetImage(int state, const char* texturePath) {
    Material* material = Material::CreateFromTextureFile(texturePath);
    if (material != nullptr) material->SetBlendMode(1);
    SetMaterial(state, material);
    // The states now hold their own references, so the one from creation is dropped. A material
    // that failed to load has already cleared the states' images through SetMaterial.
    if (material != nullptr) material->Release();
}

void ButtonWidget::SetFont(FontResource* value, float pixels) {
    if (value != nullptr) value->AddRef();
    if (font != nullptr) font->Release();
    font = value;
    textSize = pixels;
}

void ButtonWidget::ImageRect(const Material* material, const float rect[4], float out[4]) const {
    // The full rectangle (x, y, width, height) is the default result, which the early returns
    // below leave as a plain stretch.
    for (int i = 0; i < 4; ++i) out[i] = rect[i];
    if (imageFit != 1 || material->textureCount < 1 || material->textures[0].texture == nullptr) return;
    const TextureResource* texture = material->textures[0].texture->texture;
    if (texture == nullptr || texture->contentWidth <= 0 || texture->contentHeight <= 0) return;
    // The picture's aspect kept inside the rectangle, placed in the space
    // left by the alignment bits along the longer side.
    float aspect = static_cast<float>(texture->contentWidth) / static_cast<float>(texture->contentHeight);
    // The horizontal bits are 0 to 3 and the vertical ones 0, 4, 8 or 12, not shifted down, hence
    // the test for both 1 and 4 as centred. 0 keeps the near edge and the other values take the
    // far one. The default 5 is 1 + 4, centred both ways.
    auto place = [](int bits, float room) { return bits == 0 ? 0.0f : (bits == 1 || bits == 4 ? room / 2 : room); };
    if (rect[2] > rect[3]) {
        // A square picture in a 200 by 100 rectangle gets width 100; the 100 left over moves it by
        // 50 when centred.
        out[2] = rect[3] * aspect < rect[2] ? rect[3] * aspect : rect[2];
        out[0] = rect[0] + place(imageAlignment & 3, rect[2] - out[2]);
    } else {
        out[3] = rect[2] / aspect < rect[3] ? rect[2] / aspect : rect[3];
        out[1] = rect[1] + place(imageAlignment & 12, rect[3] - out[3]);
    }
}

void ButtonWidget::Draw(const Matrix4& world, const float rect[4]) {
    float a = GetEffectiveAlpha();
    if (a < kWidgetLeastAlpha) return;
    // The mask keeps the index within the four looks whatever flags SetState was given: flags 6
    // show look 2.
    const ButtonStateVisual& state = states[stateFlags & 3u];
    if (state.material != nullptr && state.color.a * a > kWidgetLeastAlpha) {
        float placed[4];
        ImageRect(state.material, rect, placed);
        // The image is drawn before the text so that the text lies over it.
        DrawQuad(world, placed, state.material, PackWidgetColor(state.color, a));
    }
    if (state.text[0] != '\0' && state.textColor.a * a > kWidgetLeastAlpha && font != nullptr) {
        TextRenderer text(font, textSize);
        text.SetMatrix(world);
        text.SetColor(PackWidgetColor(state.textColor, a));
        text.DrawInRect(rect, static_cast<uint32_t>(textAlignment), state.text);
    }
}

// The type number decides the cast; null or a widget of another type gives null.
ButtonWidget* AsButtonWidget(Widget* widget) {
    return widget != nullptr && widget->GetType() == kWidgetButton ? static_cast<ButtonWidget*>(widget) : nullptr;
}
