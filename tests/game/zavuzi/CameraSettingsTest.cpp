// The level camera settings and the camera beats' overrides, as scenarios on
// a lens that records every value it is handed.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/levels/BeatParams.h"
#include "game/zavuzi/CameraSettings.h"
#include "game/zavuzi/GameCamera.h"
#include "tests/game/tuning/TuningSnapshot.h"

namespace {

constexpr float kUnset = kCameraSettingUnset;

// The marker is printed as a word, so that the expected calls can name it. Other values go through
// %g, which rounds to six digits and turns 0.1f into "0.1".
std::string Number(float value) {
    if (!IsCameraSettingSet(value)) return "unset";
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Notes each lens operation that the settings drive, with its arguments.
class RecordingLens : public CameraView {
public:
    // Computing a view and updating do nothing, so a call is recorded only when a setting is
    // handed over.
    void ComputeView(CameraViewState&, const Vector4&, const Quaternion&) override {}
    void Update(float) override {}
    void SetTruck(float x, float y, float seconds) override { Note("truck", {x, y, seconds}); }
    // The two truck values and the Y spring's pair are what the settings code reads back when a
    // state leaves half of a pair out. They differ from the values in kState, so a scenario shows
    // which source was used.
    void GetTruck(float& x, float& y) const override {
        x = truckX;
        y = truckY;
    }
    void SetDolly(float value, float seconds) override { Note("dolly", {value, seconds}); }
    void SetOrbitPhi(float value, float seconds) override { Note("phi", {value, seconds}); }
    void SetOrbitTheta(float value, float seconds) override { Note("theta", {value, seconds}); }
    void SetPan(float value, float seconds) override { Note("pan", {value, seconds}); }
    void SetTilt(float value, float seconds) override { Note("tilt", {value, seconds}); }
    void SetRoll(float value, float seconds) override { Note("roll", {value, seconds}); }
    void SetZoom(float value, float seconds) override { Note("zoom", {value, seconds}); }
    void SetSpringX(float mass, float coefficient) override { Note("springX", {mass, coefficient}); }
    void SetSpringY(float mass, float coefficient) override { Note("springY", {mass, coefficient}); }
    void SetSpringZ(float mass, float coefficient) override { Note("springZ", {mass, coefficient}); }
    float GetSpringYMass() const override { return springYMass; }
    float GetSpringYCoeff() const override { return springYCoeff; }

    std::vector<std::string> calls;
    float truckX = 0.25f;  // what the lens answers
    float truckY = 0.75f;
    float springYMass = 6.0f;
    float springYCoeff = 7.0f;

private:
    // Builds one string per call, the name followed by the arguments, such as "dolly -14 2", which
    // lets a whole sequence be compared as a list.
    void Note(const char* what, std::initializer_list<float> values) {
        std::string call = what;
        for (float value : values) call += " " + Number(value);
        calls.push_back(call);
    }
};

// Every value unset.
CameraSettings Unset() {
    return {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset};
}

// The twelve values in block order.
struct Values {
    // The raw copy relies on CameraSettings being exactly twelve floats in a row; another field or
    // a changed order would shift the values of the blocks built from it.
    explicit Values(const CameraSettings& settings) { std::memcpy(v, &settings, sizeof v); }
    float v[12];
};

// A camera state's settings: every value given.
constexpr CameraSettings kState = {2.0f, 5.5f, 1.75f, -14.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.9f, 1.0f, 2.0f};

// A camera beat's block of these values.
BeatParams Block(const CameraSettings& values) {
    // The twelve values go into parameters 1 to 12, one higher than their index, so interpTime is
    // parameter 1 and springDamp parameter 12. Unset values are written too, as the marker,
    // because the settings code reads them as releases.
    BeatParams block;
    block.type = 13;
    Values words(values);
    for (int i = 0; i < 12; ++i) block.SetFloat(i + 1, words.v[i]);
    return block;
}

// Works on a copy, so kState is never changed and calls can be nested to set several fields.
CameraSettings With(CameraSettings settings, float CameraSettings::*field, float value) {
    settings.*field = value;
    return settings;
}

// One case: the state's settings and the overrides in force before it, the action, and the exact
// lens calls expected from it in order.
struct Scenario {
    const char* what;
    CameraSettings current;
    CameraSettings overrides;  // before
    std::function<void(GameCamera*)> act;
    std::vector<std::string> calls;
};

class CameraSettingsTest : public ::testing::Test {
protected:
    // The follow mass and coefficient get fixed values, which is where the "springX 3 4" in the
    // expected lists comes from.
    void SetUp() override {
        Tuning::CameraFollowMass = 3.0f;
        Tuning::CameraFollowCoeff = 4.0f;
        // The camera takes ownership of the lens. The raw pointer is kept only to read the calls
        // and is valid as long as m_camera is.
        m_lens = new RecordingLens();
        m_camera = std::make_unique<GameCamera>(m_lens);
    }
    // Both blocks are globals that outlive the fixture, so they are put back to avoid passing one
    // test's values to the next.
    void TearDown() override {
        CurrentCameraSettings = CameraSettings();
        CameraOverrides = CameraSettings();
    }

    // Each scenario starts from its own settings and an unscripted camera, since an earlier one
    // may have changed all three. The calls are cleared last, just before the action, so only what
    // the action causes is compared.
    void Run(const Scenario* scenarios, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const Scenario& s = scenarios[i];
            CurrentCameraSettings = s.current;
            CameraOverrides = s.overrides;
            m_camera->SetScripted(false);
            m_lens->calls.clear();
            s.act(m_camera.get());
            EXPECT_EQ(m_lens->calls, s.calls) << s.what;
        }
    }

    TuningSnapshot m_tuning;
    RecordingLens* m_lens;  // owned by the camera
    std::unique_ptr<GameCamera> m_camera;
};

// The X spring takes its values from tuning, not from the settings block, so this call appears
// even where no spring value is set.
const std::vector<std::string> kFollowX = {"springX 3 4"};

// Joins two expected lists in order; both arguments stay unchanged for the caller.
std::vector<std::string> Then(std::vector<std::string> calls, const std::vector<std::string>& more) {
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
}

}  // namespace

