#pragma once
// Player input with its neighbours replaced: gamepad records the test owns
// (with the motor strengths they were sent), and an input front with a
// screen that writes down every hook it is handed and a popup that can be
// made to block. The fixture puts the slots, the players and the keyboard
// flag back to their start-up state around each test.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/platform/Events.h"
#include "engine/platform/Gamepad.h"
#include "game/zavuzi/GamepadAccess.h"
#include "game/zavuzi/InputFront.h"
#include "game/zavuzi/InputScreen.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayersManager.h"

// Gamepad records by platform slot; GetGamepad gives the connected ones.
class FakeGamepads : public GamepadAccess {
public:
    struct MotorCall {
        int device;
        int motor;
        float strength;
    };

    // A connected pad of that layout with two sticks and two motors.
    Gamepad& Connect(int device, int layout) {
        Gamepad& pad = pads[device];
        pad.id = device;
        pad.layout = layout;
        pad.connected = 1;
        pad.stickCount = 2;
        pad.rumbleMotorCount = 2;
        return pad;
    }
    void Unplug(int device) { pads.erase(device); }

    Gamepad* GetGamepad(int device) override {
        auto found = pads.find(device);
        return found != pads.end() && found->second.connected ? &found->second : nullptr;
    }
    void SetRumble(Gamepad& pad, int motor, float strength) override {
        motorCalls.push_back({pad.id, motor, strength});
    }

    std::map<int, Gamepad> pads;
    std::vector<MotorCall> motorCalls;
};

// Writes "<hook>" or "<hook> <key or button>" for every hook called; the
// hooks named in takes answer true.
class RecordingScreen : public InputScreen {
public:
    bool OnMouseButtonDown(const InputEvent& e) override { return Note("mouse down", e.button); }
    bool OnMouseButtonUp(const InputEvent& e) override { return Note("mouse up", e.button); }
    void OnMouseDrag(const InputEvent&) override { Note("drag"); }
    void OnMouseMove(const InputEvent&) override { Note("move"); }
    void OnInputType3(const InputEvent&) override { Note("type 3"); }
    bool OnButtonDown(const InputEvent& e) override { return Note("key down", static_cast<int>(e.key)); }
    bool OnButtonUp(const InputEvent& e) override { return Note("key up", static_cast<int>(e.key)); }
    bool OnPadButtonDown(const InputEvent& e) override { return Note("pad down", e.button); }
    bool OnPadButtonUp(const InputEvent& e) override { return Note("pad up", e.button); }
    bool OnPadStick(const InputEvent&) override { return Note("pointer"); }
    void OnPadConnected(const InputEvent& e) override { Note("pad connected", e.gamepad); }
    void OnPadDisconnected(const InputEvent& e) override { Note("pad disconnected", e.gamepad); }
    void OnInputModeChanged(bool keyboard) override { Note(keyboard ? "mode keyboard" : "mode pad"); }

    std::vector<std::string> calls;
    std::vector<std::string> takes;

private:
    bool Note(const std::string& hook, int value) { return Note(hook + " " + std::to_string(value)); }
    bool Note(const std::string& hook) {
        calls.push_back(hook);
        for (const std::string& taken : takes)
            if (hook.compare(0, taken.size(), taken) == 0) return true;
        return false;
    }
};

// The screen (or none), a popup that blocks while blocking is set, the
// options, and a viewport of the window's 1280 x 720 that also lets through
// points up to a unit outside it, so that they reach the pointer regions.
class FakeInputFront : public InputFront {
public:
    InputScreen* GetActiveScreen() override { return screenShown ? &screen : nullptr; }
    bool IsPopupBlockingInput() override { return blocking; }
    void AcceptPopup() override { popup.push_back("accept"); }
    void DeclinePopup() override { popup.push_back("decline"); }
    void RefreshPopupPrompts(bool keyboard) override { popup.push_back(keyboard ? "prompts keyboard" : "prompts pad"); }
    void ShowPopupNotice(int id) override { popup.push_back("notice " + std::to_string(id)); }
    bool IsWindowed() override { return true; }
    bool IsVibrationEnabled() override { return vibration; }
    bool WindowToGameCoords(Vector4* out, const Vector4& window) override {
        if (window.x < -1.0f || window.x > 1281.0f || window.y < -1.0f || window.y > 721.0f) return false;
        *out = window;
        return true;
    }
    void MarkRumble() override { ++rumbleMarks; }

    RecordingScreen screen;
    bool screenShown = true;
    bool blocking = false;
    bool vibration = true;
    std::vector<std::string> popup;
    int rumbleMarks = 0;
};

class PlayerInputTest : public testing::Test {
protected:
    void SetUp() override {
        Reset();
        SetGamepadAccess(&m_pads);
        SetInputFront(&m_front);
    }
    void TearDown() override {
        SetGamepadAccess(nullptr);
        SetInputFront(nullptr);
        Reset();
    }

    static void Reset() {
        for (int i = 0; i < kPlayerCount; ++i) {
            GetPlayerInputSlot(i) = PlayerInputSlot();
            DeactivatePlayer(i);
        }
        SetKeyboardInputActive(true);
    }

    FakeGamepads m_pads;
    FakeInputFront m_front;
};

constexpr float kStep = 1.0f / 60.0f;
