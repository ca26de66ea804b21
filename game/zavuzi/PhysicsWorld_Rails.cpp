// Rails: a level spline sampled into the vertices of a rail body, and the
// vertices read back from the body.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Spline.h"
#include "game/zavuzi/PhysicsWorld.h"

namespace {

// Box2D's linear slop: edges shorter than this are degenerate to it.
constexpr float kMinSampleDistance = 0.005f;
// 1 - cos of the smallest bend that keeps a sample (about 2.4 degrees).
constexpr float kMinBend = 0.0009f;

void KeepSample(DynArray<b2Vec2>* samples, const Vector4& point) {
    b2Vec2 p(point.x, point.y);
    if (!p.IsValid()) return;
    if (samples->Num() > 0 && b2Distance((*samples)[samples->Num() - 1], p) < kMinSampleDistance) return;
    samples->Append(p);
}

// The direction from a to b; a vector shorter than Box2D's epsilon stays as it is.
b2Vec2 Direction(const b2Vec2& a, const b2Vec2& b) {
    b2Vec2 d = b - a;
    d.Normalize();
    return d;
}

}  // namespace

void SampleRailPath(const Spline& spline, DynArray<b2Vec2>* out) {
    out->Empty();
    const float tEnd = std::max(0.0f, static_cast<float>(spline.points.Num() - 1));
    DynArray<b2Vec2> samples;
    float t = 0.0f;
    while (tEnd - 0.001f > t) {
        KeepSample(&samples, spline.Evaluate(t));
        float tNext = spline.Advance(t, 1.0f, 0.1f, nullptr);
        // Never past the next knot, so every knot gets a sample however
        // closely the knots lie; a walk that does not move goes to the knot.
        float nextKnot = std::floor(t) + 1.0f;
        if (!(tNext > t) || tNext > nextKnot) tNext = nextKnot;
        t = tNext;
    }
    KeepSample(&samples, spline.Evaluate(tEnd));

    for (int i = 0; i < samples.Num(); ++i) {
        const b2Vec2& q = samples[i];
        int n = out->Num();
        if (n < 2) {
            out->Append(q);
            continue;
        }
        b2Vec2 d1 = Direction((*out)[n - 2], (*out)[n - 1]);
        b2Vec2 d2 = Direction((*out)[n - 1], q);
        if (1.0f - b2Dot(d1, d2) >= kMinBend) {
            out->Append(q);
        } else {
            (*out)[n - 1] = q;
        }
    }
}

void GetRailVertices(const b2Body* rail, DynArray<b2Vec2>* out) {
    out->Empty();
    if (rail == nullptr) return;
    // Box2D keeps the newest fixture first: the edges come last segment first.
    int edges = 0;
    for (const b2Fixture* f = rail->GetFixtureList(); f != nullptr; f = f->GetNext())
        if (f->GetType() == b2Shape::e_edge) ++edges;
    if (edges == 0) return;
    out->SetNum(edges + 1);
    int index = edges - 1;
    for (const b2Fixture* f = rail->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (f->GetType() != b2Shape::e_edge) continue;
        const b2EdgeShape* edge = static_cast<const b2EdgeShape*>(f->GetShape());
        (*out)[index] = edge->m_vertex1;
        if (index == edges - 1) (*out)[edges] = edge->m_vertex2;
        --index;
    }
}
