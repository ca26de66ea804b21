#pragma once
// The prompts that show which button to press: 19 game button icons, each
// with a keyboard and a gamepad material made from "Graphics/icons/%s.qztex".
// Main thread only.

class Material;

constexpr int kButtonIconCount = 19;

// Loop prompt and the four position buttons of dances and loops.
enum ButtonIconId : int {
    kIconLoop = 6,
    kIconFaceRight = 7,
    kIconFaceTop = 8,
    kIconFaceLeft = 9,
    kIconFaceBottom = 10,
};

// Makes an icon's material from its texture file; the renderer's by
// default, a test's double otherwise.
class ButtonIconSource {
public:
    virtual ~ButtonIconSource() = default;
    // One reference for the caller; may be null.
    virtual Material* CreateIcon(const char* path) = 0;
};

// Not owned; null goes back to the renderer's (a material on the texture
// shader, alpha blended; a missing file gives the invalid texture).
void SetButtonIconSource(ButtonIconSource* source);

// The texture names of icon id 0..18.
const char* GetKeyboardIconName(int id);
const char* GetGamepadIconName(int id);

// Releases the icons held, then makes the 19 keyboard and the 19 gamepad
// icons in id order.
void LoadButtonIcons();
// Releases every icon held, each once, and clears both tables.
void ReleaseButtonIcons();
// Id 0..18: the keyboard icon while the keyboard is active, else the
// gamepad icon when there is one, else the keyboard icon; may be null.
Material* GetButtonIcon(int id);
