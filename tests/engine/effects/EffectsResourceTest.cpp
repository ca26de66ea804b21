/*
 * Builds small effects files in memory, loads them as resources and checks what lookups, instances
 * and damaged input lead to. A definition becomes bytes, the bytes become a resource, and the
 * resource hands out instances that the tests update by hand. The bytes stay in a local of the
 * test because the loaded resource goes on using them. The refusal tests change one value at a
 * time: a bad file must end a child process with a set message, while a bad definition makes the
 * writer return false with an error. The last test goes through type registration and polled file
 * requests instead, and undoes its own setup.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "authoring/PackageTocWriter.h"
#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimResource.h"
#include "engine/core/Str.h"
#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsEmitter.h"
#include "engine/effects/EffectsFormat.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/resource/ResourceType.h"
#include "tests/engine/effects/EffectsTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

// Three emitters told apart by their rates; the last has no particle system.
EffectsFileDef Library() {
    EffectsFileDef def;
    ParticleSystemDef system;
    system.name = "sparks";
    system.capacity = 5;
    def.particleSystems = {system};
    for (int i = 0; i < 3; ++i) {
        EmitterDef emitter;
        emitter.particleSystem = i < 2 ? 0 : -1;
        emitter.rate = static_cast<float>(i + 1);
        def.emitters.push_back(emitter);
    }
    // The tests rely on these positions, 0 to 3. Names 0 and 1 differ only in case, names 0 and 3
    // are equal, and effect 2 lists no emitters.
    def.effects = {{"Burst", {0, 2}}, {"burst", {1}}, {"Trail", {}}, {"Burst", {1}}};
    return def;
}

}  // namespace

// The whole name must match, case included: "Burs" and "Bursts" both miss "Burst". Two effects are
// called "Burst", at 0 and 3, and the lookup gives the first.
TEST_F(EffectsTest, EffectsAreFoundByExactName) {
    std::string bytes = EffectsBytes(Library());
    EffectsResource* effects = LoadEffectsBytes(bytes);
    EXPECT_EQ(effects->loaded, 1);
    EXPECT_EQ(effects->embeddedAnimation, nullptr);
    struct Case {
        const char* name;
        int index;
    } cases[] = {{"Burst", 0}, {"burst", 1}, {"Trail", 2}, {"BURST", -1}, {"Burs", -1}, {"Bursts", -1}, {"", -1}};
    for (const Case& c : cases) EXPECT_EQ(effects->FindEffect(c.name), c.index) << c.name;
    effects->Release();
}

// Effect 0 lists emitters 0 and 2, so rates of 1 and 3 show that the instance follows the effect's
// list and not the emitter table. Emitter 2 names no particle system and must get a null one, so
// code that walks the emitters has to check for it.
TEST_F(EffectsTest, InstancesHoldTheEffectsEmittersInListOrder) {
    std::string bytes = EffectsBytes(Library());
    EffectsResource* effects = LoadEffectsBytes(bytes);
    EffectInstance* burst = effects->CreateInstance(0);
    EXPECT_STREQ(burst->name, "Burst");
    EXPECT_EQ(burst->effectIndex, 0);
    ASSERT_EQ(burst->emitters.Num(), 2);
    EXPECT_EQ(burst->emitters[0]->rate, 1.0f);
    EXPECT_EQ(burst->emitters[1]->rate, 3.0f);
    ASSERT_NE(burst->emitters[0]->particleSystem, nullptr);
    EXPECT_STREQ(burst->emitters[0]->particleSystem->name, "sparks");
    EXPECT_EQ(burst->emitters[0]->particleSystem->capacity, 5);
    EXPECT_EQ(burst->emitters[1]->particleSystem, nullptr);

    // Instances are independent of each other and of the resource.
    EffectInstance* other = effects->CreateInstance(0);
    EXPECT_NE(other->emitters[0], burst->emitters[0]);
    EXPECT_NE(other->emitters[0]->particleSystem, burst->emitters[0]->particleSystem);
    // The resource is released while both instances are still out. Each has emitters and particle
    // systems of its own, so the update and the plain deletes below work without it.
    effects->Release();
    burst->Update(0.1f);
    delete burst;
    delete other;
}

TEST_F(EffectsTest, LongNamesAreFoundWhole) {
    EffectsFileDef def = Library();
    // 31 characters are the longest name the writer takes. They leave byte 31 of the name field to
    // the terminator, which the patch below overwrites.
    def.effects[0].name = std::string(31, 'a');
    std::string bytes = EffectsBytes(def);
    // The stored name fills all 32 bytes, without a terminator.
    size_t record = HeaderU32(bytes, kEffectsEffectTable);
    bytes = PatchU8(bytes, record + 31, 'b');
    EffectsResource* effects = LoadEffectsBytes(bytes);
    // The lookup reads the field up to its full 32 bytes, so the name with the added b matches and
    // its first 31 characters alone do not.
    EXPECT_EQ(effects->FindEffect((std::string(31, 'a') + "b").c_str()), 0);
    EXPECT_EQ(effects->FindEffect(std::string(31, 'a').c_str()), -1);
    EffectInstance* instance = effects->CreateInstance(0);
    // The instance's name is cut to 31 characters so that it still ends in a terminator.
    EXPECT_EQ(std::string(instance->name), std::string(31, 'a'));
    delete instance;
    effects->Release();
}

TEST_F(EffectsTest, ResetStartsAndStopLetsTheParticlesDieOut) {
    // With a rate of zero the start burst is the one source of particles, so the counts below stay
    // at 0 or 1.
    std::string bytes = EffectsBytes(OneEmitter(kEmitterStartBurst | kEmitterLoop, 0.0f, 1.0f));
    EffectsResource* effects = LoadEffectsBytes(bytes);
    EffectInstance* instance = effects->CreateInstance(0);
    // This pointer is used again after each reset, so Reset has to empty the system in place and
    // not replace it.
    ParticleSystem* system = instance->emitters[0]->particleSystem;
    instance->Reset();
    EXPECT_FALSE(instance->IsFinished());
    instance->Update(0.1f);
    EXPECT_EQ(system->count, 1);  // the start burst

    // Stop ends the emission but leaves living particles alone, and the instance is finished only
    // when they are gone too. The particle lives one second: the first update of 0.5 leaves it
    // about halfway, the second takes it to its end.
    instance->Stop();
    EXPECT_FALSE(instance->IsFinished());  // the particle still lives
    instance->Update(0.5f);
    EXPECT_EQ(system->count, 1);
    EXPECT_FALSE(instance->IsFinished());
    instance->Update(0.5f);
    EXPECT_EQ(system->count, 0);
    EXPECT_TRUE(instance->IsFinished());

    // A reset starts it again: burst pending, particles cleared.
    instance->Update(0.0f);
    EXPECT_TRUE(instance->IsFinished());
    instance->Reset();
    EXPECT_FALSE(instance->IsFinished());
    instance->Update(0.1f);
    // This reset comes while a particle is alive. The pool must be empty at once, without waiting
    // for an update, and the next update must fire the burst again.
    instance->Reset();
    EXPECT_EQ(system->count, 0);
    instance->Update(0.1f);
    EXPECT_EQ(system->count, 1);
    delete instance;
    effects->Release();
}

// With no emitters there is nothing to wait for, so IsFinished holds before the first update, and
// a reset does not start anything that would change it.
TEST_F(EffectsTest, AnEffectWithoutEmittersIsFinishedAtOnce) {
    std::string bytes = EffectsBytes(Library());
    EffectsResource* effects = LoadEffectsBytes(bytes);
    EffectInstance* trail = effects->CreateInstance(effects->FindEffect("Trail"));
    EXPECT_EQ(trail->emitters.Num(), 0);
    EXPECT_TRUE(trail->IsFinished());
    trail->Reset();
    trail->Update(1.0f);
    EXPECT_TRUE(trail->IsFinished());
    delete trail;
    effects->Release();
}

// Uses an instance made directly, without a resource, since placing needs no emitters.
TEST(EffectInstanceTest, AnchorMovesCarryTheTransformAlong) {
    EffectInstance instance;
    Transform placed;
    placed.SetIdentity();
    placed.SetPosition(Vector4(1, 2, 3, 0));
    // A quarter turn about y: the sine and cosine of 45 degrees are both 0.70710678.
    placed.SetRotation(Quaternion(0, 0.70710678f, 0, 0.70710678f));
    instance.SetTransform(placed);

    Transform anchor;
    anchor.SetIdentity();
    instance.SetAnchorTransform(anchor);  // the current anchor: nothing moves
    EXPECT_TRUE(Transform::NearlyEquals(instance.transform, placed));

    // The anchor moves by (10, 0, -5) from the origin, and the placed position (1, 2, 3) moves
    // with it to (11, 2, -2). The anchor does not turn, so the rotation stays as it was.
    anchor.SetPosition(Vector4(10, 0, -5, 0));
    instance.SetAnchorTransform(anchor);
    EXPECT_NEAR(instance.transform.position.x, 11.0f, 1e-5f);
    EXPECT_NEAR(instance.transform.position.y, 2.0f, 1e-5f);
    EXPECT_NEAR(instance.transform.position.z, -2.0f, 1e-5f);
    EXPECT_NEAR(instance.transform.rotation.y, 0.70710678f, 1e-5f);

    // SetPosition replaces the position outright, whatever the anchor is, and leaves the rotation
    // alone.
    instance.SetPosition(Vector4(4, 5, 6, 0));
    EXPECT_EQ(instance.transform.position, Vector4(4, 5, 6, 0));
    EXPECT_NEAR(instance.transform.rotation.w, 0.70710678f, 1e-5f);
}

TEST_F(EffectsTest, TheAnimationBlockIsLoadedUnderTheResource) {
    EffectsFileDef def = Library();
    def.hasAnimation = true;
    AnimCurveDef curve;
    curve.endFrame = 10;
    curve.keys = {{0, 0.0f}, {10, 5.0f}};
    def.animation.curves = {curve};
    AnimClipDef clip;
    clip.name = "glow";
    clip.type = 1;
    clip.curve = 0;
    def.animation.clips = {clip};
    std::string bytes = EffectsBytes(def);
    EffectsResource* effects = LoadEffectsBytes(bytes, "glow.qzefx");
    ASSERT_NE(effects->embeddedAnimation, nullptr);
    // The load runs with the effects resource on the owner stack, and the animation made during it
    // must come out owned by that resource and named after the same file.
    EXPECT_EQ(effects->embeddedAnimation->GetOwner(), effects);
    EXPECT_STREQ(effects->embeddedAnimation->GetName(), "glow.qzefx");
    ASSERT_EQ(effects->embeddedAnimation->clips.Num(), 1);
    EXPECT_STREQ(effects->embeddedAnimation->clips[0]->name, "glow");
    // The effect table still reads correctly with an animation block in the file.
    EXPECT_EQ(effects->FindEffect("Trail"), 2);
    effects->Release();
}

TEST(EffectsResourceFatal, BadFilesAreRefusedNamingTheClass) {
    // Each case below damages one value of this file and leaves the rest valid, so the message
    // shows which check caught it. The file cut to 6 bytes ends inside the version field at byte
    // 4, and must be refused for its size before the version is read.
    const std::string good = EffectsBytes(Library());
    // The table positions are read from the header, so the patches keep hitting the right records
    // if the writer lays the file out differently.
    const uint32_t systems = HeaderU32(good, kEffectsParticleSystemTable);
    const uint32_t emitters = HeaderU32(good, kEffectsEmitterTable);
    const uint32_t effects = HeaderU32(good, kEffectsEffectTable);
    const uint32_t size = static_cast<uint32_t>(good.size());
    const std::string prefix = "EffectsResource: bad file test.qzefx (";
    // Several counts are huge so that sizes worked out in 32 bits would wrap: 0xFFFFFFFF indices
    // of 4 bytes take 0x3FFFFFFFC bytes. The index cases use the first value past the end, such as
    // emitter 3 of three. Setting the high byte of the capacity to 0x80 turns 5 into 0x8005, which
    // is -32763 in 16 bits.
    struct Case {
        std::string bytes;
        std::string message;
    } cases[] = {
        {PatchU32(good, 4, 31), "EffectsResource: version mismatch (31 != 32)"},
        {good.substr(0, 40), prefix + "header outside the file)"},
        {good.substr(0, 6), prefix + "header outside the file)"},
        {PatchU32(good, kEffectsMaterialTable + 4, 0x10000000), prefix + "material records outside the file)"},
        {PatchU32(good, kEffectsParticleSystemTable, size), prefix + "particle-system records outside the file)"},
        {PatchU32(good, kEffectsEmitterTable + 4, 0x40000000), prefix + "emitter records outside the file)"},
        {PatchU32(good, kEffectsEffectTable, size - 39), prefix + "effect records outside the file)"},
        {PatchU32(good, kEffectsAnimationOffset, size), prefix + "animation block outside the file)"},
        {PatchU32(good, effects + kEffectRecordSize + kEffectEmitterList, size - 2),
         prefix + "emitter list outside the file in effect 1)"},
        {PatchU32(good, effects + kEffectEmitterCount, 0xFFFFFFFFu), prefix + "emitter list outside the file in effect 0)"},
        {PatchU32(good, HeaderU32(good, effects + kEffectEmitterList) + 4, 3),
         prefix + "emitter index out of range in effect 0)"},
        {PatchU8(good, emitters + 2 * kEmitterRecordSize + kEmitterParticleSystem, 1),
         prefix + "particle-system index out of range in emitter 2)"},
        {PatchU8(good, systems + kParticleMaterial, 0), prefix + "material index out of range in particle system 0)"},
        {PatchU8(good, systems + kParticleCapacity + 1, 0x80), prefix + "negative capacity in particle system 0)"},
        {PatchU32(good, systems + kParticleColorCount, 0x20000000), prefix + "colour table outside the file in particle system 0)"},
    };
    // Each load runs in a child process, because a fatal error ends the process and the remaining
    // cases must still run.
    for (const Case& c : cases) ExpectFatal([&] { LoadEffectsBytes(c.bytes); }, c.message);
}

TEST(EffectsResourceFatal, InstancesOfNoEffectAreRefused) {
    const std::string bytes = EffectsBytes(Library());
    // The library has four effects, so 4 is the first index past the end. The load succeeds here,
    // and the error must come from CreateInstance.
    for (int index : {-1, 4})
        ExpectFatal([&] { LoadEffectsBytes(bytes)->CreateInstance(index); },
                    "EffectsResource: no effect " + std::to_string(index) + " in test.qzefx");
}

TEST(EffectsFileWriterTest, RefusesWhatTheReaderWouldRefuse) {
    struct Case {
        const char* name;
        // Changes one thing in a valid definition. The lambdas capture nothing, so they convert to
        // this plain function pointer.
        void (*breakIt)(EffectsFileDef&);
    } cases[] = {
        {"effect name of 32", [](EffectsFileDef& d) { d.effects[0].name = std::string(32, 'n'); }},
        {"system name of 32", [](EffectsFileDef& d) { d.particleSystems[0].name = std::string(32, 'n'); }},
        {"emitter index", [](EffectsFileDef& d) { d.effects[1].emitters = {3}; }},
        {"system index", [](EffectsFileDef& d) { d.emitters[0].particleSystem = 1; }},
        {"material index", [](EffectsFileDef& d) { d.particleSystems[0].material = 0; }},
        {"negative capacity", [](EffectsFileDef& d) { d.particleSystems[0].capacity = -1; }},
        {"shape 5", [](EffectsFileDef& d) { d.emitters[0].shape = 5; }},
        {"128 per spawn", [](EffectsFileDef& d) { d.emitters[0].count = 128; }},
        {"animation curve without keys",
         [](EffectsFileDef& d) {
             // The flag makes the animation part of the file; the single curve added below it is
             // left at its defaults, without keys.
             d.hasAnimation = true;
             d.animation.curves.resize(1);
         }},
    };
    std::string bytes;
    for (const Case& c : cases) {
        // A new definition for each case, so that no change carries over to the next.
        EffectsFileDef def = Library();
        c.breakIt(def);
        std::string error;
        EXPECT_FALSE(BuildEffectsFile(def, &bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// Through the resource manager, from a data directory of its own.
TEST(EffectsResourceManager, EffectsFilesLoadByName) {
    TempDir temp;
    std::string dir = temp.Join("data");
    temp.WriteFile("data/Effects/lib.qzefx", EffectsBytes(Library()));
    std::string error;
    // Written after the effects file, so that the file is already in place when the directory's
    // table is made.
    ASSERT_TRUE(WritePackageToc(dir, &error)) << error;

    InitFileRequests(PlatformConfig());
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, dir.c_str(), kPathSize);
    ResourceManager::Init(config);
    EffectsResource::RegisterType();
    ResourceType* type = ResourceManager::GetType(kEffectsResourceType);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->extensions.Num(), 1);
    // The extension is matched without regard to case, unlike the effect names.
    EXPECT_EQ(ResourceManager::FindTypeForName("Effects/lib.QZEFX"), type);

    EffectsResource* effects = EffectsResource::Get("Effects/lib.qzefx");
    ASSERT_NE(effects, nullptr);
    // Get returns before the file has been read, and the load moves on only as the requests are
    // updated. The deadline ends the wait if loaded never changes, and the assertion after it then
    // fails.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (effects->loaded == 0 && std::chrono::steady_clock::now() < deadline) UpdateFileRequests();
    ASSERT_EQ(effects->loaded, 1);
    EXPECT_TRUE(effects->IsReady());
    // The resource keeps the file's bytes and reports them with its own size.
    EXPECT_NE(effects->data, nullptr);
    EXPECT_GE(effects->sizes[kResourceMemoryMain],
              static_cast<int32_t>(sizeof(EffectsResource) + effects->data->used));
    EXPECT_EQ(effects->FindEffect("Trail"), 2);
    // The resource is released while its type is still registered, and the manager is shut down
    // last.
    effects->Release();
    EffectsResource::UnregisterType();
    CancelFileRequests();
    ResourceManager::Shutdown();
}
