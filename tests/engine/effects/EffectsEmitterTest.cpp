// Emitters: spawn rates and the accumulator, the start burst, duration and
// looping, and the four shapes under a moved, turned and scaled emitter.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsEmitter.h"
#include "engine/effects/EffectsFormat.h"
#include "engine/effects/ParticleSystem.h"
#include "tests/engine/effects/EffectsTestSupport.h"

namespace {

constexpr float kTwoPi = 6.28318531f;

// Scales random() into the range from 0 to 1, dividing as a double so that rounding to float
// happens once. Each call takes one value from the global sequence, so after the same srandom()
// seed these calls replay an emitter's own draws in step.
float Draw() { return static_cast<float>(static_cast<double>(random()) / 2147483648.0); }
float Lerp(float a, float b, float u) { return a * (1.0f - u) + b * u; }

Transform Identity() {
    Transform t;
    t.SetIdentity();
    return t;
}

// The emitter of a one-emitter file, with its resource kept alive by the
// caller.
class EmitterFile {
public:
    // m_bytes must stay declared before m_resource: members are initialised in declaration order,
    // and the load reads the bytes.
    explicit EmitterFile(const EffectsFileDef& def)
        : m_bytes(EffectsBytes(def)), m_resource(LoadEffectsBytes(m_bytes)) {}
    // Drops the resource reference at the end of the scope. Tests delete their emitter before that
    // point.
    ~EmitterFile() { m_resource->Release(); }
    EffectsEmitter* Make() { return EffectsEmitter::Create(m_resource, 0); }

private:
    std::string m_bytes;
    EffectsResource* m_resource;
};

// Capacity and lifetime are both 100, far above what these tests spawn or the seconds they
// simulate, so a particle count shows only what was emitted. Here count is particles per spawn and
// rate is spawns per second.
EffectsFileDef Spawner(int count, int flags, float rate, float duration) {
    EffectsFileDef def = OneEmitter(flags, rate, duration);
    def.particleSystems[0].capacity = 100;
    def.particleSystems[0].lifetime = 100.0f;
    def.emitters[0].count = count;
    return def;
}

float Length(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

}  // namespace

TEST_F(EffectsTest, RateSpawnsAreCarriedInTheAccumulatorWhileInView) {
    // Each 0.25 s step at rate 2 adds 0.5 to the accumulator. Every second step reaches 1.0, which
    // is taken out again and makes one spawn of 3 particles. These values are exact in binary, so
    // the floats can be compared with EXPECT_EQ.
    EmitterFile file(Spawner(3, 0, 2.0f, 100.0f));
    EffectsEmitter* emitter = file.Make();
    ParticleSystem* system = emitter->particleSystem;
    // Nothing is rendered here, so the test sets the view flag itself; without it the rate would
    // spawn nothing.
    emitter->state |= kEmitterInView;
    struct Step {
        float accumulator;
        int particles;
    } steps[] = {{0.5f, 0}, {0.0f, 3}, {0.5f, 3}, {0.0f, 6}};
    for (const Step& step : steps) {
        emitter->Update(Identity(), 0.25f);
        EXPECT_EQ(emitter->accumulator, step.accumulator);
        EXPECT_EQ(system->count, step.particles);
    }

    // Out of view the whole spawns are still used up.
    emitter->state &= ~kEmitterInView;
    // 0.75 s at rate 2 adds 1.5 to an empty accumulator: the whole 1 is dropped without particles
    // and 0.5 stays. Coming back into view therefore releases no backlog.
    emitter->Update(Identity(), 0.75f);
    EXPECT_EQ(system->count, 6);
    EXPECT_EQ(emitter->accumulator, 0.5f);
    delete emitter;
}

TEST_F(EffectsTest, TheStartBurstFiresOnTheFirstUpdateOnly) {
    struct Case {
        int flags;
        int afterFirst;
    } cases[] = {{kEmitterStartBurst, 2}, {0, 0}};
    for (const Case& c : cases) {
        // Rate 0 leaves the burst as the only source of particles. The view flag is never set, so
        // the burst is shown not to depend on it.
        EmitterFile file(Spawner(2, c.flags, 0.0f, 100.0f));
        EffectsEmitter* emitter = file.Make();
        emitter->Update(Identity(), 0.1f);
        EXPECT_EQ(emitter->particleSystem->count, c.afterFirst) << c.flags;
        // The pending bit is cleared only when a burst fires. An emitter without
        // kEmitterStartBurst keeps it set, which is harmless to its count.
        EXPECT_EQ(emitter->state & kEmitterBurstPending, c.flags != 0 ? 0u : kEmitterBurstPending);
        emitter->Update(Identity(), 0.1f);
        EXPECT_EQ(emitter->particleSystem->count, c.afterFirst) << c.flags;
        delete emitter;
    }
}

TEST_F(EffectsTest, EmissionEndsAtTheDurationUnlessLooping) {
    struct Case {
        int flags;
        bool emittingAfter;
    } cases[] = {{0, false}, {kEmitterLoop, true}};
    for (const Case& c : cases) {
        EmitterFile file(Spawner(1, c.flags, 4.0f, 1.0f));
        EffectsEmitter* emitter = file.Make();
        emitter->state |= kEmitterInView;
        emitter->Update(Identity(), 0.5f);
        EXPECT_NE(emitter->state & kEmitterEmitting, 0u);
        // Age reaches 0.99995 of 1.0. The emitter counts that as the end, so a duration missed by
        // a rounding error does not cost an extra frame of emission.
        emitter->Update(Identity(), 0.49995f);  // within 0.0001 of the duration
        EXPECT_EQ((emitter->state & kEmitterEmitting) != 0, c.emittingAfter);
        int particles = emitter->particleSystem->count;
        emitter->Update(Identity(), 0.5f);
        // Age moves only while emitting, up to the duration.
        EXPECT_EQ(emitter->age == 1.0f, c.emittingAfter);
        // The looping emitter carries about 0.9998 from the step before; 0.5 s at rate 4 adds 2,
        // giving 2.9998 and so exactly 2 more single-particle spawns.
        EXPECT_EQ(emitter->particleSystem->count, c.emittingAfter ? particles + 2 : particles);
        EXPECT_FALSE(emitter->IsFinished());  // particles live on either way
        delete emitter;
    }
}

TEST_F(EffectsTest, ResetTakesARandomPhaseWhenAskedFor) {
    EmitterFile file(Spawner(1, kEmitterRandomPhase, 0.0f, 1.0f));
    // Creating the emitter takes the phase as its first draw, so seeding twice with 42 gives the
    // test the same number. The phase starts the accumulator part of the way to its first whole
    // spawn.
    srandom(42);
    float phase = Draw();
    srandom(42);
    EffectsEmitter* emitter = file.Make();
    EXPECT_EQ(emitter->accumulator, phase);
    // Both bits are set on a fresh emitter, even though this one has no start burst flag.
    EXPECT_EQ(emitter->state, kEmitterEmitting | kEmitterBurstPending);
    emitter->accumulator = 0.9f;
    emitter->age = 0.5f;
    emitter->Reset();
    EXPECT_LT(emitter->accumulator, 1.0f);
    EXPECT_EQ(emitter->age, 0.0f);
    delete emitter;
}

// Draws in the order the ring takes them, replayed from the same seed.
TEST_F(EffectsTest, RingDrawsComeInAFixedOrder) {
    // Every random range below is made non-zero, so a draw that is added, lost or moved shifts the
    // values after it and fails the comparison.
    EffectsFileDef def = Spawner(2, kEmitterStartBurst | kEmitterRandomRotation, 0.0f, 1.0f);
    EmitterDef& e = def.emitters[0];
    e.extents[0] = 3.0f;
    e.innerFraction = 0.5f;
    e.angleStart = 0.5f;
    e.angleEnd = 2.5f;
    e.radialSpeed = 2.0f;
    e.randomSpeed = 4.0f;
    e.spin = 1.5f;
    e.baseVelocity[2] = 1.0f;
    ParticleSystemDef& s = def.particleSystems[0];
    s.lifetimeVariance = 0.5f;
    s.sizeVariance[0] = 0.25f;
    // Three colours give a colour index from 0 to 2, the last entry, which is the Lerp used in the
    // replay.
    s.colors = {{}, {}, {}};
    EmitterFile file(def);
    EffectsEmitter* emitter = file.Make();

    // Seeded after Make(), so draws taken during creation cannot shift the sequence. The zero time
    // step leaves particles exactly as spawned, with t still 0.
    srandom(1234);
    emitter->Update(Identity(), 0.0f);
    const Particle* got = emitter->particleSystem->pool;
    ASSERT_EQ(emitter->particleSystem->count, 2);

    srandom(1234);
    // One draw sets the starting angle for the whole burst, and the particles then step evenly
    // round the arc. A draw of 0.5 gives 1.5 / 2 = 0.75 for the first particle and 1.75 for the
    // second.
    float theta = Lerp(0.5f, 2.5f, Draw()) / 2.0f;
    for (int i = 0; i < 2; ++i) {
        float nx = std::cos(theta), ny = std::sin(theta);
        // The inner radius is innerFraction times the extent: 0.5 × 3 = 1.5.
        float r = Lerp(1.5f, 3.0f, Draw());
        // The first draw goes to y and the second to x. Each has its own statement because C++
        // does not fix the order in which function arguments are evaluated.
        float a = 2.0f * Draw() - 1.0f;
        float b = 2.0f * Draw() - 1.0f;
        // Dividing by the length here makes speed × (b, a) a vector whose length is the drawn
        // speed.
        float speed = Lerp(0.0f, 4.0f, Draw()) / Length(b, a, 0.0f);
        float rotation = Lerp(0.0f, kTwoPi, Draw());
        float spin = 1.5f * (2.0f * Draw() - 1.0f);
        // Lifetime varies by half either way, from 50 to 150, and the particle stores its
        // reciprocal as the rate.
        float life = 100.0f * (1.0f + 0.5f * (2.0f * Draw() - 1.0f));
        float width = 1.0f + 0.25f * (2.0f * Draw() - 1.0f);
        float color = Lerp(0.0f, 2.0f, Draw());
        const Particle& p = got[i];
        EXPECT_FLOAT_EQ(p.position.x, r * nx) << i;
        EXPECT_FLOAT_EQ(p.position.y, r * ny) << i;
        EXPECT_EQ(p.position.z, 0.0f);
        EXPECT_FLOAT_EQ(p.velocity.x, 2.0f * nx + speed * b) << i;
        EXPECT_FLOAT_EQ(p.velocity.y, 2.0f * ny + speed * a) << i;
        EXPECT_FLOAT_EQ(p.velocity.z, 1.0f);
        EXPECT_FLOAT_EQ(p.angle, rotation);
        EXPECT_FLOAT_EQ(p.angularVelocity, spin);
        EXPECT_FLOAT_EQ(p.rate, 1.0f / life);
        EXPECT_FLOAT_EQ(p.widthScale, width);
        // The height takes no draw of its own here: the next value in the sequence is already the
        // colour index.
        EXPECT_EQ(p.heightScale, p.widthScale);
        EXPECT_FLOAT_EQ(p.colorIndex, color);
        EXPECT_EQ(p.t, 0.0f);
        theta += 1.0f;  // (2.5 - 0.5) / 2
    }
    delete emitter;
}

// Under an emitter at (10, 0, 0) turned a quarter about z and scaled by 2,
// each shape puts its particles where its geometry says; radial speed 1
// makes the velocity the shape's normal (of length 2 under the scale).
TEST_F(EffectsTest, ShapesPlaceParticlesOnTheirSurfaces) {
    struct Case {
        int shape;
        // Checks one particle's offset from the emitter and its velocity.
        void (*check)(float dx, float dy, float dz, const Vector4& v);
    } cases[] = {
        {kEmitterRing,
         [](float dx, float dy, float dz, const Vector4& v) {
             EXPECT_NEAR(Length(dx, dy, dz), 4.0f, 1e-4f);
             EXPECT_NEAR(dz, 0.0f, 1e-5f);
             // The offset is 4 long and the velocity 2 long in the same direction, so doubling the
             // velocity must give the offset.
             EXPECT_NEAR(v.x * 2.0f, dx, 1e-4f);
             EXPECT_NEAR(v.y * 2.0f, dy, 1e-4f);
         }},
        {kEmitterSphere,
         [](float dx, float dy, float dz, const Vector4& v) {
             EXPECT_NEAR(Length(dx, dy, dz), 4.0f, 1e-4f);
             EXPECT_NEAR(v.x * 2.0f, dx, 1e-4f);
             EXPECT_NEAR(v.z * 2.0f, dz, 1e-4f);
         }},
        {kEmitterCylinder,
         [](float dx, float dy, float dz, const Vector4& v) {
             // The distance is measured from the z axis only, since height varies along the
             // cylinder. The limit of 1 on dz already includes the scale of 2.
             EXPECT_NEAR(Length(dx, dy, 0.0f), 4.0f, 1e-4f);
             EXPECT_LE(std::fabs(dz), 1.0f);
             EXPECT_NEAR(Length(v.x, v.y, v.z), 2.0f, 1e-4f);
             EXPECT_EQ(v.z, 0.0f);
         }},
        {kEmitterBox,
         [](float dx, float dy, float dz, const Vector4& v) {
             // With innerFraction 1 all three coordinates sit at the full extent, so the particles
             // land on the corners of the box.
             EXPECT_NEAR(std::fabs(dx), 4.0f, 1e-4f);
             EXPECT_NEAR(std::fabs(dy), 4.0f, 1e-4f);
             EXPECT_NEAR(std::fabs(dz), 4.0f, 1e-4f);
             // The normal is one axis, turned with the emitter.
             int axes = (std::fabs(v.x) > 1e-4f) + (std::fabs(v.y) > 1e-4f) + (std::fabs(v.z) > 1e-4f);
             EXPECT_EQ(axes, 1);
             EXPECT_NEAR(Length(v.x, v.y, v.z), 2.0f, 1e-4f);
         }},
    };
    for (const Case& c : cases) {
        EffectsFileDef def = Spawner(16, kEmitterStartBurst, 0.0f, 1.0f);
        EmitterDef& e = def.emitters[0];
        e.shape = c.shape;
        // Removes the spread between inner and outer surface, so the checks can expect one exact
        // distance.
        e.innerFraction = 1.0f;
        e.radialSpeed = 1.0f;
        // Position, then the rotation as a quaternion x, y, z, w, then scale. A quarter turn has a
        // half angle of 45 degrees, whose sine and cosine are both 0.70710678.
        float turned[10] = {10, 0, 0, 0, 0, 0.70710678f, 0.70710678f, 2, 2, 2};
        std::copy(turned, turned + 10, e.transform);
        EmitterFile file(def);
        EffectsEmitter* emitter = file.Make();
        srandom(static_cast<unsigned>(c.shape));
        // Zero elapsed time matters here: any movement would carry the particles off the surface
        // being checked.
        emitter->Update(Identity(), 0.0f);
        ASSERT_EQ(emitter->particleSystem->count, 16) << c.shape;
        for (int i = 0; i < 16; ++i) {
            const Particle& p = emitter->particleSystem->pool[i];
            SCOPED_TRACE("shape " + std::to_string(c.shape) + " particle " + std::to_string(i));
            c.check(p.position.x - 10.0f, p.position.y, p.position.z, p.velocity);
        }
        EXPECT_EQ(emitter->world.position.x, 10.0f);
        delete emitter;
    }
}

TEST_F(EffectsTest, RandomSpeedAndSpinStayInTheirRanges) {
    EffectsFileDef def = Spawner(50, kEmitterStartBurst, 0.0f, 1.0f);
    def.emitters[0].shape = kEmitterSphere;
    def.emitters[0].randomSpeed = 3.0f;
    def.emitters[0].spin = 2.0f;
    EmitterFile file(def);
    EffectsEmitter* emitter = file.Make();
    srandom(5);
    emitter->Update(Identity(), 0.0f);
    float fastest = 0.0f;
    for (int i = 0; i < emitter->particleSystem->count; ++i) {
        const Particle& p = emitter->particleSystem->pool[i];
        float speed = Length(p.velocity.x, p.velocity.y, p.velocity.z);
        EXPECT_LE(speed, 3.0f + 1e-5f);
        fastest = std::fmax(fastest, speed);
        EXPECT_GE(p.angularVelocity, -2.0f);
        EXPECT_LT(p.angularVelocity, 2.0f);
        EXPECT_EQ(p.angle, 0.0f);  // no random rotation asked for
    }
    // Guards against the upper bound passing merely because the speeds are zero or tiny. The fixed
    // seed makes the result repeatable.
    EXPECT_GT(fastest, 1.5f);
    delete emitter;
}

TEST(EffectsEmitterFatal, AShapeOutsideOneToFourIsFatalWhenSpawning) {
    EffectsFileDef def = Spawner(1, kEmitterStartBurst, 0.0f, 1.0f);
    std::string bytes = EffectsBytes(def);
    // The header holds the offset of the emitter table, and the first emitter starts there, so
    // adding the field offset reaches its shape byte.
    bytes = PatchU8(bytes, HeaderU32(bytes, kEffectsEmitterTable) + kEmitterShape, 7);
    ExpectFatal(
        [&] {
            EffectsResource* effects = LoadEffectsBytes(bytes);
            EffectInstance* instance = effects->CreateInstance(0);  // made without complaint
            // The start burst fires on this first update without needing the view flag, so the
            // shape is used at once.
            instance->Update(0.1f);
        },
        "EffectsEmitter: invalid shape 7");
}
