/*
 * Checks what loaded tracks, poses and sampled tracks evaluate to. Most inputs are constant
 * curves, so an expected value follows from which curve feeds which component and not from the
 * frame. A test describes clips, loads them through LoadAnimDef and reads the clip's track, pose
 * or sampled data; rotations are compared by what they do to a vector. ArmDef supplies the
 * two-bone arm shared by the pose tests, whose second half covers the cached evaluation. One test
 * patches a loaded file's bytes and runs in a child process, as its evaluation is fatal.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimCurve.h"
#include "engine/anim/AnimSampledTrack.h"
#include "engine/anim/AnimSkeletonPose.h"
#include "engine/anim/AnimTransformTrack.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/engine/math/MathTestUtil.h"

namespace {

// Half of pi, in radians.
constexpr float kQuarterTurn = 1.57079633f;

// A curve that holds value from frame 0 to 100.
AnimCurveDef Constant(float value) {
    // A single key is enough, as type 1 keeps its value after it. Tests can therefore evaluate at
    // whatever frame suits them.
    AnimCurveDef curve;
    curve.type = 1;
    curve.endFrame = 100;
    curve.keys = {{0, value}};
    return curve;
}

// Rows of m applied to p as a point.
Vector4 Apply(const Matrix4& m, const Vector4& p) {
    Vector4 out;
    m.ProjectPoint(out, p);
    return out;
}

// Rotations are compared through a turned vector because a quaternion and its negative mean the
// same rotation, though their components differ.
Vector4 Rotated(const Quaternion& q, const Vector4& v) {
    Vector4 out;
    q.Rotate(out, v);
    return out;
}

AnimClipDef TrackClip(const AnimTrackDef& track) {
    AnimClipDef clip;
    clip.name = "track";
    clip.type = 3;
    // Matches the end frame of the curves made by Constant.
    clip.length = 100;
    clip.track = track;
    return clip;
}

TEST_F(AnimTest, TrackDefaultsAndUniformScale) {
    AnimFileDef def;
    def.curves = {Constant(2.0f), Constant(-1.0f), Constant(3.0f)};
    // Fields not set here stay without a curve, and the test is about what those components fall
    // back to. An x scale alone applies to the other axes too, so curve 0 gives (2, 2, 2).
    AnimTrackDef onlyX;
    onlyX.scale[0] = 0;
    onlyX.position[1] = 1;
    AnimTrackDef xAndY;
    xAndY.scale[0] = 0;
    xAndY.scale[1] = 2;
    def.clips = {TrackClip(onlyX), TrackClip(xAndY), TrackClip(AnimTrackDef())};
    AnimResource* anim = LoadAnimDef(def);

    // Reused for the three clips, so a component that Evaluate failed to write would still show
    // the previous clip's value.
    Transform out;
    AnimTransformTrack* uniform = anim->clips[0]->track;
    uniform->Evaluate(out, 5.0f);
    EXPECT_EQ(out.scale, Vector4(2.0f, 2.0f, 2.0f, 0.0f));
    EXPECT_EQ(out.position, Vector4(0.0f, -1.0f, 0.0f, 0.0f));
    EXPECT_EQ(out.rotation, Quaternion());
    EXPECT_TRUE(uniform->HasScale());
    EXPECT_TRUE(uniform->HasPosition());
    EXPECT_FALSE(uniform->HasRotation());

    // A missing z copies y.
    anim->clips[1]->track->Evaluate(out, 5.0f);
    EXPECT_EQ(out.scale, Vector4(2.0f, 3.0f, 3.0f, 0.0f));

    AnimTransformTrack* empty = anim->clips[2]->track;
    // Without curves the result is the identity: no offset, scale 1 and no turn.
    empty->Evaluate(out, 5.0f);
    EXPECT_EQ(out.position, Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(out.scale, Vector4(1.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_EQ(out.rotation, Quaternion());
    EXPECT_FALSE(empty->HasPosition() || empty->HasRotation() || empty->HasScale());
    anim->Release();
}

TEST_F(AnimTest, TrackRotationOrdersComposeTheAxesAsStated) {
    // Three different angles, none of them zero, keep the orders apart: with one axis at rest,
    // some of the products would be equal.
    const float x = 0.3f, y = -0.7f, z = 1.1f;
    Matrix4 rx, ry, rz;
    Matrix4::SetRotationX(rx, x);
    Matrix4::SetRotationY(ry, y);
    Matrix4::SetRotationZ(rz, z);
    auto product = [](const Matrix4& a, const Matrix4& b, const Matrix4& c) {
        Matrix4 ab, abc;
        Matrix4::Multiply(ab, a, b);
        Matrix4::Multiply(abc, ab, c);
        return abc;
    };
    // The index is the track's rotationOrder, so entry 2 is the product z, x, y.
    const Matrix4 expected[3] = {product(rx, ry, rz), product(rz, ry, rx), product(rz, rx, ry)};

    AnimFileDef def;
    def.curves = {Constant(x), Constant(y), Constant(z)};
    for (int order = 0; order < 3; ++order) {
        AnimTrackDef track;
        track.useEuler = true;
        track.euler[0] = 0;
        track.euler[1] = 1;
        track.euler[2] = 2;
        track.rotationOrder = order;
        def.clips.push_back(TrackClip(track));
    }
    AnimResource* anim = LoadAnimDef(def);
    // Unequal components make a swapped or negated axis visible. The w of 0 marks a direction.
    const Vector4 probe(1.0f, 2.0f, 3.0f, 0.0f);
    for (int order = 0; order < 3; ++order) {
        Transform out;
        anim->clips[order]->track->Evaluate(out, 1.0f);
        EXPECT_TRUE(Near3(Rotated(out.rotation, probe), Apply(expected[order], probe), 1e-5f)) << "order " << order;
        EXPECT_TRUE(anim->clips[order]->track->HasRotation());
    }
    anim->Release();
}

TEST_F(AnimTest, TrackRotationKindChoosesEulerOrQuaternion) {
    AnimFileDef def;
    def.curves = {Constant(kQuarterTurn)};
    AnimQuatCurveDef half;
    half.endFrame = 10;
    // Half a turn has a half angle of 90 degrees, which gives x = 1 and w = 0.
    half.keys = {{0, 1.0f, 0.0f, 0.0f, 0.0f}};  // half a turn about x
    def.quatCurves = {half};
    // Both tracks name an Euler curve and a quaternion curve, and useEuler alone decides. The two
    // results, half a turn about x and a quarter about z, cannot be mistaken for each other.
    AnimTrackDef quat;
    quat.euler[2] = 0;  // not read: the quaternion kind ignores Euler curves
    quat.rotation = 0;
    AnimTrackDef euler;
    euler.euler[2] = 0;
    euler.rotation = 0;  // not read
    euler.useEuler = true;
    def.clips = {TrackClip(quat), TrackClip(euler)};
    AnimResource* anim = LoadAnimDef(def);

    EXPECT_EQ(anim->clips[0]->track->rotation, anim->quatCurves[0]);
    // The kind that is not chosen is dropped while loading and leaves a null pointer, so the
    // choice is already made before Evaluate runs.
    EXPECT_EQ(anim->clips[0]->track->euler[2], nullptr);
    Transform out;
    anim->clips[0]->track->Evaluate(out, 3.0f);
    EXPECT_EQ(out.rotation, Quaternion(1.0f, 0.0f, 0.0f, 0.0f));

    EXPECT_EQ(anim->clips[1]->track->rotation, nullptr);
    anim->clips[1]->track->Evaluate(out, 3.0f);
    // A quarter turn about z carries the x axis onto y.
    EXPECT_TRUE(Near3(Rotated(out.rotation, Vector4(1, 0, 0, 0)), Vector4(0, 1, 0, 0), 1e-6f));
    anim->Release();
}

TEST(AnimTrackFatal, RotationOrderIsCheckedWhenEvaluated) {
    AnimFileDef def;
    def.curves = {Constant(1.0f)};
    AnimTrackDef track;
    track.useEuler = true;
    track.euler[0] = 0;
    def.clips = {TrackClip(track)};
    std::string bytes = AnimBytes(def);
    // Finds the word at 36 in the first clip record, which holds the offset of the track. The word
    // at 28 in the header gives the start of the clip table.
    size_t dataField = ReadLE32(reinterpret_cast<const uint8_t*>(&bytes[28])) + 36;
    uint32_t trackRecord = ReadLE32(reinterpret_cast<const uint8_t*>(&bytes[dataField]));
    // The byte at 27 of the track record is the rotation order. It is changed after writing
    // because the writer refuses an order of 3.
    bytes[trackRecord + 27] = 3;

    // Needs more than the fatal message, namely proof that loading itself went through. The child
    // therefore sets up its log and database on its own, and the log shares stdout with the
    // printed line.
    ChildResult r = RunInChild([&] {
        CreateLog(StdoutAndFileSink);
        ResourceManager::GetDatabase().Init(64);
        AnimResource* anim = LoadAnimBytes(bytes);
        std::printf("loaded\n");
        // Without the flush, the line could still be in the buffer when the fatal error ends the
        // process, and the test would wrongly report a failed load.
        std::fflush(stdout);
        Transform out;
        anim->clips[0]->track->Evaluate(out, 0.0f);
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("loaded\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("animation: invalid rotation order 3"), std::string::npos) << r.out;
}

// A parent turned a quarter about z and scaled 2, and a child one unit
// along the parent's x, with or without scale compensation.
AnimFileDef ArmDef(uint32_t childFlags) {
    AnimFileDef def;
    // Curve 0 is the parent's turn, curve 1 its scale and curve 2 the child's x position. Tests
    // replace entries by these numbers.
    def.curves = {Constant(kQuarterTurn), Constant(2.0f), Constant(1.0f)};
    AnimBoneDef parent;
    parent.track.useEuler = true;
    parent.track.euler[2] = 0;
    // Only x is given, which scales the parent by 2 on the three axes.
    parent.track.scale[0] = 1;
    AnimBoneDef child;
    child.parent = 0;
    child.flags = childFlags;
    child.track.position[0] = 2;
    AnimClipDef clip;
    clip.name = "arm";
    clip.type = 5;
    clip.length = 100;
    clip.bones = {parent, child};
    def.clips = {clip};
    return def;
}

Vector4 Axis(const Matrix4& m, int column) {
    Vector4 axis = m.GetColumn(column);
    // Clears w in the copy; the matrix is untouched.
    axis.w = 0.0f;
    return axis;
}

TEST_F(AnimTest, PoseMatricesWithAndWithoutScaleCompensation) {
    Matrix4 root;
    // Elements 12 to 14 are the translation, as the matrix is stored column by column.
    root.m[13] = 5.0f;  // moved up by 5
    struct Case {
        uint32_t flags;
        float childAxisLength;
    } cases[] = {{0, 2.0f}, {kAnimBoneScaleCompensation, 1.0f}};
    // The flag changes the length of the child's axes and nothing else. Its position is the same
    // in both cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        AnimResource* anim = LoadAnimDef(ArmDef(c.flags));
        AnimSkeletonPose* pose = anim->clips[0]->pose;
        ASSERT_NE(pose, nullptr);
        ASSERT_EQ(pose->GetBoneCount(), 2);
        EXPECT_EQ(pose->bones[0].parent, -1);
        EXPECT_EQ(pose->bones[1].parent, 0);
        EXPECT_TRUE(pose->HasAnyScale());
        EXPECT_TRUE(pose->BoneHasScale(0));
        EXPECT_FALSE(pose->BoneHasScale(1));

        DynArray<Matrix4> out;
        // A leftover element would make the count 3 if EvaluateMatrices appended without emptying
        // the array.
        out.Append(Matrix4());  // emptied first
        pose->EvaluateMatrices(out, 10.0f, root);
        ASSERT_EQ(out.Num(), 2);
        // Parent: x axis turned to y and scaled 2, placed at the root.
        EXPECT_TRUE(Near3(Axis(out[0], 0), Vector4(0, 2, 0, 0), 1e-6f));
        EXPECT_TRUE(Near3(out[0].GetColumn(3), Vector4(0, 5, 0, 0), 1e-6f));
        // Child: placed by the scaled parent either way; its axes carry the turn
        // and, without compensation, the parent's scale.
        EXPECT_TRUE(Near3(out[1].GetColumn(3), Vector4(0, 7, 0, 0), 1e-6f));
        // The child sits 1 along the parent's x, which is scaled to 2 and turned to y; with the
        // root's 5 that makes 7. Its own axes are 2 long when they inherit the scale and 1 with
        // compensation.
        EXPECT_TRUE(Near3(Axis(out[1], 0), Vector4(0, c.childAxisLength, 0, 0), 1e-6f));
        EXPECT_TRUE(Near3(Axis(out[1], 1), Vector4(-c.childAxisLength, 0, 0, 0), 1e-6f));
        for (const Matrix4& m : out) {
            // These four elements are the bottom row, which has to stay 0, 0, 0, 1 through the
            // multiplications.
            EXPECT_EQ(m.m[3], 0.0f);
            EXPECT_EQ(m.m[7], 0.0f);
            EXPECT_EQ(m.m[11], 0.0f);
            EXPECT_EQ(m.m[15], 1.0f);
        }

        // The same walk on transforms.
        Transform rootTransform;
        rootTransform.SetIdentity();
        rootTransform.position = Vector4(0, 5, 0, 0);
        DynArray<Transform> transforms;
        // Must agree with the matrices above: same position, with the axis length now found in the
        // scale.
        pose->EvaluateTransforms(transforms, 10.0f, rootTransform);
        ASSERT_EQ(transforms.Num(), 2);
        EXPECT_TRUE(Near3(transforms[1].position, Vector4(0, 7, 0, 0), 1e-6f));
        EXPECT_TRUE(
            Near3(transforms[1].scale, Vector4(c.childAxisLength, c.childAxisLength, c.childAxisLength, 0), 1e-6f));
        EXPECT_TRUE(Near3(Rotated(transforms[1].rotation, Vector4(1, 0, 0, 0)), Vector4(0, 1, 0, 0), 1e-6f));
        anim->Release();
    }
}

TEST_F(AnimTest, PoseEvaluatesItsTracksOncePerFrame) {
    AnimFileDef def = ArmDef(0);
    // Moves the child to x = 3, a value the test can recognise.
    def.curves[2] = Constant(3.0f);
    AnimResource* anim = LoadAnimDef(def);
    AnimSkeletonPose* pose = anim->clips[0]->pose;
    // The first evaluation counts even at the initial cached frame -1.
    pose->EvaluateTracks(-1.0f);
    // Proves that the tracks ran: a pose that merely compared its cached frame of -1 with the
    // requested -1 would have skipped them.
    EXPECT_EQ(pose->bones[1].local.position.x, 3.0f);
    EXPECT_EQ(pose->cachedFrame, -1.0f);

    // A planted value shows whether the tracks run again, since evaluating them overwrites it with
    // 3.
    pose->bones[1].local.position.x = 99.0f;
    DynArray<Matrix4> out;
    // Two representable floats away from -1 still counts as the same frame, so the planted 99
    // survives. Frame 4 is a new one and brings back the 3.
    pose->EvaluateMatrices(out, UlpsFrom(-1.0f, 2), Matrix4());
    EXPECT_EQ(pose->bones[1].local.position.x, 99.0f);
    pose->EvaluateMatrices(out, 4.0f, Matrix4());
    EXPECT_EQ(pose->bones[1].local.position.x, 3.0f);
    EXPECT_EQ(pose->cachedFrame, 4.0f);
    anim->Release();
}

TEST_F(AnimTest, SampledTrackStepsAndClamps) {
    AnimFileDef def;
    AnimClipDef clip;
    clip.name = "vis";
    clip.type = 6;
    clip.sampled.frames = {2, 5, 9};
    // Three values of two bytes each, low byte first, so 0a 01 reads as 0x010a. The length has to
    // be the number of frames times valueSize.
    clip.sampled.values = std::string("\x0a\x01\x14\x02\x1e\x03", 6);
    clip.sampled.valueSize = 2;
    clip.sampled.startFrame = 0;
    clip.sampled.endFrame = 7;
    def.clips = {clip};
    AnimResource* anim = LoadAnimDef(def);
    AnimSampledTrack* track = anim->clips[0]->sampled;
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->entryCount, 3);
    EXPECT_EQ(track->valueSize, 2u);

    // Before the first entry its value; the end frame 7 stops before the entry at 9.
    struct Case {
        // Frames are clamped to 0 through 7 before the lookup: -5 becomes 0 and takes the first
        // entry, 100 becomes 7 and takes the entry at 5. The third value, 0x031e, is therefore out
        // of reach.
        int32_t frame;
        uint16_t value;
    } cases[] = {{-5, 0x010a}, {0, 0x010a}, {2, 0x010a}, {4, 0x010a}, {5, 0x0214}, {7, 0x0214}, {100, 0x0214}};
    for (const Case& c : cases) EXPECT_EQ(track->GetValue16(c.frame), c.value) << c.frame;

    // Copies are cut to the caller's room, or padded with zeros.
    uint8_t bytes[4] = {0xff, 0xff, 0xff, 0xff};
    track->GetValue(bytes, 4, 5);
    EXPECT_EQ(bytes[0], 0x14);
    EXPECT_EQ(bytes[1], 0x02);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 0);
    uint8_t one = 0;
    // With room for one byte, the low byte of 0x0214 is what remains.
    track->GetValue(&one, 1, 5);
    EXPECT_EQ(one, 0x14);
    // Wider reads are filled up with zeros and keep the value.
    EXPECT_EQ(track->GetValue32(5), 0x0214u);
    EXPECT_EQ(track->GetValue64(5), 0x0214u);
    anim->Release();
}

}  // namespace
