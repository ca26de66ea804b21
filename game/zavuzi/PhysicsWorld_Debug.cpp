// Debug drawing of beat, tile and player bodies.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Image.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Transform.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderSettings.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsWorld.h"

namespace {

constexpr uint32_t kMarkerOuter = PackColor(0, 0, 0, 255);
constexpr uint32_t kMarkerInner = PackColor(255, 255, 255, 255);

// Only the x and y translation elements are written; the rest of the matrix stays as Matrix4's
// constructor leaves it.
Matrix4 Translation(float x, float y) {
    Matrix4 m;
    m.m[12] = x;
    m.m[13] = y;
    return m;
}

// half is measured from the centre, so a half of 0.05 gives a square 0.1 wide.
void DrawSquare(float x, float y, float half, uint32_t color) {
    const float halfSize[2] = {half, half};
    DrawCenteredQuad(Translation(x, y), halfSize, DefaultFlatMaterial, color);
}

// The body's origin: a black square with a white one inside.
void DrawMarker(const b2Body* body) {
    const b2Vec2& p = body->GetPosition();
    // The black square goes first and the white one over it, which leaves a rim of 0.05 - 0.035 =
    // 0.015 on each side.
    DrawSquare(p.x, p.y, 0.05f, kMarkerOuter);
    DrawSquare(p.x, p.y, 0.035f, kMarkerInner);
}

// The fixture's box when it is a four-cornered polygon, else null.
const b2PolygonShape* BoxOf(const b2Fixture* fixture) {
    // The type test has to precede the cast, because GetShape returns the base shape whatever the
    // fixture holds.
    if (fixture->GetType() != b2Shape::e_polygon) return nullptr;
    const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    return polygon->m_count == 4 ? polygon : nullptr;
}

bool DrawingEnabled(const b2Body* body) { return body != nullptr && Tuning::DebugEnable; }

}  // namespace

// Draws each box around its own centre, offset from the body's position; the body's angle is not
// applied. The centre is the mean of the four corners and the half extents are the largest
// distances from it. Corners (1,0), (3,0), (3,1), (1,1) give centre (2, 0.5) and half extents 1
// and 0.5, with a fill of 0.9 and 0.45 inside the outline.
void PhysicsWorld::DebugDrawBody(const b2Body* body, uint32_t fill, uint32_t outline) {
    if (!DrawingEnabled(body)) return;
    const b2Vec2& origin = body->GetPosition();
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
        if (const b2PolygonShape* box = BoxOf(fixture)) {
            b2Vec2 centre(0.0f, 0.0f);
            for (int i = 0; i < 4; ++i) centre += box->m_vertices[i];
            centre *= 0.25f;
            float ex = 0.0f, ey = 0.0f;
            for (int i = 0; i < 4; ++i) {
                ex = std::max(ex, std::fabs(box->m_vertices[i].x - centre.x));
                ey = std::max(ey, std::fabs(box->m_vertices[i].y - centre.y));
            }
            Matrix4 at = Translation(origin.x + centre.x, origin.y + centre.y);
            const float outer[2] = {ex, ey};
            const float inner[2] = {0.9f * ex, 0.9f * ey};
            DrawCenteredQuad(at, outer, DefaultFlatMaterial, outline);
            DrawCenteredQuad(at, inner, DefaultFlatMaterial, fill);
        }
        // Inside the loop, so the marker follows the box just drawn and also appears for fixtures
        // that are not boxes. A body without fixtures gets no marker.
        DrawMarker(body);
    }
}

// Here the boxes are placed by the caller's transform and not by the body's position; with a null
// transform the matrix keeps its default value. DrawQuad takes a corner and a size, so the corners
// are reduced to a minimum and a maximum first.
void PhysicsWorld::DebugDrawPlayerBody(const b2Body* body, const Transform* transform, uint32_t fill,
                                       uint32_t outline) {
    if (!DrawingEnabled(body)) return;
    Matrix4 matrix;
    if (transform != nullptr) transform->ToMatrix(matrix);
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
        if (const b2PolygonShape* box = BoxOf(fixture)) {
            float x0 = box->m_vertices[0].x, y0 = box->m_vertices[0].y;
            float x1 = x0, y1 = y0;
            for (int i = 1; i < 4; ++i) {
                x0 = std::min(x0, box->m_vertices[i].x);
                y0 = std::min(y0, box->m_vertices[i].y);
                x1 = std::max(x1, box->m_vertices[i].x);
                y1 = std::max(y1, box->m_vertices[i].y);
            }
            float w = x1 - x0, h = y1 - y0;
            const float outer[4] = {x0, y0, w, h};
            // The inner rectangle is 0.95 of the outline, centred in it.
            const float inner[4] = {x0 + 0.025f * w, y0 + 0.025f * h, 0.95f * w, 0.95f * h};
            DrawQuad(matrix, outer, DefaultFlatMaterial, outline);
            DrawQuad(matrix, inner, DefaultFlatMaterial, fill);
        }
        // The marker still uses the body's own position, so a gap between body and transform shows
        // on screen.
        DrawMarker(body);
    }
}
