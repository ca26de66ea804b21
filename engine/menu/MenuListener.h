#pragma once
// How a menu tells its screen what happened. Every default does nothing;
// screens override what they hear. Main thread only.

#include <cstdint>

class Widget;

class MenuListener {
public:
    virtual ~MenuListener() = default;
    // A button was activated (its event code, the button), a navigation
    // entry sent its code (the focused widget), or the menu asks to go back
    // (code 3, no widget).
    virtual void OnEvent(int32_t code, Widget* widget) {
        (void)code;
        (void)widget;
    }
    // A button's state flags changed (focus gained or lost, or set by code).
    virtual void OnWidgetStateChanged(Widget* button, uint32_t oldFlags, uint32_t newFlags) {
        (void)button;
        (void)oldFlags;
        (void)newFlags;
    }
    // A slider's value changed through input or SliderWidget::SetValue.
    virtual void OnSliderChanged(Widget* slider, float oldValue, float newValue) {
        (void)slider;
        (void)oldValue;
        (void)newValue;
    }
    // The focus moved; either side may be null.
    virtual void OnFocusMoved(Widget* from, Widget* to) {
        (void)from;
        (void)to;
    }
};

// The only event code the framework itself sends: go back.
constexpr int32_t kMenuEventBack = 3;
