/*
 * Builds an animation definition in memory, first the shared curves and then four clips that use
 * them, and writes it to disk. Clips and bone tracks name a curve by its position in anim.curves,
 * so new curves belong at the end, or the stored numbers must change with them.
 */
#include "tools/mkdata/DemoAnims.h"

#include <filesystem>
#include <system_error>

#include "engine/anim/AnimFormat.h"

namespace {

constexpr float kTwoPi = 6.28318531f;

AnimCurveDef Linear(int32_t endFrame, std::vector<AnimKeyDef> keys) {
    AnimCurveDef curve;
    curve.type = kAnimCurveLinear;
    curve.endFrame = endFrame;
    curve.keys = std::move(keys);
    return curve;
}

}  // namespace

AnimFileDef DemoAnimation() {
    AnimFileDef anim;
    // 0: a full turn over 60 frames.
    anim.curves.push_back(Linear(60, {{0, 0.0f}, {60, kTwoPi}}));
    // 1: alpha holds at 1, eases down to 0.2, then falls linearly to 0.
    AnimCurveDef pulse;
    pulse.type = kAnimCurveMixed;
    pulse.endFrame = 40;
    // A key's mode governs the stretch up to the next key: step from 0 to 10, Hermite from 10 to
    // 30, and mode 0, linear, from 30 to 40.
    pulse.keys = {{0, 1.0f, 0.0f, 0.0f, kAnimModeStep},
                  {10, 1.0f, 0.0f, 0.0f, kAnimModeHermite},
                  {30, 0.2f, 0.0f, 0.0f, 0},
                  {40, 0.0f, 0.0f, 0.0f, 0}};
    anim.curves.push_back(pulse);
    // 2: the forearm swings; 3: the upper arm grows and shrinks.
    anim.curves.push_back(Linear(30, {{0, -0.5f}, {15, 0.5f}, {30, -0.5f}}));
    anim.curves.push_back(Linear(30, {{0, 1.0f}, {15, 1.5f}, {30, 1.0f}}));
    // 4: the forearm's length along the upper arm.
    anim.curves.push_back(Linear(30, {{0, 1.0f}}));

    AnimClipDef spin;
    spin.name = "spin";
    spin.type = kAnimClipTrack;
    spin.flags = kAnimClipLoop | kAnimClipAutoPlay;
    spin.length = 60;
    spin.track.useEuler = true;
    // A curve number, not an angle: curve 0 ends one full turn on at frame 60, the clip's length,
    // so the loop joins without a jump.
    spin.track.euler[1] = 0;
    anim.clips.push_back(spin);

    AnimClipDef alpha;
    alpha.name = "pulse";
    alpha.type = kAnimClipCurve;
    alpha.length = 40;
    alpha.curve = 1;
    anim.clips.push_back(alpha);

    AnimClipDef blink;
    blink.name = "blink";
    blink.type = kAnimClipSampled;
    blink.flags = kAnimClipLoop;
    blink.length = 20;
    blink.sampled.frames = {0, 10};
    // The explicit length keeps the zero byte, where a plain C string would end. The bytes pair
    // with the frames: 1 from frame 0, 0 from frame 10.
    blink.sampled.values = std::string("\x01\x00", 2);
    blink.sampled.endFrame = 20;
    anim.clips.push_back(blink);

    AnimClipDef wave;
    wave.name = "wave";
    wave.type = kAnimClipPose;
    wave.flags = kAnimClipLoop;
    wave.length = 30;
    AnimBoneDef upper;
    upper.track.scale[0] = 3;
    AnimBoneDef fore;
    // The parent is an index into wave.bones, so upper must stay first in that list.
    fore.parent = 0;
    fore.flags = kAnimBoneScaleCompensation;
    // Curve 4 has a single key, so the forearm keeps its offset of 1 while curve 2 swings it about
    // z.
    fore.track.position[0] = 4;
    fore.track.useEuler = true;
    fore.track.euler[2] = 2;
    wave.bones = {upper, fore};
    anim.clips.push_back(wave);
    return anim;
}

bool WriteDemoAnims(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Anims";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteAnimFile(dir + "/demo.qzanim", DemoAnimation(), error);
}