TEST_F(CameraSettingsTest, TheStateAppliesWhereNoOverrideIsSet) {
    const auto apply = [](GameCamera* camera) { ApplyCameraSettings(camera); };
    // The lists fix the order as well as the values: truck, dolly, theta, phi, pan, tilt, roll,
    // zoom, then the springs. The Y and Z springs share one mass and damp. The truck's two values
    // travel in one call, so when only one is overridden or left out, the other still has to be
    // found somewhere.
    const Scenario scenarios[] = {
        {"nothing overridden: every value over the state's time",
         kState,
         Unset(),
         apply,
         {"truck 5.5 1.75 2", "dolly -14 2", "theta 0.2 2", "phi 0.1 2", "pan 0.3 2", "tilt 0.4 2", "roll 0.5 2",
          "zoom 0.9 2", "springX 3 4", "springY 1 2", "springZ 1 2"}},
        {"an overridden dolly is left to the override",
         kState,
         With(Unset(), &CameraSettings::dolly, 12.0f),
         apply,
         {"truck 5.5 1.75 2", "theta 0.2 2", "phi 0.1 2", "pan 0.3 2", "tilt 0.4 2", "roll 0.5 2", "zoom 0.9 2",
          "springX 3 4", "springY 1 2", "springZ 1 2"}},
        {"an overridden truck y goes with the state's x",
         With(Unset(), &CameraSettings::truckX, 5.5f),
         With(Unset(), &CameraSettings::truckY, 3.0f),
         apply,
         {"truck 5.5 3 unset", "springX 3 4"}},
        {"a truck x the state leaves out is the lens's own",
         With(With(Unset(), &CameraSettings::truckY, 1.75f), &CameraSettings::interpTime, 1.0f),
         Unset(),
         apply,
         {"truck 0.25 1.75 1", "springX 3 4"}},
        {"both truck values overridden: no truck call",
         kState,
         With(With(Unset(), &CameraSettings::truckX, 1.0f), &CameraSettings::truckY, 1.0f),
         apply,
         {"dolly -14 2", "theta 0.2 2", "phi 0.1 2", "pan 0.3 2", "tilt 0.4 2", "roll 0.5 2", "zoom 0.9 2",
          "springX 3 4", "springY 1 2", "springZ 1 2"}},
        {"a spring damp the state leaves out is the lens's own",
         With(Unset(), &CameraSettings::springMass, 1.5f),
         Unset(),
         apply,
         {"springX 3 4", "springY 1.5 7", "springZ 1.5 7"}},
        {"an overridden mass goes with the state's damp",
         kState,
         With(Unset(), &CameraSettings::springMass, 9.0f),
         [](GameCamera* camera) {
             // The action replaces the full state with one that has only the damp, which is why no
             // other value is applied. The mass of 9 comes from the override and the damp of 2.5
             // from the state, and together they make a full pair.
             CurrentCameraSettings = With(Unset(), &CameraSettings::springDamp, 2.5f);
             ApplyCameraSettings(camera);
         },
         {"springX 3 4", "springY 9 2.5", "springZ 9 2.5"}},
        {"a scripted camera is left alone",
         kState,
         Unset(),
         [](GameCamera* camera) {
             // Not even the X spring from tuning is set while the camera is scripted.
             camera->SetScripted(true);
             ApplyCameraSettings(camera);
         },
         {}},
    };
    Run(scenarios, sizeof scenarios / sizeof scenarios[0]);
}

