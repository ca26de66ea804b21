/*
 * Feeds the camera lens from two sets of twelve values: the current settings and the overrides
 * that take precedence over them. An unset field in the overrides lets the current value through.
 * ApplyCameraSettings sends the current values that no override covers. SetCameraOverrides
 * compares a new block with the stored overrides, eases released values back to the current ones,
 * stores the block and then has ApplyCameraOverrides send what is set. Both sets are globals, so
 * each call acts on whatever the earlier calls left there.
 */
#include "game/zavuzi/CameraSettings.h"

#include "game/levels/BeatParams.h"
#include "game/zavuzi/GameCamera.h"

CameraSettings CurrentCameraSettings;
CameraSettings CameraOverrides;

namespace {

// An eased value of the settings and the lens operation that eases it.
struct EasedSetting {
    // Pairing a field with its setter lets one loop handle all the eased values; the setter takes
    // the value and the seconds.
    float CameraSettings::*value;
    void (CameraView::*set)(float, float);
};

constexpr EasedSetting kDolly{&CameraSettings::dolly, &CameraView::SetDolly};
constexpr EasedSetting kOrbitPhi{&CameraSettings::orbitPhi, &CameraView::SetOrbitPhi};
constexpr EasedSetting kOrbitTheta{&CameraSettings::orbitTheta, &CameraView::SetOrbitTheta};
constexpr EasedSetting kPan{&CameraSettings::pan, &CameraView::SetPan};
constexpr EasedSetting kTilt{&CameraSettings::tilt, &CameraView::SetTilt};
constexpr EasedSetting kRoll{&CameraSettings::roll, &CameraView::SetRoll};
constexpr EasedSetting kZoom{&CameraSettings::zoom, &CameraView::SetZoom};

// The lens takes the values in these orders.
constexpr EasedSetting kApplyOrder[] = {kDolly, kOrbitTheta, kOrbitPhi, kPan, kTilt, kRoll, kZoom};
// Used for comparing and releasing; here phi comes before theta, unlike in the two apply orders.
constexpr EasedSetting kOverrideOrder[] = {kDolly, kOrbitPhi, kOrbitTheta, kPan, kTilt, kRoll, kZoom};
// The zoom comes last and on its own terms.
constexpr EasedSetting kOverrideApplyOrder[] = {kDolly, kOrbitTheta, kOrbitPhi, kPan, kTilt, kRoll};

// The twelve values in block order.
constexpr float CameraSettings::*kFields[12] = {
    &CameraSettings::interpTime, &CameraSettings::truckX,     &CameraSettings::truckY,     &CameraSettings::dolly,
    &CameraSettings::orbitPhi,   &CameraSettings::orbitTheta, &CameraSettings::pan,        &CameraSettings::tilt,
    &CameraSettings::roll,       &CameraSettings::zoom,       &CameraSettings::springMass, &CameraSettings::springDamp,
};

// Tuned degrees with the constant the presets were tuned against.
float Radians(float degrees) { return degrees * 3.14159f / 180.0f; }

// The first of the two that is set, else the fallback.
float Pick(float first, float second, float fallback) {
    // Used as override, current value, lens value: with no override, a current value of 5 and a
    // lens at 2, the result is 5.
    if (IsCameraSettingSet(first)) return first;
    return IsCameraSettingSet(second) ? second : fallback;
}

float Given(float value, float fallback) { return IsCameraSettingSet(value) ? value : fallback; }

// The x spring comes from the tuning values alone; the mass and damping in the settings reach only
// y and z.
void SetFollowX(CameraView* lens) { lens->SetSpringX(Tuning::CameraFollowMass, Tuning::CameraFollowCoeff); }

void SetSpringsYZ(CameraView* lens, float mass, float damp) {
    lens->SetSpringY(mass, damp);
    lens->SetSpringZ(mass, damp);
}

}  // namespace

void ApplyCameraSettings(GameCamera* camera) {
    // A scripted camera keeps its lens untouched by the current settings.
    if (camera->IsScripted()) return;
    CameraView* lens = camera->GetLens();
    const CameraSettings& c = CurrentCameraSettings;
    const CameraSettings& o = CameraOverrides;
    const float t = c.interpTime;
    // The lens takes both truck axes in one call, so the call is made when at least one axis has a
    // current value and no override. With an x override of 3 and a current y of 5 it sends (3, 5);
    // an axis set in neither place keeps the lens's own value.
    if ((!IsCameraSettingSet(o.truckX) && IsCameraSettingSet(c.truckX)) ||
        (!IsCameraSettingSet(o.truckY) && IsCameraSettingSet(c.truckY))) {
        float x;
        float y;
        lens->GetTruck(x, y);
        lens->SetTruck(Pick(o.truckX, c.truckX, x), Pick(o.truckY, c.truckY, y), t);
    }
    for (const EasedSetting& setting : kApplyOrder) {
        if (!IsCameraSettingSet(o.*setting.value) && IsCameraSettingSet(c.*setting.value)) {
            (lens->*setting.set)(c.*setting.value, t);
        }
    }
    SetFollowX(lens);
    // Mass and damping also travel as a pair. A missing half is read from the y spring, which
    // speaks for z too because both are set together here.
    if ((!IsCameraSettingSet(o.springMass) && IsCameraSettingSet(c.springMass)) ||
        (!IsCameraSettingSet(o.springDamp) && IsCameraSettingSet(c.springDamp))) {
        SetSpringsYZ(lens, Pick(o.springMass, c.springMass, lens->GetSpringYMass()),
                     Pick(o.springDamp, c.springDamp, lens->GetSpringYCoeff()));
    }
}

