// Instances given back to their resource and handed out again: a recycled
// one plays exactly as a new one, the cycle allocates nothing once warm,
// reservations make the instances ahead of the plays, and instances still
// out outlive the resource.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsEmitter.h"
#include "engine/effects/EffectsFormat.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/platform/os/Memory.h"
#include "tests/engine/effects/EffectsTestSupport.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// "Fountain": a looping ring with every random draw an emitter takes and a
// moved sphere with a random phase, into one system that varies its
// lifetimes, sizes and colours and jitters; "Puff": the sphere alone.
EffectsFileDef Fountain() {
    EffectsFileDef def;
    ParticleSystemDef system;
    system.name = "drops";
    system.capacity = 40;
    system.lifetime = 0.5f;
    system.lifetimeVariance = 0.4f;
    system.flags = kParticleSeparateHeightVariance;
    system.sizeVariance[0] = 0.3f;
    system.sizeVariance[1] = 0.2f;
    system.jitter[0] = 1.0f;
    system.jitter[1] = 2.0f;
    system.drag = 0.5f;
    system.colors = {{0xFF0000FFu, 0x00FF00FFu}, {0x0000FFFFu, 0xFFFFFF00u}};
    def.particleSystems = {system};
    EmitterDef ring;
    ring.particleSystem = 0;
    ring.count = 3;
    ring.flags = kEmitterStartBurst | kEmitterRandomPhase | kEmitterRandomRotation | kEmitterLoop;
    ring.rate = 20.0f;
    ring.radialSpeed = 2.0f;
    ring.spin = 3.0f;
    ring.randomSpeed = 1.5f;
    EmitterDef sphere;
    sphere.shape = kEmitterSphere;
    sphere.particleSystem = 0;
    sphere.count = 2;
    sphere.flags = kEmitterRandomPhase;
    sphere.rate = 7.0f;
    sphere.duration = 0.4f;
    sphere.transform[0] = 1.5f;
    sphere.transform[1] = -0.5f;
    def.emitters = {ring, sphere};
    def.effects = {{"Fountain", {0, 1}}, {"Puff", {1}}};
    return def;
}

void Add(std::vector<float>& out, const Vector4& v) { out.insert(out.end(), {v.x, v.y, v.z, v.w}); }

// Everything an instance's updates produce: its transforms, each emitter's
// state and world position, and every live particle.
std::vector<float> Snapshot(const EffectInstance& instance) {
    std::vector<float> out;
    Add(out, instance.anchor.position);
    Add(out, instance.transform.position);
    for (const EffectsEmitter* emitter : instance.emitters) {
        out.insert(out.end(), {emitter->accumulator, emitter->age, static_cast<float>(emitter->state)});
        Add(out, emitter->world.position);
        const ParticleSystem* system = emitter->particleSystem;
        out.push_back(static_cast<float>(system->count));
        for (int i = 0; i < system->count; ++i) {
            const Particle& p = system->pool[i];
            Add(out, p.position);
            Add(out, p.velocity);
            out.insert(out.end(), {p.angle, p.angularVelocity, p.t, p.rate, p.widthScale, p.heightScale, p.colorIndex});
        }
    }
    return out;
}

// Seeds the draws, makes an instance of effect 0 and plays it in view at a
// place: the snapshot after every step.
std::vector<std::vector<float>> Play(EffectsResource* effects, EffectInstance** made) {
    srandom(4242);
    EffectInstance* instance = effects->CreateInstance(0);
    *made = instance;
    std::vector<std::vector<float>> steps;
    steps.push_back(Snapshot(*instance));
    instance->SetPosition(Vector4(2.0f, 1.0f, 0.0f, 0.0f));
    for (int step = 0; step < 45; ++step) {
        for (EffectsEmitter* emitter : instance->emitters) emitter->state |= kEmitterInView;
        instance->Update(kStep);
        steps.push_back(Snapshot(*instance));
    }
    return steps;
}

}  // namespace

TEST_F(EffectsTest, ARecycledInstancePlaysAsANewOne) {
    std::string bytes = EffectsBytes(Fountain());
    EffectsResource* effects = LoadEffectsBytes(bytes);

    // An instance that has run, moved and been stopped with particles alive.
    EffectInstance* old = effects->CreateInstance(0);
    Transform anchor;
    anchor.SetIdentity();
    anchor.SetPosition(Vector4(-3.0f, 4.0f, 1.0f, 0.0f));
    old->SetAnchorTransform(anchor);
    for (int step = 0; step < 20; ++step) {
        for (EffectsEmitter* emitter : old->emitters) emitter->state |= kEmitterInView;
        old->Update(kStep);
    }
    old->Stop();
    old->Update(kStep);
    ASSERT_GT(old->emitters[0]->particleSystem->count, 0);
    ReleaseEffectInstance(old);

    EffectInstance* recycled = nullptr;
    std::vector<std::vector<float>> again = Play(effects, &recycled);
    EXPECT_EQ(recycled, old);
    EXPECT_STREQ(recycled->name, "Fountain");
    EXPECT_EQ(recycled->effectIndex, 0);
    // Nothing is kept now, so this one is new.
    EffectInstance* fresh = nullptr;
    std::vector<std::vector<float>> first = Play(effects, &fresh);
    ASSERT_NE(fresh, recycled);
    ASSERT_EQ(again.size(), first.size());
    for (size_t step = 0; step < first.size(); ++step) EXPECT_EQ(again[step], first[step]) << "step " << step;
    EXPECT_GT(fresh->emitters[0]->particleSystem->count, 3);

    ReleaseEffectInstance(recycled);
    ReleaseEffectInstance(fresh);
    effects->Release();
}

