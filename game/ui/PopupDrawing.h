#pragma once
// How the in-game screen draws the players' floating popups (points,
// ratings and icons) over a player's view, in the 1280 x 720 logical
// screen: the colour ramp a text popup runs through over its life, where a
// world-space popup lands on the screen, and the two drawing helpers the
// popup pass uses. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"

class CountdownTimer;
class Material;
class Projection;
class TextRenderer;
struct PlayerPopup;
struct Transform;

// The age of a popup, 0 when spawned to 1 when its time is out; a popup
// without a positive lifetime is at its end.
float PopupAge(const CountdownTimer& timer);
// Yellow, orange, teal, pink, indigo and yellow again at ages 0, 0.2, ...,
// 1.0, blended linearly between the keys, channels truncated, opaque;
// packed with red in the lowest byte. Ages outside 0..1 are clamped.
uint32_t PopupRampColor(float age);

// Where a world point lands: the camera-space point's projection, placed on
// the logical screen. False, out untouched, when the point lies nearer than
// the projection's near distance (or behind the camera).
struct ScreenPoint {
    float x;
    float y;
    float depth;  // the projected z
};
bool ProjectPopupPoint(const Matrix4& cameraWorld, const Projection& projection, const Vector4& point,
                       ScreenPoint* out);

// A world-space image popup on the screen: its centre and the half size
// that `size` world units along the camera's right axis take there. False
// when either point is nearer than the near distance.
struct WorldImagePlacement {
    float x;
    float y;
    float depth;
    float halfSize;
};
bool PlaceWorldImage(const Matrix4& cameraWorld, const Projection& projection, const Vector4& point, float size,
                     WorldImagePlacement* out);

// Where DrawWorldText puts the text of a world point (nudged left and up so
// that a short text sits over it): out x, y in logical screen pixels. No
// near-distance test.
void WorldTextPosition(const Transform& camera, const Matrix4& projection, const Vector4& point, float out[2]);
// Inside a render scene: the text drawn at WorldTextPosition in the colour
// and size.
void DrawWorldText(TextRenderer& renderer, const Transform& camera, const Matrix4& projection, const char* text,
                   float size, const Vector4& point, uint32_t color);

// The matrix of DrawRotatedQuad: turned by -angle about the view axis, in
// the orientation of cameraWorld's rotation, then moved to position.
void RotatedQuadMatrix(Matrix4& out, const Matrix4& cameraWorld, float angle, const Vector4& position);
// A square of half size centred on position, turned by -angle about the
// view axis of the current render scene's camera (the identity without
// one); a null material draws with DefaultFlatMaterial.
void DrawRotatedQuad(Material* material, float angle, float halfSize, const Vector4& position, uint32_t color);

// The screen-space rectangle of an image popup: at its position, the image's
// texture size times its scale. False for an image without a texture.
bool ScreenImageRect(const PlayerPopup& popup, float out[4]);

// The whole list, in order, inside the player's 2D popup scene: text in the
// default font, images white, world-space popups through the camera.
void DrawPopupList(const DynArray<PlayerPopup>& popups, const Matrix4& cameraWorld, const Projection& projection);