void SetCameraOverrides(GameCamera* camera, const BeatParams& block) {
    CameraSettings r;
    // Block parameters count from 1, so parameter 1 is the interpolation time and parameter 12 the
    // spring damping.
    for (int i = 0; i < 12; ++i) r.*kFields[i] = block.GetFloat(i + 1);
    CameraView* lens = camera->GetLens();
    const CameraSettings& c = CurrentCameraSettings;
    CameraSettings& o = CameraOverrides;
    // Taken over first, because values released below ease back over the new block's time.
    o.interpTime = r.interpTime;
    const float t = o.interpTime;
    if (o.truckX != r.truckX || o.truckY != r.truckY) {
        o.truckX = r.truckX;
        o.truckY = r.truckY;
        // A released half of the truck goes back to the state's value.
        if (!IsCameraSettingSet(r.truckX) || !IsCameraSettingSet(r.truckY)) {
            // With x released, a current x of 2 and a new y of 4, the lens is sent to (2, 4).
            lens->SetTruck(Given(r.truckX, c.truckX), Given(r.truckY, c.truckY), t);
        }
    }
    for (const EasedSetting& setting : kOverrideOrder) {
        // Compares with the old override, so the store at the end of the loop must come last. If
        // pan was 0.2 and the block leaves it unset, the lens eases to the current pan once; a
        // repeat of the same block does nothing here.
        if (o.*setting.value == r.*setting.value) continue;
        if (!IsCameraSettingSet(r.*setting.value)) (lens->*setting.set)(c.*setting.value, t);
        o.*setting.value = r.*setting.value;
    }
    if (o.springMass != r.springMass || o.springDamp != r.springDamp) {
        o.springMass = r.springMass;
        o.springDamp = r.springDamp;
        if (!IsCameraSettingSet(r.springMass) || !IsCameraSettingSet(r.springDamp)) {
            SetSpringsYZ(lens, Given(r.springMass, c.springMass), Given(r.springDamp, c.springDamp));
        }
    }
    // Newly set values have only been stored so far; this sends them, along with overrides that
    // did not change.
    ApplyCameraOverrides(camera);
}

void ApplyCameraOverrides(GameCamera* camera) {
    CameraView* lens = camera->GetLens();
    const CameraSettings& c = CurrentCameraSettings;
    const CameraSettings& o = CameraOverrides;
    const float t = o.interpTime;
    if (IsCameraSettingSet(o.truckX) || IsCameraSettingSet(o.truckY)) {
        lens->SetTruck(Given(o.truckX, c.truckX), Given(o.truckY, c.truckY), t);
    }
    for (const EasedSetting& setting : kOverrideApplyOrder) {
        if (IsCameraSettingSet(o.*setting.value)) (lens->*setting.set)(o.*setting.value, t);
    }
    // A zoom override takes effect only while the current settings have a zoom as well.
    if (IsCameraSettingSet(o.zoom) && IsCameraSettingSet(c.zoom)) lens->SetZoom(o.zoom, t);
    SetFollowX(lens);
    // Unlike the truck, a lone mass or damping is not completed here; SetCameraOverrides has
    // already paired it with the current value when it changed.
    if (IsCameraSettingSet(o.springMass) && IsCameraSettingSet(o.springDamp)) {
        SetSpringsYZ(lens, o.springMass, o.springDamp);
    }
}

// Only the stored values are cleared. The lens stays where the overrides put it until something
// sends it new values.
void ClearCameraOverrides() {
    for (float CameraSettings::*field : kFields) CameraOverrides.*field = kCameraSettingUnset;
}

CameraSettings GetCameraOverrides() { return CameraOverrides; }

void SetCameraOverrideValues(GameCamera* camera, const float values[12]) {
    BeatParams block;
    block.type = 13;
    // Packing the values into a block sends them through the same comparison and release as any
    // other block; they must be in the order of kFields.
    for (int i = 0; i < 12; ++i) block.SetFloat(i + 1, values[i]);
    SetCameraOverrides(camera, block);
}

// Fills the given settings without touching a lens. The angles and the zoom turn from degrees into
// radians, so a zoom of 32 becomes about 0.5585; truck, dolly and spring values are copied as they
// are.
void LoadCameraPreset(CameraSettings& out, const CameraPresetTuning& preset, float seconds) {
    out.interpTime = seconds;
    out.truckX = preset.truckX;
    out.truckY = preset.truckY;
    out.dolly = preset.dolly;
    out.orbitPhi = Radians(preset.orbPhi);
    out.orbitTheta = Radians(preset.orbTheta);
    out.pan = Radians(preset.pan);
    out.tilt = Radians(preset.tilt);
    out.roll = Radians(preset.roll);
    out.zoom = Radians(preset.zoom);
    out.springMass = preset.springMass;
    out.springDamp = preset.springDamp;
}