TEST_F(CameraSettingsTest, CameraBeatsOverrideReleaseAndReapply) {
    // The block of a beat that overrides the dolly alone: 12 over 2 s, everything else unset.
    const CameraSettings dolly12 =
        With(With(Unset(), &CameraSettings::interpTime, 2.0f), &CameraSettings::dolly, 12.0f);
    // A block is handled in two passes. First, values that it leaves unset but that were
    // overridden go back to the state's; then the values it sets are applied, and the X spring
    // follows. The time is the block's own, not the state's 2 s.
    const Scenario scenarios[] = {
        {"an override of dolly 12 over 2 s", kState, Unset(),
         [&](GameCamera* camera) { SetCameraOverrides(camera, Block(dolly12)); }, Then({"dolly 12 2"}, kFollowX)},
        {"the same block again stores nothing new and applies again", kState, dolly12,
         [&](GameCamera* camera) { SetCameraOverrides(camera, Block(dolly12)); }, Then({"dolly 12 2"}, kFollowX)},
        {"releasing the dolly hands the state's back over the block's time", kState, dolly12,
         [](GameCamera* camera) {
             // The block has a time but no dolly, so the held 12 is released and the state's -14
             // comes back over 0.5 s.
             SetCameraOverrides(camera, Block(With(Unset(), &CameraSettings::interpTime, 0.5f)));
         },
         Then({"dolly -14 0.5"}, kFollowX)},
        {"later states move every value but the overridden dolly",
         kState,
         dolly12,
         [](GameCamera* camera) {
             // The new state asks for -20, but the dolly override is still held, so no dolly call
             // may appear among the others.
             CurrentCameraSettings = With(kState, &CameraSettings::dolly, -20.0f);
             ApplyCameraSettings(camera);
         },
         {"truck 5.5 1.75 2", "theta 0.2 2", "phi 0.1 2", "pan 0.3 2", "tilt 0.4 2", "roll 0.5 2", "zoom 0.9 2",
          "springX 3 4", "springY 1 2", "springZ 1 2"}},
        {"a truck y override keeps the state's truck x", kState, Unset(),
         [](GameCamera* camera) {
             SetCameraOverrides(
                 camera, Block(With(With(Unset(), &CameraSettings::interpTime, 1.0f), &CameraSettings::truckY, 3.0f)));
         },
         // The unset x counts as a release and hands the state's x back first.
         Then({"truck 5.5 3 1", "truck 5.5 3 1"}, kFollowX)},
        {"releasing half a truck hands that half back", kState,
         With(With(With(Unset(), &CameraSettings::interpTime, 1.0f), &CameraSettings::truckX, 1.0f),
              &CameraSettings::truckY, 2.0f),
         [](GameCamera* camera) {
             // The override held x 1 and y 2, and the new block keeps only x. The y therefore
             // returns to the state's 1.75 while x stays 1. The release pass and the apply pass
             // each send the pair, which gives the same call twice.
             SetCameraOverrides(
                 camera, Block(With(With(Unset(), &CameraSettings::interpTime, 1.0f), &CameraSettings::truckX, 1.0f)));
         },
         Then({"truck 1 1.75 1", "truck 1 1.75 1"}, kFollowX)},
        {"releases hand phi back before theta", kState,
         [] {
             // A lambda called on the spot, because the overrides held before need several fields
             // and the entry needs a single expression.
             CameraSettings held = With(Unset(), &CameraSettings::interpTime, 1.0f);
             held.orbitPhi = 0.6f;
             held.orbitTheta = 0.7f;
             return held;
         }(),
         [](GameCamera* camera) {
             // Both angles are released together. They go back as phi then theta, the reverse of
             // the order in which angles are applied, and lists that assume one order for both
             // would fail.
             SetCameraOverrides(camera, Block(With(Unset(), &CameraSettings::interpTime, 0.5f)));
         },
         Then({"phi 0.1 0.5", "theta 0.2 0.5"}, kFollowX)},
        {"overridden angles are applied theta first", kState, Unset(),
         [](GameCamera* camera) {
             // The order of these assignments has no influence: the lens gets theta before phi
             // although the block stores phi first.
             CameraSettings block = With(Unset(), &CameraSettings::interpTime, 1.0f);
             block.orbitPhi = 0.6f;
             block.orbitTheta = 0.7f;
             block.roll = 0.8f;
             SetCameraOverrides(camera, Block(block));
         },
         Then({"theta 0.7 1", "phi 0.6 1", "roll 0.8 1"}, kFollowX)},
        {"a zoom override applies while the state's zoom is set", kState, Unset(),
         [](GameCamera* camera) {
             SetCameraOverrides(
                 camera, Block(With(With(Unset(), &CameraSettings::interpTime, 1.0f), &CameraSettings::zoom, 0.4f)));
         },
         Then({"zoom 0.4 1"}, kFollowX)},
        {"and not while it is unset", With(kState, &CameraSettings::zoom, kUnset), Unset(),
         [](GameCamera* camera) {
             // The same block as in the case before; only the state's zoom differs. With that
             // unset, the override reaches no lens call and just the X spring remains.
             SetCameraOverrides(
                 camera, Block(With(With(Unset(), &CameraSettings::interpTime, 1.0f), &CameraSettings::zoom, 0.4f)));
         },
         kFollowX},
        {"spring overrides need both values", kState, Unset(),
         [](GameCamera* camera) {
             // Two blocks in a row. The first sets mass 5 and damp 6, and both go to Y and Z. The
             // second drops the damp, so the release pass sends 5 with the state's damp of 2; the
             // apply pass then sends no Y or Z spring, having only the mass.
             CameraSettings block = With(Unset(), &CameraSettings::springMass, 5.0f);
             block.springDamp = 6.0f;
             SetCameraOverrides(camera, Block(block));
             block.springDamp = kUnset;
             SetCameraOverrides(camera, Block(block));
         },
         Then(Then(kFollowX, {"springY 5 6", "springZ 5 6"}), Then({"springY 5 2", "springZ 5 2"}, kFollowX))},
        {"a scripted camera still follows camera beats", kState, Unset(),
         [&](GameCamera* camera) {
             // Being scripted stops ApplyCameraSettings but not this call, which gives the same
             // result as for an unscripted camera.
             camera->SetScripted(true);
             SetCameraOverrides(camera, Block(dolly12));
         },
         Then({"dolly 12 2"}, kFollowX)},
        {"the twelve values make the same block", kState, Unset(),
         [&](GameCamera* camera) { SetCameraOverrideValues(camera, Values(dolly12).v); },
         Then({"dolly 12 2"}, kFollowX)},
    };
    Run(scenarios, sizeof scenarios / sizeof scenarios[0]);
}

