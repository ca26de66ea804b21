#pragma once
// The level camera settings: the twelve values that steer a player camera's
// rig lens. CurrentCameraSettings holds those of the camera state entered
// last; CameraOverrides those a camera beat placed in the level. A set
// override wins over the state's value until a camera beat releases it or
// the overrides are cleared. One record of each for all player cameras.
// Main thread only.

#include <cfloat>

#include "game/tuning/TuningValues.h"

class GameCamera;
struct BeatParams;

// Twelve floats in the order camera beats' parameter words hold them.
struct CameraSettings {
    float interpTime;  // seconds every eased value below takes
    float truckX;      // world units
    float truckY;
    float dolly;
    float orbitPhi;  // radians
    float orbitTheta;
    float pan;
    float tilt;
    float roll;
    float zoom;        // vertical field of view, radians
    float springMass;  // the y and z follow springs
    float springDamp;
};
static_assert(sizeof(CameraSettings) == 12 * sizeof(float), "twelve values, as a parameter block holds them");

// A value that is not given: the smallest positive normal float (bits
// 0x00800000). Values are compared with it exactly.
constexpr float kCameraSettingUnset = FLT_MIN;
inline bool IsCameraSettingSet(float value) { return value != kCameraSettingUnset; }

// Both start as zeros; the Run In state fills them before a level uses them.
extern CameraSettings CurrentCameraSettings;
extern CameraSettings CameraOverrides;

// Applies CurrentCameraSettings over its interpolation time wherever no
// override is set, and the follow tuning to the x spring. Nothing for a
// scripted camera.
void ApplyCameraSettings(GameCamera* camera);
// A camera beat's block (kind word, then the twelve values as words 1 to
// 12): stores the new overrides, hands a released value back to the state
// over the block's time, then ApplyCameraOverrides. Scripted cameras too.
void SetCameraOverrides(GameCamera* camera, const BeatParams& block);
// Applies every set override over the overrides' interpolation time; the
// zoom only while the state's zoom is set.
void ApplyCameraOverrides(GameCamera* camera);
// Every override value unset, the time included; no lens changes.
void ClearCameraOverrides();
CameraSettings GetCameraOverrides();
// SetCameraOverrides with a block of these twelve values.
void SetCameraOverrideValues(GameCamera* camera, const float values[12]);

// A preset's values with the angles and zoom from degrees to radians (by
// 3.14159 / 180) and the given interpolation seconds.
void LoadCameraPreset(CameraSettings& out, const CameraPresetTuning& preset, float seconds);
