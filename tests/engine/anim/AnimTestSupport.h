#pragma once
// Animation resources built from the project's writer, for the anim tests.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "authoring/AnimFileWriter.h"
#include "engine/anim/AnimResource.h"
#include "engine/core/ByteOrder.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Log.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "tests/support/BytePatch.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FatalChild.h"

// A fresh resource database for each test.
class AnimTest : public testing::Test {
protected:
    void SetUp() override { ResourceManager::GetDatabase().Init(64); }
    void TearDown() override { ResourceManager::GetDatabase().Clear(); }
};

inline AnimResource* NewAnim(const char* name) {
    ResourceDatabase& database = ResourceManager::GetDatabase();
    ResourceRecord* record = database.AllocRecord(name);
    return new AnimResource(MakeResourceId(kAnimResourceType, database.GetIndex(record)));
}

inline AnimResource* LoadAnimBytes(const std::string& bytes, const char* name = "test.qzanim") {
    AnimResource* anim = NewAnim(name);
    DataBuffer* data = DataBuffer::Wrap(const_cast<char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    anim->Load(data);
    data->Release();
    return anim;
}

inline std::string AnimBytes(const AnimFileDef& def) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildAnimFile(def, &bytes, &error)) << error;
    return bytes;
}

inline AnimResource* LoadAnimDef(const AnimFileDef& def) { return LoadAnimBytes(AnimBytes(def)); }

inline uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float BitsFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Runs body in a child with the log on stdout; it must end in a fatal error
// whose text holds message.
inline void ExpectFatal(const std::function<void()>& body, const std::string& message) {
    ExpectFatalRun(
        [&] {
            ResourceManager::GetDatabase().Init(64);
            body();
        },
        message);
}

// A curve of the given type with keys at frames 10 (value 0) and 20 (value
// 10), evaluated from frame 0 to 30. Tangents: out 4 at the first key, in 2
// at the second; the unused ones are 100, so that using one shows.
inline AnimCurveDef TwoKeyCurve(int type, uint32_t firstMode = 0) {
    AnimCurveDef curve;
    curve.type = type;
    curve.startFrame = 0;
    curve.endFrame = 30;
    AnimKeyDef first;
    first.frame = 10;
    first.value = 0.0f;
    first.inTangent = 100.0f;
    first.outTangent = 4.0f;
    first.mode = firstMode;
    AnimKeyDef second;
    second.frame = 20;
    second.value = 10.0f;
    second.inTangent = 2.0f;
    second.outTangent = type == 3 ? 2.0f : 100.0f;
    curve.keys = {first, second};
    return curve;
}
