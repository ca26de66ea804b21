#pragma once
// Simple shapes tessellated on the CPU into position+colour batches of the
// current render scene: discs, circles, sectors, rings, rectangles, ribbons
// along splines, arrows, axes, boxes, cones, spheres and cylinders.
//
// The Draw operations open their own batch (on DefaultFlatMaterial unless
// they take a material) and queue it; they need a current scene. The Append
// operations write into a batch the caller opened with room for what they
// write and will end. Colours are packed RGBA, red in the lowest byte.
// Angles are radians; a shape from a start to an end angle runs towards
// increasing angles (NormalizeSweep). Operations on a matrix M place the
// shape at its translation T in the frame of its columns X, Y, Z (scale
// included). "Facing the camera" uses the current scene's camera right and
// up axes; the view direction is the camera's z axis times the projection's
// z sign. Main thread only, between RenderScene::Begin and End.

#include <cstdint>

class Material;
class OrientedSpline;
class PrimitiveBatch;
class Spline;
struct Matrix4;
struct Vector4;

// Segments of a full circle of radius r: trunc(4πr), at least 8, at most 50.
int CircleSegmentCount(float r);
// Segments of an arc of sweep s and radius r: trunc(2sr), at least 8, at most 20.
int ArcSegmentCount(float sweep, float r);
// The angle from start to end towards increasing angles, in [0, 2π]: equal
// angles give 0, angles whole turns apart a full turn.
float NormalizeSweep(float start, float end);

// Cone surface from the base centre to the apex: the apex, then the ring
// (segments + 1 vertices, 3 × segments indices). Nothing when the two
// points coincide. Automatic count: CircleSegmentCount(r).
void AppendCone(PrimitiveBatch* batch, const Vector4& base, const Vector4& apex, float r, uint32_t color);
// segments below 2 take the automatic count.
void AppendConeSegments(PrimitiveBatch* batch, const Vector4& base, const Vector4& apex, float r, uint32_t color,
                        int segments);
// Pie slice in the plane of u and v: centre, then n + 1 arc points (3n
// indices); segments of 0 or 1 take ArcSegmentCount.
void AppendSector(PrimitiveBatch* batch, const Vector4& center, const Vector4& u, const Vector4& v, float start,
                  float end, float r, uint32_t color, int segments);
// Flat annulus: an inner and an outer point per station (2n vertices, 6n
// indices); segments below 2 take CircleSegmentCount(outer).
void AppendRing(PrimitiveBatch* batch, const Vector4& center, const Vector4& u, const Vector4& v, float inner,
                float outer, uint32_t color, int segments);

// Ten-segment disc and circle facing the camera.
void DrawDisc(const Vector4& center, float r, uint32_t color);
void DrawCircle(const Vector4& center, float r, uint32_t color);
// Ten-segment filled arc in M's XY plane.
void DrawSector(const Matrix4& m, float start, float end, float r, uint32_t color);
void DrawRect(const Matrix4& m, float x, float y, float w, float h, uint32_t color);
void DrawRectOutline(const Matrix4& m, float x, float y, float w, float h, uint32_t color);
// A ribbon of half width half along a spline of more than one point,
// facing the camera, with a station about every step of length and one on
// every spline point. Nothing for a step that is not positive.
void DrawCurveRibbon(const Spline& spline, float step, float half, uint32_t color);
// The same with the half width and the side direction from the spline's frames.
void DrawOrientedCurveRibbon(const OrientedSpline& spline, float step, uint32_t color);
void DrawFlatArrow(const Vector4& from, const Vector4& to, float width, uint32_t color);
// M's axes as lines: x red, y green, z blue.
void DrawAxes(const Matrix4& m, float length);
// Box of half extents h (x, y, z used) around T.
void DrawBox(const Matrix4& m, const Vector4& h, uint32_t color);
// The same as a lit geometry (position, normal, uv) queued with material.
void DrawSolidBox(const Matrix4& m, const Vector4& h, Material* material);
// material null: DefaultFlatMaterial.
void DrawCone(const Vector4& base, const Vector4& apex, float r, uint32_t color, Material* material);
// Cone with its apex at T opening along axis 0 (X), 1 (Y) or else Z.
void DrawAxisCone(const Matrix4& m, int axis, float length, float r, uint32_t color);
// A line with a cone head one fifth of its length.
void DrawArrow(const Vector4& from, const Vector4& to, uint32_t color, Material* material);
void DrawSphere(const Vector4& center, float r, uint32_t color);
// Eight longitudes from start to end around M's Z axis, five rings between the poles.
void DrawSphereSegment(const Matrix4& m, float start, float end, float r, uint32_t color);
// Open wall of ten stations: radii e.x and e.y, height e.z centred on T.
void DrawCylinderSegment(const Matrix4& m, float start, float end, const Vector4& e, uint32_t color);
void DrawCylinder(const Matrix4& m, const Vector4& e, uint32_t color);
