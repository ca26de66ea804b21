#pragma once
// For the camera state tests: a rig lens that notes every setting a preset
// gives it, and the tuning keys of a preset set to distinct values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tuning/TuningTable.h"
#include "game/zavuzi/RigCameraView.h"

// A rig lens that notes every setting it is given, in order.
class RecordingRig : public RigCameraView {
public:
    struct Call {
        std::string what;
        float value;
        float seconds;
    };
    void SetDolly(float v, float s) override {
        calls.push_back({"dolly", v, s});
        RigCameraView::SetDolly(v, s);
    }
    void SetOrbitPhi(float v, float s) override {
        calls.push_back({"phi", v, s});
        RigCameraView::SetOrbitPhi(v, s);
    }
    void SetOrbitTheta(float v, float s) override {
        calls.push_back({"theta", v, s});
        RigCameraView::SetOrbitTheta(v, s);
    }
    void SetPan(float v, float s) override {
        calls.push_back({"pan", v, s});
        RigCameraView::SetPan(v, s);
    }
    void SetTilt(float v, float s) override {
        calls.push_back({"tilt", v, s});
        RigCameraView::SetTilt(v, s);
    }
    void SetRoll(float v, float s) override {
        calls.push_back({"roll", v, s});
        RigCameraView::SetRoll(v, s);
    }
    void SetZoom(float v, float s) override {
        calls.push_back({"zoom", v, s});
        RigCameraView::SetZoom(v, s);
    }
    void SetTruck(float x, float y, float s) override {
        calls.push_back({"truck x", x, s});
        calls.push_back({"truck y", y, s});
        RigCameraView::SetTruck(x, y, s);
    }
    void SetSpringX(float mass, float coefficient) override {
        calls.push_back({"spring x", mass, 0.0f});
        RigCameraView::SetSpringX(mass, coefficient);
    }
    void SetSpringY(float mass, float coefficient) override {
        calls.push_back({"spring mass", mass, 0.0f});
        calls.push_back({"spring damp", coefficient, 0.0f});
        RigCameraView::SetSpringY(mass, coefficient);
    }
    void SetSpringZ(float mass, float coefficient) override {
        calls.push_back({"spring z", mass, 0.0f});
        RigCameraView::SetSpringZ(mass, coefficient);
    }
    // The first call of that name; null when there is none.
    const Call* Find(const std::string& what) const {
        for (const Call& call : calls)
            if (call.what == what) return &call;
        return nullptr;
    }

    std::vector<Call> calls;
};

// The twelve key words of the preset pattern, in record order.
const char* const kWords[12] = {"Interp Time", "Truck X", "Truck Y", "Dolly", "Orb Phi",     "Orb Theta",
                                "Pan",         "Tilt",    "Roll",    "Zoom",  "Spring Mass", "Spring Damp"};

// Distinct tuned values for the twelve fields (2 of interpolation).
const float kTuned[12] = {2.0f, 1.5f, -0.5f, -12.0f, 10.0f, 20.0f, 3.0f, 4.0f, 5.0f, 40.0f, 1.25f, 7.0f};

// Sets "<prefix> <word>" to kTuned for each of the twelve words.
inline void SetPresetKeys(const std::string& prefix, const char* const words[12]) {
    for (int i = 0; i < 12; ++i) {
        std::string key = prefix + " " + words[i];
        ASSERT_TRUE(GetTuningTable().SetFloat(key.c_str(), kTuned[i])) << key;
    }
}

// Degrees as the presets convert them.
inline float Radians(float degrees) { return degrees * 3.14159f / 180.0f; }