TEST_F(CameraSettingsTest, OverridesAreStoredUntilClearedToTheUnsetMarker) {
    uint32_t bits;
    // The marker is compared by its bits here and below, so that another value that merely prints
    // alike cannot pass for it.
    std::memcpy(&bits, &kUnset, sizeof bits);
    EXPECT_EQ(bits, 0x00800000u);

    // The state and the block have all twelve values set, so the comparison of the stored
    // overrides covers each field.
    CurrentCameraSettings = kState;
    CameraSettings block = kState;
    block.dolly = 12.0f;
    SetCameraOverrides(m_camera.get(), Block(block));
    CameraSettings stored = GetCameraOverrides();
    EXPECT_EQ(std::memcmp(&stored, &block, sizeof block), 0) << "every value of the block is kept";

    // Releasing the dolly stores the marker in its place.
    block.dolly = kUnset;
    SetCameraOverrides(m_camera.get(), Block(block));
    stored = GetCameraOverrides();
    std::memcpy(&bits, &stored.dolly, sizeof bits);
    EXPECT_EQ(bits, 0x00800000u);

    // Drops the calls of the two blocks above, so that anything in the list afterwards could only
    // come from the clearing.
    m_lens->calls.clear();
    ClearCameraOverrides();
    EXPECT_TRUE(m_lens->calls.empty()) << "clearing changes no lens";
    // Copied into an array so that all twelve fields can be checked in a loop, including the
    // eleven that still held overrides before the clearing.
    Values values(GetCameraOverrides());
    for (int i = 0; i < 12; ++i) {
        std::memcpy(&bits, &values.v[i], sizeof bits);
        EXPECT_EQ(bits, 0x00800000u) << "value " << i;
    }
}
