#include <gtest/gtest.h>

#include <cfloat>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimCurve.h"
#include "engine/anim/AnimQuatCurve.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/engine/math/MathTestUtil.h"

namespace {

// Keys at 10 (0, out-tangent 4) and 20 (10, in-tangent 2): at u = 0.5 the
// Hermite form gives 0.5*0 + 0.125*4 - 0.125*2 + 0.5*10 = 5.25, at u = 0.25
// 0.140625*4 - 0.046875*2 + 0.15625*10 = 2.03125.
TEST_F(AnimTest, EveryCurveTypeInterpolatesAndClamps) {
    struct Case {
        int type;
        uint32_t mode;
        float at15;        // u = 0.5
        float at12Point5;  // u = 0.25
    } cases[] = {
        {1, 0, 0.0f, 0.0f},      {2, 0, 5.0f, 2.5f},      {3, 0, 5.25f, 2.03125f},
        {4, 0, 5.25f, 2.03125f}, {5, 3, 5.25f, 2.03125f},
    };
    for (const Case& c : cases) {
        AnimFileDef def;
        def.curves.push_back(TwoKeyCurve(c.type, c.mode));
        AnimResource* anim = LoadAnimDef(def);
        AnimCurve* curve = anim->curves[0];
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        EXPECT_EQ(curve->curveType, static_cast<uint32_t>(c.type));
        EXPECT_EQ(curve->startFrame, 0.0f);
        EXPECT_EQ(curve->endFrame, 30.0f);
        EXPECT_NEAR(curve->Evaluate(15.0f), c.at15, 1e-5f);
        EXPECT_NEAR(curve->Evaluate(12.5f), c.at12Point5, 1e-5f);
        // On a key u is 0; before the first key and after the last the end values hold.
        EXPECT_EQ(curve->Evaluate(10.0f), 0.0f);
        EXPECT_EQ(curve->Evaluate(20.0f), 10.0f);
        EXPECT_EQ(curve->Evaluate(5.0f), 0.0f);
        EXPECT_EQ(curve->Evaluate(25.0f), 10.0f);
        // Outside start and end the frame is clamped.
        EXPECT_EQ(curve->Evaluate(-50.0f), 0.0f);
        EXPECT_EQ(curve->Evaluate(1e9f), 10.0f);
        EXPECT_EQ(curve->cachedFrame, 30.0f);
        anim->Release();
    }
}

TEST_F(AnimTest, MixedKeysCarryTheirModeInTheOutTangentWord) {
    // At u = 0.5: mode 1 holds the first value, 3 and 4 are Hermite, every other mode is linear.
    const float expected[8] = {5.0f, 0.0f, 5.0f, 5.25f, 5.25f, 5.0f, 5.0f, 5.0f};
    for (uint32_t mode = 0; mode < 8; ++mode) {
        AnimFileDef def;
        def.curves.push_back(TwoKeyCurve(5, mode));
        std::string bytes = AnimBytes(def);
        AnimResource* anim = LoadAnimBytes(bytes);
        const AnimKey& key = anim->curves[0]->keys[0];
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        // One word: the mode bits and, read as a float, the out-tangent.
        EXPECT_EQ(key.outWord, (FloatBits(4.0f) & ~7u) | mode);
        EXPECT_EQ(key.Mode(), mode);
        EXPECT_EQ(FloatBits(key.OutTangent()), key.outWord);
        EXPECT_NEAR(key.OutTangent(), 4.0f, 1e-5f);
        EXPECT_EQ(key.inTangent, 100.0f);
        EXPECT_NEAR(anim->curves[0]->Evaluate(15.0f), expected[mode], 1e-5f) << "mode " << mode;
        // Mode 1 holds up to the next key.
        if (mode == 1) {
            EXPECT_EQ(anim->curves[0]->Evaluate(19.99f), 0.0f);
        }
        anim->Release();
    }
}

TEST_F(AnimTest, CurveCacheAnswersNearlyEqualFrames) {
    AnimFileDef def;
    def.curves.push_back(TwoKeyCurve(2));
    AnimResource* anim = LoadAnimDef(def);
    AnimCurve* curve = anim->curves[0];
    EXPECT_EQ(curve->cachedFrame, FLT_MAX);
    EXPECT_EQ(curve->cachedValue, -1.0f);
    EXPECT_EQ(curve->Evaluate(15.0f), 5.0f);

    // A changed key shows only once the frame moves beyond the tolerance.
    curve->keys[1].value = 20.0f;
    EXPECT_EQ(curve->Evaluate(UlpsFrom(15.0f, 4)), 5.0f);
    EXPECT_EQ(curve->Evaluate(UlpsFrom(15.0f, -4)), 5.0f);
    EXPECT_NE(curve->Evaluate(UlpsFrom(15.0f, 5)), 5.0f);
    EXPECT_NEAR(curve->Evaluate(15.0f), 10.0f, 1e-5f);
    // Clamped frames share the cache too: both ask for frame 30.
    EXPECT_EQ(curve->Evaluate(40.0f), 20.0f);
    curve->keys[1].value = 30.0f;
    EXPECT_EQ(curve->Evaluate(35.0f), 20.0f);
    anim->Release();
}

TEST_F(AnimTest, CurveSearchFindsTheSegmentAmongManyKeys) {
    AnimCurveDef curve;
    curve.type = 2;
    curve.startFrame = -100;
    curve.endFrame = 100;
    // value = frame * 2 at keys -9, -6, ..., 9 (seven keys).
    for (int32_t frame = -9; frame <= 9; frame += 3) curve.keys.push_back({frame, frame * 2.0f});
    AnimFileDef def;
    def.curves.push_back(curve);
    AnimResource* anim = LoadAnimDef(def);
    for (float frame : {-9.0f, -7.5f, -0.5f, 0.0f, 1.0f, 4.25f, 8.5f, 9.0f})
        EXPECT_NEAR(anim->curves[0]->Evaluate(frame), frame * 2.0f, 1e-5f) << frame;
    EXPECT_EQ(anim->curves[0]->Evaluate(-50.0f), -18.0f);
    EXPECT_EQ(anim->curves[0]->Evaluate(50.0f), 18.0f);
    anim->Release();
}

TEST_F(AnimTest, VectorEndsAtTheFirstNegativeIndex) {
    AnimFileDef def;
    for (int i = 0; i < 6; ++i) {
        AnimCurveDef constant;
        constant.type = 1;
        constant.endFrame = 10;
        constant.keys = {{0, static_cast<float>(i + 1)}};
        def.curves.push_back(constant);
    }
    // Index 7 lies past the table, but the vector ends before it.
    AnimClipDef clip;
    clip.name = "tint";
    clip.type = 2;
    clip.vector = {2, 5, -1, 7};
    def.clips.push_back(clip);
    clip.name = "tint9";
    clip.type = 9;
    clip.vector = {0, 1, 2, 3};
    def.clips.push_back(clip);
    std::string bytes = AnimBytes(def);
    // The file keeps the 7 behind the -1.
    size_t dataField = ReadLE32(reinterpret_cast<const uint8_t*>(&bytes[28])) + 36;
    uint32_t vectorRecord = ReadLE32(reinterpret_cast<const uint8_t*>(&bytes[dataField]));
    EXPECT_EQ(ReadLE16(reinterpret_cast<const uint8_t*>(&bytes[vectorRecord + 6])), 7);

    AnimResource* anim = LoadAnimBytes(bytes);
    AnimVectorCurve* two = anim->clips[0]->vector;
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->count, 2);
    EXPECT_EQ(two->Evaluate(3.0f), Vector4(3.0f, 6.0f, 0.0f, 0.0f));
    AnimVectorCurve* four = anim->clips[1]->vector;
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->count, 4);
    EXPECT_EQ(four->Evaluate(3.0f), Vector4(1.0f, 2.0f, 3.0f, 4.0f));
    anim->Release();
}

