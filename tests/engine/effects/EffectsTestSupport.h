#pragma once
// Effects resources built from the project's writer, for the effects tests.
// Without a renderer a particle system of the flat material has no material
// and draws nothing, which the logic tests do not need.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "authoring/EffectsFileWriter.h"
#include "engine/core/ByteOrder.h"
#include "engine/effects/EffectsResource.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Log.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "tests/support/BytePatch.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FatalChild.h"

// A fresh resource database for each test.
class EffectsTest : public testing::Test {
protected:
    void SetUp() override { ResourceManager::GetDatabase().Init(64); }
    void TearDown() override { ResourceManager::GetDatabase().Clear(); }
};

inline std::string EffectsBytes(const EffectsFileDef& def) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildEffectsFile(def, &bytes, &error)) << error;
    return bytes;
}

// Loads the bytes as the resource name, as the resource manager would: with
// the resource on the owner stack. The bytes must outlive the resource.
inline EffectsResource* LoadEffectsBytes(const std::string& bytes, const char* name = "test.qzefx") {
    ResourceDatabase& database = ResourceManager::GetDatabase();
    ResourceRecord* record = database.AllocRecord(name);
    EffectsResource* effects = new EffectsResource(MakeResourceId(kEffectsResourceType, database.GetIndex(record)));
    DataBuffer* data = DataBuffer::Wrap(const_cast<char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    DynArray<ResourceId>& owners = ResourceManager::GetOwnerStack();
    owners.Append(effects->id);
    effects->Load(data);
    owners.RemoveIndex(owners.Num() - 1);
    data->Release();
    return effects;
}

inline uint32_t HeaderU32(const std::string& bytes, size_t offset) { return GetU32(bytes, offset); }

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

// One particle system (capacity 8, lifetime 1) and one ring emitter of one
// particle per spawn, with the given flags, rate and duration.
inline EffectsFileDef OneEmitter(int flags, float rate, float duration) {
    EffectsFileDef def;
    ParticleSystemDef system;
    system.name = "sparks";
    system.capacity = 8;
    def.particleSystems = {system};
    EmitterDef emitter;
    emitter.particleSystem = 0;
    emitter.flags = flags;
    emitter.rate = rate;
    emitter.duration = duration;
    def.emitters = {emitter};
    def.effects = {{"Burst", {0}}};
    return def;
}
