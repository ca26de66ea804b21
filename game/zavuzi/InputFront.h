#pragma once
// What player input reaches above the play layer: the current screen, the
// error popup, the options and the game viewport, and the debug plot's
// rumble mark. The application installs its front at start-up; without one
// there is no screen, nothing blocks, the popup and the plot are not told,
// the game counts as windowed with vibration on, and the game space is the
// window's own 1280 x 720. Main thread only.

#include "engine/math/Vector4.h"

class InputScreen;

class InputFront {
public:
    virtual ~InputFront() = default;

    // The current screen once it is started, else null.
    virtual InputScreen* GetActiveScreen() = 0;

    // True while the error popup is up or an engine error box holds the input.
    virtual bool IsPopupBlockingInput() = 0;
    // The popup's accept and decline, for the accept and back keys and
    // buttons while it blocks; they act only in the popup's idle state.
    virtual void AcceptPopup() = 0;
    virtual void DeclinePopup() = 0;
    // keyboard: the popup's keyboard prompts (false: the controller's).
    virtual void RefreshPopupPrompts(bool keyboard) = 0;
    // Shows the notice of that id, or queues it behind the popup that is up.
    virtual void ShowPopupNotice(int id) = 0;

    // "Fullscreen" is not asked for in the options.
    virtual bool IsWindowed() = 0;
    // The "EnableVibration" option.
    virtual bool IsVibrationEnabled() = 0;
    // A window position (x, y) into the 1280 x 720 game space; false, out
    // untouched, when it lies outside the game viewport.
    virtual bool WindowToGameCoords(Vector4* out, const Vector4& window) = 0;

    // A rumble was asked for with vibration on: the debug plot's indicator.
    virtual void MarkRumble() = 0;
};

// Not owned; it must outlive its use. Null removes it.
void SetInputFront(InputFront* front);
// The installed front, or one that stands for none.
InputFront& GetInputFront();