// 90 degrees about z, as stored in 16 bits.
constexpr float kHalfSqrt2 = 0.70710678f;

TEST_F(AnimTest, QuaternionCurvesDecodeAndBlend) {
    AnimQuatCurveDef curve;
    curve.startFrame = -5;
    curve.endFrame = 20;
    curve.keys = {{0, 0.0f, 0.0f, 0.0f, 1.0f}, {10, 0.0f, 0.0f, kHalfSqrt2, kHalfSqrt2}, {12, 0, 0, 0, 0}};
    AnimFileDef def;
    def.quatCurves.push_back(curve);
    AnimResource* anim = LoadAnimDef(def);
    AnimQuatCurve* quat = anim->quatCurves[0];
    EXPECT_EQ(quat->keyCount, 3);
    EXPECT_EQ(quat->keys[1].z, 23170);
    EXPECT_EQ(quat->cachedSegment, -1);
    EXPECT_EQ(quat->cachedValue, Quaternion());

    // Before the first key (but inside the range) the first key holds.
    EXPECT_TRUE(NearQ(quat->Evaluate(-3.0f), Quaternion(0, 0, 0, 1), 1e-6f));
    EXPECT_TRUE(NearQ(quat->Evaluate(5.0f), Quaternion(0, 0, 0.38268343f, 0.92387953f), 1e-4f));
    EXPECT_EQ(quat->cachedSegment, 0);
    EXPECT_TRUE(NearQ(quat->Evaluate(10.0f), Quaternion(0, 0, kHalfSqrt2, kHalfSqrt2), 1e-4f));
    EXPECT_EQ(quat->cachedSegment, 1);
    // A zero key stays zero: its length is below 0.0001.
    EXPECT_EQ(quat->Evaluate(15.0f), Quaternion(0, 0, 0, 0));
    EXPECT_EQ(quat->cachedSegment, 2);
    EXPECT_EQ(AnimQuatCurve::Decode(AnimQuatKey{0, 0, 0, 0, 0}), Quaternion(0, 0, 0, 0));

    // The cached value answers the same frame, even after the keys change.
    quat->keys[0].w = 0;
    quat->keys[0].x = 32767;
    EXPECT_EQ(quat->Evaluate(15.0f), Quaternion(0, 0, 0, 0));
    // The decoded segment is reused while the frame stays in it.
    quat->Evaluate(0.5f);
    EXPECT_EQ(quat->cachedSegment, 0);
    EXPECT_TRUE(NearQ(quat->segmentStart, Quaternion(1, 0, 0, 0), 1e-6f));
    anim->Release();
}

TEST(AnimClipTest, RateOfZeroGivesNoSeconds) {
    AnimClip clip;
    clip.length = 60;
    clip.framesPerSecond = 30.0f;
    EXPECT_EQ(clip.GetDurationSeconds(), 2.0f);
    EXPECT_EQ(clip.FramesToSeconds(15.0f), 0.5f);
    clip.framesPerSecond = 0.0f;
    EXPECT_EQ(clip.GetDurationSeconds(), 0.0f);
    EXPECT_EQ(clip.FramesToSeconds(15.0f), 0.0f);
}

}  // namespace
