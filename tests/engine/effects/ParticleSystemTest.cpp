// Particle systems without drawing: spawning, life, motion, angle wrap,
// compaction and the colour table.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/effects/ParticleSystem.h"

namespace {

constexpr float kTwoPi = 6.28318531f;

// The tests' own copy of a draw: random() gives 0 to 2^31 - 1, scaled here to the range 0 to 1. It
// takes exactly one value from the sequence, so after the same seed the tests can work out
// beforehand what the system will draw.
float Draw() { return static_cast<float>(static_cast<double>(random()) / 2147483648.0); }

const Vector4 kOrigin(0, 0, 0, 0);

// Spawns a particle at rest; x serves as a mark to tell particles apart.
void SpawnAt(ParticleSystem& system, float x, float colorIndex = 0.0f) {
    system.Spawn(Vector4(x, 0, 0, 0), Vector4(0, 0, 0, 0), 0.0f, 0.0f, colorIndex);
}

// The first four values are the colour at the start of life, the last four the colour at its end.
ParticleColorEntry Entry(uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint8_t r2, uint8_t g2, uint8_t b2, uint8_t a2) {
    return ParticleColorEntry{{r, g, b, a}, {r2, g2, b2, a2}};
}

}  // namespace

// A particle's t grows by dt times its rate and the particle goes once t reaches 1. Lifetimes
// below 1/60 s count as 1/60 s, which also keeps a lifetime of zero from dividing by zero. At dt
// 1/120 that gives t = 0.5 after one update and 1 after the second.
TEST(ParticleSystemTest, LifeIsClampedToOneFrameAndEndsAtTOne) {
    struct Case {
        float lifetime;
        float dt;
        int updatesAlive;  // updates after which the particle still lives
    } cases[] = {
        {0.001f, 1.0f / 120.0f, 1},  // lives 1/60 s
        {0.0f, 1.0f / 120.0f, 1},
        {0.5f, 0.25f, 1},  // t reaches exactly 1 in the second update
        {1.0f, 0.25f, 3},
    };
    for (const Case& c : cases) {
        ParticleSystem system("p", 4, nullptr);
        system.lifetime = c.lifetime;
        SpawnAt(system, 0.0f);
        for (int i = 0; i < c.updatesAlive; ++i) system.Update(c.dt);
        EXPECT_EQ(system.count, 1) << c.lifetime;
        system.Update(c.dt);
        EXPECT_EQ(system.count, 0) << c.lifetime;
    }
    ParticleSystem clamped("p", 1, nullptr);
    clamped.lifetime = 0.001f;
    SpawnAt(clamped, 0.0f);
    EXPECT_FLOAT_EQ(clamped.pool[0].rate, 60.0f);
}

TEST(ParticleSystemTest, SpawnTakesItsVariancesFromRandomInOrder) {
    ParticleSystem system("p", 2, nullptr);
    system.lifetime = 2.0f;
    system.lifetimeVariance = 0.5f;
    system.sizeVariance[0] = 0.25f;
    system.sizeVariance[1] = 0.75f;
    system.flags = kParticleSeparateHeightVariance;
    system.colors.Append(Entry(0, 0, 0, 0, 0, 0, 0, 0));
    system.colors.Append(Entry(0, 0, 0, 0, 0, 0, 0, 0));
    system.colors.Append(Entry(0, 0, 0, 0, 0, 0, 0, 0));
    srandom(99);
    // The expected values are drawn in the order Spawn must use: life, width, height, colour. Each
    // variance spreads evenly about the base, so the life lies between 1 and 3 seconds and the
    // width between 0.75 and 1.25.
    float life = 2.0f * (1.0f + 0.5f * (2.0f * Draw() - 1.0f));
    float width = 1.0f + 0.25f * (2.0f * Draw() - 1.0f);
    float height = 1.0f + 0.75f * (2.0f * Draw() - 1.0f);
    // Three entries give indices from 0 to 2, so the draw is scaled by the entry count less one.
    float color = 2.0f * Draw();
    srandom(99);
    // The negative colour index asks for a random one.
    system.Spawn(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), 0.5f, -0.25f, -1.0f);
    const Particle& p = system.pool[0];
    EXPECT_FLOAT_EQ(p.rate, 1.0f / life);
    EXPECT_FLOAT_EQ(p.widthScale, width);
    EXPECT_FLOAT_EQ(p.heightScale, height);
    EXPECT_FLOAT_EQ(p.colorIndex, color);
    EXPECT_EQ(p.position, Vector4(1, 2, 3, 4));
    EXPECT_EQ(p.velocity, Vector4(5, 6, 7, 8));
    EXPECT_EQ(p.angle, 0.5f);
    EXPECT_EQ(p.angularVelocity, -0.25f);

    // A given index is kept inside the table; a full pool drops the spawn.
    system.Spawn(kOrigin, kOrigin, 0.0f, 0.0f, 5.0f);
    EXPECT_EQ(system.pool[1].colorIndex, 2.0f);
    system.Spawn(kOrigin, kOrigin, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(system.count, 2);
}

