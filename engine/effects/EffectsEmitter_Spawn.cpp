// The four spawn shapes of an emitter. The draws are taken in a fixed
// order, so a seeded random() gives the same particles every time.

#include <cmath>

#include "engine/effects/EffectsEmitter.h"
#include "engine/effects/EffectsFormat.h"
#include "engine/effects/EffectsRandom.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/platform/os/FatalError.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;

Vector4 Direction(const Transform& w, float x, float y, float z) {
    Vector4 out;
    w.TransformVector(out, Vector4(x, y, z, 0.0f));
    out.w = 0.0f;
    return out;
}

// Wp + r × n.
Vector4 Along(const Transform& w, float r, const Vector4& n) {
    return Vector4(w.position.x + r * n.x, w.position.y + r * n.y, w.position.z + r * n.z, 0.0f);
}

// Gives zero a sign too, so a draw of exactly 0 in SpawnBox still moves out to the inner edge
// instead of landing on the centre plane.
float SignOf(float v) { return std::signbit(v) ? -1.0f : 1.0f; }

}  // namespace

// Needs a particle system: Emit uses the pointer without a test, and Update checks it before
// calling here.
void EffectsEmitter::SpawnOnce(const Transform& w) {
    switch (shape) {
        case kEmitterRing:
            SpawnRing(w);
            return;
        case kEmitterSphere:
            SpawnSphere(w);
            return;
        case kEmitterCylinder:
            SpawnCylinder(w);
            return;
        case kEmitterBox:
            SpawnBox(w);
            return;
        default:
            FatalError("EffectsEmitter: invalid shape %d", static_cast<int>(shape));
    }
}

// Takes two draws, or three with the random-rotation flag: speed, then rotation, then spin. They
// follow the shape's own draws for the same particle, so moving one changes all later particles of
// a seeded run.
void EffectsEmitter::Emit(const Vector4& position, const Vector4& normal, const Vector4& direction) {
    float speed = EffectsLerp(0.0f, randomSpeed, EffectsRandomUnit());
    float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // A zero direction adds no random speed rather than a division by zero.
    float k = length > 0.0f ? speed / length : 0.0f;
    // Sums outward, base and random velocity. Radial speed 2 on normal (1, 0, 0), base (0, 0, 1)
    // and a drawn speed of 3 along (0, 0.5, 0) give k = 6 and a velocity of (2, 3, 1).
    Vector4 velocity(radialSpeed * normal.x + baseVelocity[0] + k * direction.x,
                     radialSpeed * normal.y + baseVelocity[1] + k * direction.y,
                     radialSpeed * normal.z + baseVelocity[2] + k * direction.z, 0.0f);
    float rotation = (flags & kEmitterRandomRotation) != 0 ? EffectsLerp(0.0f, kTwoPi, EffectsRandomUnit()) : 0.0f;
    float angularVelocity = spin * EffectsRandomSigned();
    particleSystem->Spawn(position, velocity, rotation, angularVelocity, -1.0f);
}

void EffectsEmitter::SpawnRing(const Transform& w) {
    // Guards the divisions by count below; the other shapes just run an empty loop.
    if (count < 1) return;
    float outer = extents[0] * w.scale.x;
    float inner = outer * innerFraction;
    // One draw turns the whole ring, and the particles then follow at even steps. From 0 to 2π
    // with count 4, the first angle lies in the first quarter turn and the others come π/2 apart.
    float theta = EffectsLerp(angleStart, angleEnd, EffectsRandomUnit()) / static_cast<float>(count);
    float step = (angleEnd - angleStart) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        Vector4 n = Direction(w, std::cos(theta), std::sin(theta), 0.0f);
        float r = EffectsLerp(inner, outer, EffectsRandomUnit());
        Vector4 p = Along(w, r, n);
        // Drawn into locals because C++ leaves the evaluation order of function arguments open,
        // which would make the sequence depend on the compiler. The direction is not passed
        // through w, unlike the normal.
        float a = EffectsRandomSigned();
        float b = EffectsRandomSigned();
        Emit(p, n, Vector4(b, a, 0.0f, 0.0f));
        theta += step;
    }
}