TEST_F(EffectsTest, PlayingAgainAllocatesNothingOnceWarm) {
    std::string bytes = EffectsBytes(Fountain());
    EffectsResource* effects = LoadEffectsBytes(bytes);
    // Three of one effect and two of the other at a time, given back in
    // another order than made.
    const int kinds[] = {0, 1, 0, 0, 1};
    EffectInstance* out[5] = {};
    uint64_t warm = 0;
    for (int round = 0; round < 30; ++round) {
        if (round == 1) warm = GetAllocationCallCount();
        for (int i = 0; i < 5; ++i) {
            out[i] = effects->CreateInstance(kinds[i]);
            out[i]->Update(kStep);
        }
        for (int i : {3, 0, 4, 1, 2}) ReleaseEffectInstance(out[i]);
    }
    EXPECT_EQ(GetAllocationCallCount() - warm, 0u);

    // The resource keeps so many of an effect and deletes the rest.
    std::vector<EffectInstance*> many(kKeptInstancesPerEffect + 2);
    for (EffectInstance*& instance : many) instance = effects->CreateInstance(1);
    for (EffectInstance* instance : many) ReleaseEffectInstance(instance);
    const uint64_t before = GetAllocationCallCount();
    for (int i = 0; i < kKeptInstancesPerEffect; ++i) many[static_cast<size_t>(i)] = effects->CreateInstance(1);
    EXPECT_EQ(GetAllocationCallCount() - before, 0u);
    many[kKeptInstancesPerEffect] = effects->CreateInstance(1);
    EXPECT_GT(GetAllocationCallCount() - before, 0u);
    for (int i = 0; i <= kKeptInstancesPerEffect; ++i) ReleaseEffectInstance(many[static_cast<size_t>(i)]);
    effects->Release();
}

TEST_F(EffectsTest, InstancesOutliveTheirResource) {
    std::string bytes = EffectsBytes(Fountain());
    EffectsResource* effects = LoadEffectsBytes(bytes);
    EffectInstance* kept = effects->CreateInstance(0);
    EffectInstance* lasting = effects->CreateInstance(0);
    EffectInstance* deleted = effects->CreateInstance(1);
    EffectInstance* latest = effects->CreateInstance(1);
    ReleaseEffectInstance(kept);
    // A plain delete still takes the instance off the resource's list.
    delete deleted;
    // The kept instance goes with the resource; the others play on.
    effects->Release();
    for (EffectInstance* instance : {lasting, latest}) {
        instance->Update(kStep);
        EXPECT_FALSE(instance->IsFinished());
        ReleaseEffectInstance(instance);
    }
    ReleaseEffectInstance(nullptr);
}

TEST_F(EffectsTest, ReservationsMakeTheInstancesBeforeThePlays) {
    std::string bytes = EffectsBytes(Fountain());
    EffectsResource* effects = LoadEffectsBytes(bytes);
    // Two already out count towards the reservations; no random draw is taken.
    EffectInstance* out[2] = {effects->CreateInstance(0), effects->CreateInstance(0)};
    srandom(99);
    const long draw = random();
    srandom(99);
    for (int i = 0; i < 6; ++i) effects->ReserveInstance(0);
    effects->ReserveInstance(-1);
    effects->ReserveInstance(2);
    EXPECT_EQ(random(), draw);

    // The first reserved one handed out plays as a new one would.
    EffectInstance* reserved = nullptr;
    std::vector<std::vector<float>> first = Play(effects, &reserved);
    // Three more at once allocate nothing; the next one is made anew.
    std::vector<EffectInstance*> playing(3);
    const uint64_t before = GetAllocationCallCount();
    for (EffectInstance*& instance : playing) instance = effects->CreateInstance(0);
    EXPECT_EQ(GetAllocationCallCount() - before, 0u);
    EffectInstance* fresh = nullptr;
    std::vector<std::vector<float>> again = Play(effects, &fresh);
    EXPECT_EQ(first, again);
    playing.push_back(reserved);
    playing.push_back(fresh);
    for (EffectInstance* instance : playing) ReleaseEffectInstance(instance);
    for (EffectInstance* instance : out) ReleaseEffectInstance(instance);

    // Cancelled and made again, as a level's beats are when it is visited
    // again: the kept instances serve, nothing more is made.
    for (int i = 0; i < 6; ++i) effects->CancelReservation(0);
    const uint64_t revisit = GetAllocationCallCount();
    for (int i = 0; i < 6; ++i) effects->ReserveInstance(0);
    EXPECT_EQ(GetAllocationCallCount() - revisit, 0u);
    effects->Release();
}