TEST(ParticleSystemTest, UpdateAcceleratesDragsAndMoves) {
    ParticleSystem system("p", 2, nullptr);
    // A long life keeps the particle in the pool through both updates.
    system.lifetime = 100.0f;
    system.drag = 0.5f;
    system.acceleration[1] = -10.0f;
    system.Spawn(kOrigin, Vector4(4, 0, 0, 1), 0.0f, 2.0f, 0.0f);
    system.Update(0.5f);
    const Particle& p = system.pool[0];
    // d = 1 - 0.5 × 0.5; the new velocity moves the particle.
    EXPECT_FLOAT_EQ(p.velocity.x, 3.0f);
    // Drag is applied before the acceleration: 0 × 0.75 - 10 × 0.5 = -5, where the other order
    // would give -3.75. The spin is dragged by the same factor, from 2 to 1.5.
    EXPECT_FLOAT_EQ(p.velocity.y, -5.0f);
    EXPECT_EQ(p.velocity.w, 0.0f);
    EXPECT_FLOAT_EQ(p.position.x, 1.5f);
    EXPECT_FLOAT_EQ(p.position.y, -2.5f);
    EXPECT_FLOAT_EQ(p.angularVelocity, 1.5f);
    EXPECT_FLOAT_EQ(p.angle, 0.75f);
    EXPECT_FLOAT_EQ(p.t, 0.005f);

    // Drag past a whole stop in one update stops the particle, never reverses it.
    system.drag = 4.0f;
    // Here 1 - 4 × 0.5 is -1, which must be held at 0.
    system.acceleration[1] = 0.0f;
    system.Update(0.5f);
    EXPECT_EQ(p.velocity.x, 0.0f);
    EXPECT_EQ(p.angularVelocity, 0.0f);
}

// Each axis takes one draw between minus and plus its jitter. Different sizes per axis and a fixed
// seed make a changed order show up as wrong velocities.
TEST(ParticleSystemTest, JitterDrawsZThenYThenX) {
    ParticleSystem system("p", 1, nullptr);
    system.lifetime = 100.0f;
    system.jitter[0] = 1.0f;
    system.jitter[1] = 2.0f;
    system.jitter[2] = 3.0f;
    SpawnAt(system, 0.0f);
    srandom(7);
    float z = -3.0f + 6.0f * Draw();
    float y = -2.0f + 4.0f * Draw();
    float x = -1.0f + 2.0f * Draw();
    srandom(7);
    system.Update(1.0f);
    EXPECT_NEAR(system.pool[0].velocity.x, x, 1e-5f);
    EXPECT_NEAR(system.pool[0].velocity.y, y, 1e-5f);
    EXPECT_NEAR(system.pool[0].velocity.z, z, 1e-5f);

    // No draws at all while the jitter is too small to show.
    system.jitter[0] = system.jitter[1] = system.jitter[2] = 1e-7f;
    // Notes the first value after the seed, then seeds again. A single draw inside Update would
    // make the later random() return the second value instead.
    srandom(7);
    long next = random();
    srandom(7);
    system.Update(1.0f);
    EXPECT_EQ(random(), next);
}

TEST(ParticleSystemTest, AnglesWrapIntoOneTurn) {
    struct Case {
        float angle;
        float angularVelocity;
        float expected;
    } cases[] = {
        {0.0f, -1.0f, kTwoPi - 0.1f},
        {6.2f, 1.0f, 6.3f - kTwoPi},
        {0.0f, -70.0f, std::fmod(-7.0f, kTwoPi) + kTwoPi},
        {1.0f, 0.0f, 1.0f},
    };
    // One subtraction or addition of a turn is not enough for fast spin: -70 × 0.1 = -7 is more
    // than a full turn back and must end near 5.566. The result is at least 0 and less than a full
    // turn.
    for (const Case& c : cases) {
        ParticleSystem system("p", 1, nullptr);
        system.lifetime = 100.0f;
        system.Spawn(kOrigin, kOrigin, c.angle, c.angularVelocity, 0.0f);
        system.Update(0.1f);
        EXPECT_NEAR(system.pool[0].angle, c.expected, 1e-5f) << c.angle << " " << c.angularVelocity;
        EXPECT_GE(system.pool[0].angle, 0.0f);
        EXPECT_LT(system.pool[0].angle, kTwoPi);
    }
}

