#pragma once
// A joystick that exists only inside SDL 2, which SDL 1.2 runs on here: the
// tests give it a name and a shape and move its axes and buttons. Must be
// attached after SDL_Init and before input start-up, which lists joysticks.

#include <cstdint>

class VirtualJoystick {
public:
    VirtualJoystick(const char* name, int axes, int buttons, int hats);
    ~VirtualJoystick();
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;

    bool IsAttached() const { return m_deviceIndex >= 0 && m_joystick != nullptr; }
    // Values take effect at the next SDL_PumpEvents, which also queues the
    // matching SDL 1.2 joystick events.
    void SetAxis(int axis, int16_t value);
    void SetButton(int button, bool pressed);
    void SetHat(int hat, uint8_t value);

private:
    bool m_started = false;
    int m_deviceIndex = -1;
    void* m_joystick = nullptr;  // SDL 2 handle
};