void EffectsEmitter::SpawnSphere(const Transform& w) {
    // The x scale alone sizes the radius, so a non-uniform scale does not stretch the distances
    // drawn here.
    float outer = extents[0] * w.scale.x;
    float inner = outer * innerFraction;
    for (int i = 0; i < count; ++i) {
        // Drawn evenly over the angle rather than over the surface, so particles lie denser
        // towards the poles.
        float phi = EffectsLerp(0.0f, kPi, EffectsRandomUnit());
        float theta = EffectsLerp(angleStart, angleEnd, EffectsRandomUnit());
        Vector4 n = Direction(w, std::sin(phi) * std::cos(theta), std::sin(phi) * std::sin(theta), std::cos(phi));
        float r = EffectsLerp(inner, outer, EffectsRandomUnit());
        Vector4 p = Along(w, r, n);
        float a = EffectsRandomSigned();
        float b = EffectsRandomSigned();
        float c = EffectsRandomSigned();
        Emit(p, n, Vector4(c, b, a, 0.0f));
    }
}

void EffectsEmitter::SpawnCylinder(const Transform& w) {
    float rx = extents[0] * w.scale.x;
    float ry = extents[1] * w.scale.y;
    // The whole height, not half of it: with rz = 4 the particles spread from 2 below to 2 above
    // the world position along z.
    float rz = extents[2] * w.scale.z;
    for (int i = 0; i < count; ++i) {
        float theta = EffectsLerp(angleStart, angleEnd, EffectsRandomUnit());
        // x and y get separate draws, so a point need not lie exactly on the ray at theta. With an
        // inner fraction of 0.5, a draw of 0.5 gives a factor of 0.75, which for rx = 4 and n.x =
        // 1 is an offset of 3.
        float ux = EffectsRandomUnit();
        float uy = EffectsRandomUnit();
        float uz = EffectsRandomUnit();
        Vector4 n = Direction(w, std::cos(theta), std::sin(theta), 0.0f);
        // The height is not rotated.
        Vector4 p(w.position.x + EffectsLerp(innerFraction, 1.0f, ux) * rx * n.x,
                  w.position.y + EffectsLerp(innerFraction, 1.0f, uy) * ry * n.y,
                  w.position.z + 0.5f * EffectsLerp(-rz, rz, uz), 0.0f);
        float a = EffectsRandomSigned();
        float b = EffectsRandomSigned();
        float c = EffectsRandomSigned();
        Emit(p, n, Vector4(c, b, a, 0.0f));
    }
}

void EffectsEmitter::SpawnBox(const Transform& w) {
    float rx = extents[0] * w.scale.x;
    float ry = extents[1] * w.scale.y;
    float rz = extents[2] * w.scale.z;
    // Maps each axis on its own from a draw in [-1, 1) to between the inner fraction and the full
    // extent. With an inner fraction of 0.5, x = -0.4 becomes -(0.5 + 0.5 × 0.4) = -0.7 of rx.
    float shell = 1.0f - innerFraction;
    for (int i = 0; i < count; ++i) {
        float x = EffectsRandomSigned();
        float y = EffectsRandomSigned();
        float z = EffectsRandomSigned();
        Vector4 q(rx * SignOf(x) * (innerFraction + shell * std::fabs(x)),
                  ry * SignOf(y) * (innerFraction + shell * std::fabs(y)),
                  rz * SignOf(z) * (innerFraction + shell * std::fabs(z)), 0.0f);
        Vector4 p;
        w.TransformPoint(p, q);
        // The other shapes also hand Emit a position with w = 0.
        p.w = 0.0f;
        float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
        // The normal is that of the axis with the largest raw draw, whatever the extents. Ties go
        // to the later axis: 0.5, 0.5, 0.2 picks y, and equal y and z pick z.
        Vector4 n;
        if (ax > std::fmax(ay, az))
            n = Direction(w, SignOf(x), 0.0f, 0.0f);
        else if (ay > az)
            n = Direction(w, 0.0f, SignOf(y), 0.0f);
        else
            n = Direction(w, 0.0f, 0.0f, SignOf(z));
        float a = EffectsRandomSigned();
        float b = EffectsRandomSigned();
        float c = EffectsRandomSigned();
        Emit(p, n, Vector4(c, b, a, 0.0f));
    }
}
