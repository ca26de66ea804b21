/*
 * Keeps two tables of icon materials, one for the keyboard and one for the gamepad, both indexed
 * by button id. Loading builds a texture path from each name and asks the current icon source for
 * a material; lookup then picks a table by the active input device. The tables own one reference
 * per filled entry, which releasing gives back.
 */
#include "game/zavuzi/ButtonIcons.h"

#include "engine/core/Path.h"
#include "engine/render/Material.h"
#include "engine/render/TextureHandle.h"
#include "game/zavuzi/PlayerInput.h"

namespace {

constexpr int kIconBlendMode = 1;  // alpha, 1 - alpha

struct IconNames {
    const char* keyboard;
    const char* gamepad;
};

// The position in the table is the button id, so the rows must keep the order of ButtonIconId; row
// 6 is the loop prompt and rows 7 to 10 are the face buttons.
constexpr IconNames kIconNames[kButtonIconCount] = {
    {"ButtonJump", "ButtonGamepadA"},
    {"ButtonKick", "ButtonGamepadX"},
    {"ButtonSlide", "ButtonGamepadDown"},
    {"ButtonBlock", "ButtonGamepadB"},
    {"ButtonSpring", "ButtonGamepadUp"},
    {"ButtonDance", "ButtonGamepadRT"},
    {"ButtonMenuAccept", "JoystickTraceLoop"},
    {"ButtonSquareRight", "ButtonGamepadB"},
    {"ButtonSquareTop", "ButtonGamepadY"},
    {"ButtonSquareLeft", "ButtonGamepadX"},
    {"ButtonSquareBottom", "ButtonGamepadA"},
    {"ButtonMenuAccept", "ButtonGamepadA"},
    {"ButtonMenuBack", "ButtonGamepadB"},
    {"ButtonMenuAlt1", "ButtonGamepadX"},
    {"ButtonMenuAlt2", "ButtonGamepadY"},
    {"ButtonMenuSectionPrev", "ButtonGamepadLB"},
    {"ButtonMenuSectionNext", "ButtonGamepadRB"},
    {"ButtonMenuPagePrev", "ButtonGamepadLT"},
    {"ButtonMenuPageNext", "ButtonGamepadRT"},
};

class RendererIcons : public ButtonIconSource {
public:
    Material* CreateIcon(const char* path) override {
        TextureHandle* texture = TextureHandle::FromName(path);
        Material* material = Material::CreateFromTexture(texture, kIconBlendMode);
        // The material holds its own reference.
        if (texture != nullptr) texture->Release();
        return material;
    }
};

RendererIcons g_rendererIcons;
ButtonIconSource* g_iconSource = nullptr;
Material* g_keyboardIcons[kButtonIconCount] = {};
Material* g_gamepadIcons[kButtonIconCount] = {};

// Looked up for each icon, so a new source affects the next load and not the materials already
// held.
ButtonIconSource& IconSource() { return g_iconSource != nullptr ? *g_iconSource : g_rendererIcons; }

void ReleaseTable(Material* (&table)[kButtonIconCount]) {
    for (Material*& icon : table) {
        if (icon != nullptr) icon->Release();
        // Clearing the entry lets a release run twice, or before any load, without harm.
        icon = nullptr;
    }
}

// A name used in two rows, such as ButtonMenuAccept, is created once per row, so each entry has
// its own reference to release.
Material* CreateIcon(const char* name) {
    Path path;
    path.Format("Graphics/icons/%s.qztex", name);
    return IconSource().CreateIcon(path.text);
}

}  // namespace

void SetButtonIconSource(ButtonIconSource* source) { g_iconSource = source; }

const char* GetKeyboardIconName(int id) { return kIconNames[id].keyboard; }
const char* GetGamepadIconName(int id) { return kIconNames[id].gamepad; }

void LoadButtonIcons() {
    // Without this a second load would overwrite the held pointers and leak their references.
    ReleaseButtonIcons();
    for (int id = 0; id < kButtonIconCount; ++id) g_keyboardIcons[id] = CreateIcon(kIconNames[id].keyboard);
    for (int id = 0; id < kButtonIconCount; ++id) g_gamepadIcons[id] = CreateIcon(kIconNames[id].gamepad);
}

void ReleaseButtonIcons() {
    ReleaseTable(g_keyboardIcons);
    ReleaseTable(g_gamepadIcons);
}

Material* GetButtonIcon(int id) {
    // The id is not range checked. The result carries no reference for the caller, so it must not
    // be kept across a reload or release.
    if (!IsKeyboardInputActive() && g_gamepadIcons[id] != nullptr) return g_gamepadIcons[id];
    return g_keyboardIcons[id];
}
