#include "game/zavuzi/InputFront.h"

namespace {

// No application above: nothing to tell, the window is the game space.
class NoInputFront : public InputFront {
public:
    InputScreen* GetActiveScreen() override { return nullptr; }
    bool IsPopupBlockingInput() override { return false; }
    void AcceptPopup() override {}
    void DeclinePopup() override {}
    void RefreshPopupPrompts(bool) override {}
    void ShowPopupNotice(int) override {}
    bool IsWindowed() override { return true; }
    bool IsVibrationEnabled() override { return true; }
    bool WindowToGameCoords(Vector4* out, const Vector4& window) override {
        if (window.x < 0.0f || window.x > 1280.0f || window.y < 0.0f || window.y > 720.0f) return false;
        *out = Vector4(window.x, window.y, 0.0f, 0.0f);
        return true;
    }
    void MarkRumble() override {}
};

NoInputFront g_noInputFront;
InputFront* g_inputFront = nullptr;

}  // namespace

void SetInputFront(InputFront* front) { g_inputFront = front; }

InputFront& GetInputFront() { return g_inputFront != nullptr ? *g_inputFront : g_noInputFront; }