// When the third update ends, the particles have t = 1, 0.5 and 0.25, so only the first dies. The
// others must move down in order; filling the gap with the last particle would give 3, 2.
TEST(ParticleSystemTest, SurvivorsKeepTheirOrder) {
    ParticleSystem system("p", 4, nullptr);
    system.lifetime = 1.0f;
    SpawnAt(system, 1.0f);
    system.Update(0.5f);
    SpawnAt(system, 2.0f);
    system.Update(0.25f);
    SpawnAt(system, 3.0f);
    system.Update(0.25f);  // the first dies
    ASSERT_EQ(system.count, 2);
    EXPECT_EQ(system.pool[0].position.x, 2.0f);
    EXPECT_EQ(system.pool[1].position.x, 3.0f);
    system.Clear();
    EXPECT_EQ(system.count, 0);
}

TEST(ParticleSystemTest, ColoursBlendAlongLifeAndBetweenEntries) {
    ParticleSystem system("p", 1, nullptr);
    system.colors.Append(Entry(0, 0, 0, 0, 0, 0, 0, 0));
    system.colors.Append(Entry(100, 0, 200, 255, 0, 0, 0, 0));
    system.colors.Append(Entry(200, 50, 0, 255, 255, 255, 255, 255));
    system.colors.Append(Entry(10, 20, 30, 40, 50, 60, 70, 80));
    struct Case {
        float colorIndex;
        float t;
        uint8_t rgba[4];
    } cases[] = {
        {1.5f, 0.0f, {150, 25, 100, 255}},                                      // entries 1 and 2 equally
        {3.0f, 0.5f, {30, 40, 50, 60}},    {2.0f, 0.5f, {227, 152, 127, 255}},  // 227.5, 152.5, 127.5 truncated
        {2.25f, 0.0f, {152, 42, 7, 201}},                                       // 200 × 0.75 + 10 × 0.25, ...
        {7.0f, 0.0f, {10, 20, 30, 40}},                                         // past the table: the last entry
    };
    for (const Case& c : cases) {
        // The particle is filled in by hand because Spawn would already limit an index of 7.
        // ParticleColor must do so itself, and here falls back on entry 3.
        Particle p = {};
        p.colorIndex = c.colorIndex;
        p.t = c.t;
        // Red is the lowest byte and alpha the highest. Alpha is made unsigned before the shift,
        // since 255 << 24 does not fit a signed int.
        uint32_t expected = c.rgba[0] | c.rgba[1] << 8 | c.rgba[2] << 16 | static_cast<uint32_t>(c.rgba[3]) << 24;
        EXPECT_EQ(system.ParticleColor(p), expected) << c.colorIndex << " " << c.t;
    }
}

// With an empty table neither a random index nor a given one has an entry to point to, and both
// must still give opaque white.
TEST(ParticleSystemTest, WithoutColoursParticlesAreWhite) {
    ParticleSystem system("p", 2, nullptr);
    system.Spawn(kOrigin, kOrigin, 0.0f, 0.0f, -1.0f);
    system.Spawn(kOrigin, kOrigin, 0.0f, 0.0f, 2.0f);
    EXPECT_EQ(system.ParticleColor(system.pool[0]), 0xFFFFFFFFu);
    EXPECT_EQ(system.ParticleColor(system.pool[1]), 0xFFFFFFFFu);
}

// The capacity is raised to zero, so the spawn is dropped like one into a full pool and the update
// has nothing to go through.
TEST(ParticleSystemTest, ANegativeCapacityHoldsNothing) {
    ParticleSystem system("p", -5, nullptr);
    EXPECT_EQ(system.capacity, 0);
    SpawnAt(system, 0.0f);
    EXPECT_EQ(system.count, 0);
    system.Update(0.1f);
    EXPECT_EQ(system.count, 0);
}
