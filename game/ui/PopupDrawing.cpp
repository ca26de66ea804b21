/*
 * Turns the players' popups into text and quads on the 1280 x 720 screen. DrawPopupList takes each
 * popup's age and ramp colour, then picks one of four paths: text or image, placed in screen
 * pixels or at a world point. World images are projected with a near-distance test and drawn as
 * turned quads at the resulting pixels, while world texts take a separate route through a
 * Transform without that test. The helpers keep nothing between calls; DrawRotatedQuad alone reads
 * shared state, the current render scene.
 */
#include "game/ui/PopupDrawing.h"

#include <cmath>

#include "engine/core/CountdownTimer.h"
#include "engine/math/Projection.h"
#include "engine/math/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"
#include "game/zavuzi/PlayerPopups.h"

namespace {
constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;
constexpr float kPopupFontPixels = 16.0f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kRampKeys = 6;
// Rows are red, green, blue. A blend reads a row and the one after it, so the highest starting key
// is 4, and the first colour is repeated at the end to close the run.
constexpr int kRamp[kRampKeys][3] = {
    {251, 218, 3}, {255, 166, 40}, {43, 166, 170}, {220, 108, 167}, {44, 43, 121}, {251, 218, 3},
};
// Offsets that sit a short text over its world point.
constexpr float kWorldTextOffsetX = -0.375f;
constexpr float kWorldTextOffsetY = 0.75f;

// The camera-space point (the camera looks along its +z).
Vector4 ToCameraSpace(const Matrix4& cameraWorld, const Vector4& point) {
    // The matrix places the camera in the world, so its inverse carries world points into the
    // camera's space.
    Matrix4 view;
    Matrix4::InvertAffine(view, cameraWorld);
    Vector4 out;
    view.ProjectPoint(out, point);
    return out;
}
}  // namespace

float PopupAge(const CountdownTimer& timer) {
    const float duration = timer.GetDuration();
    // 0 / 0 would be a NaN age, and x / 0 an infinite one.
    if (!(duration > 0.0f)) return 1.0f;
    // With a duration of 2 and 0.5 remaining the age is 1 - 0.25 = 0.75.
    const float age = 1.0f - timer.GetRemaining() / duration;
    // Written as a negated test so that a NaN ends up at 0 too, along with a remaining time longer
    // than the duration.
    if (!(age >= 0.0f)) return 0.0f;
    return age > 1.0f ? 1.0f : age;
}

uint32_t PopupRampColor(float age) {
    if (!(age >= 0.0f)) age = 0.0f;
    if (age > 1.0f) age = 1.0f;
    int key = 4;
    // An age on a boundary belongs to the lower segment, where the blend is complete: 0.2 gives
    // key 0 with u = 1, the same colour as key 1 at its start.
    if (age <= 0.2f) {
        key = 0;
    } else if (age <= 0.4f) {
        key = 1;
    } else if (age <= 0.6f) {
        key = 2;
    } else if (age <= 0.8f) {
        key = 3;
    }
    // age * 5 lands exactly on the keys' whole numbers, where (age - key's
    // age) / 0.2 falls a hair short and truncates a channel down by one.
    float u = age * 5.0f - static_cast<float>(key);
    // Keeps each channel between its two keys; a value outside 0 to 255 would spill into the
    // neighbouring bytes when packed.
    if (u < 0.0f) u = 0.0f;
    if (u > 1.0f) u = 1.0f;
    uint32_t packed = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        const float from = static_cast<float>(kRamp[key][c]);
        const float to = static_cast<float>(kRamp[key + 1][c]);
        // At age 0.5 the key is 2 and u is 0.5: red 131.5, green 137 and blue 168.5 truncate to
        // 131, 137 and 168, packed as 0xFFA88983.
        const int channel = static_cast<int>(from + (to - from) * u);
        packed |= static_cast<uint32_t>(channel) << (8 * c);
    }
    return packed;
}

bool ProjectPopupPoint(const Matrix4& cameraWorld, const Projection& projection, const Vector4& point,
                       ScreenPoint* out) {
    const Vector4 local = ToCameraSpace(cameraWorld, point);
    // The negated test also rejects a NaN depth. It comes before the projection, which would
    // otherwise place points behind the camera on the screen as well.
    if (!(local.z >= projection.zNear)) return false;
    Vector4 projected;
    projection.matrix.ProjectPoint(projected, local);
    // Projected x and y run from -1 to 1, and y is flipped because the screen counts downwards:
    // (0.5, 0.5) lands at x 960, y 180.
    out->x = (projected.x * 0.5f + 0.5f) * kScreenWidth;
    out->y = (0.5f - projected.y * 0.5f) * kScreenHeight;
    out->depth = projected.z;
    return true;
}

bool PlaceWorldImage(const Matrix4& cameraWorld, const Projection& projection, const Vector4& point, float size,
                     WorldImagePlacement* out) {
    ScreenPoint centre;
    if (!ProjectPopupPoint(cameraWorld, projection, point, &centre)) return false;
    // The camera's right axis in the world.
    const Vector4 right = cameraWorld.GetColumn(0);
    // Stepping along the camera's own right axis keeps the measured size the same however the
    // camera is turned.
    const Vector4 side(point.x + size * right.x, point.y + size * right.y, point.z + size * right.z, 0.0f);
    ScreenPoint edge;
    if (!ProjectPopupPoint(cameraWorld, projection, side, &edge)) return false;
    const float dx = centre.x - edge.x;
    const float dy = centre.y - edge.y;
    const float dz = centre.depth - edge.depth;
    out->x = centre.x;
    out->y = centre.y;
    out->depth = centre.depth;
    // A sideways step leaves the depth nearly unchanged, so this is in effect the pixel distance:
    // a centre at x 640 and an edge at x 670 give 30.
    out->halfSize = std::sqrt(dx * dx + dy * dy + dz * dz);
    return true;
}

void WorldTextPosition(const Transform& camera, const Matrix4& projection, const Vector4& point, float out[2]) {
    Vector4 local;
    // The nudge is in world units along the world's axes, so its size on the screen shrinks with
    // distance.
    camera.InverseTransformPoint(local,
                                 Vector4(point.x + kWorldTextOffsetX, point.y + kWorldTextOffsetY, point.z, 0.0f));
    Vector4 projected;
    projection.ProjectPoint(projected, local);
    out[0] = (projected.x + 1.0f) * 0.5f * kScreenWidth;
    out[1] = (1.0f - projected.y) * 0.5f * kScreenHeight;
}

void DrawWorldText(TextRenderer& renderer, const Transform& camera, const Matrix4& projection, const char* text,
                   float size, const Vector4& point, uint32_t color) {
    float at[2];
    WorldTextPosition(camera, projection, point, at);
    // Colour and size are state of the renderer, which DrawPopupList shares between popups, so
    // both are set before each text.
    renderer.SetColor(color);
    renderer.SetSize(size);
    renderer.DrawText(Vector4(at[0], at[1], 0.0f, 0.0f), text);
}

void RotatedQuadMatrix(Matrix4& out, const Matrix4& cameraWorld, float angle, const Vector4& position) {
    Matrix4 turn;
    Matrix4::SetRotationZ(turn, -angle);
    Matrix4 orientation = cameraWorld;
    orientation.SetColumn(3, Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    // The turn applies first, in the quad's own plane, and the camera's orientation after it;
    // swapped, the quad would spin about a world axis.
    Matrix4::Multiply(out, orientation, turn);
    out.SetColumn(3, Vector4(position.x, position.y, position.z, 1.0f));
}

void DrawRotatedQuad(Material* material, float angle, float halfSize, const Vector4& position, uint32_t color) {
    const RenderScene* scene = CurrentRenderScene;
    Matrix4 matrix;
    // This is the camera of the scene being drawn, not the view a popup was projected through:
    // DrawPopupList passes positions already in screen pixels.
    RotatedQuadMatrix(matrix, scene != nullptr ? scene->cameraMatrix : Matrix4::Identity, angle, position);
    const float half[2] = {halfSize, halfSize};
    DrawCenteredQuad(matrix, half, material != nullptr ? material : DefaultFlatMaterial, color);
}

bool ScreenImageRect(const PlayerPopup& popup, float out[4]) {
    if (popup.icon == nullptr) return false;
    const TextureHandle* handle = popup.icon->textures[0].texture;
    if (handle == nullptr || handle->texture == nullptr) return false;
    out[0] = popup.position.x;
    out[1] = popup.position.y;
    // A texture 64 wide at scale 1.5 gives a width of 96.
    out[2] = static_cast<float>(handle->texture->width) * popup.scale;
    out[3] = static_cast<float>(handle->texture->height) * popup.scale;
    return true;
}

void DrawPopupList(const DynArray<PlayerPopup>& popups, const Matrix4& cameraWorld, const Projection& projection) {
    // World texts need the camera as a Transform and world images need the matrix, so both forms
    // are at hand.
    Transform camera;
    camera.SetFromMatrix(cameraWorld);
    TextRenderer renderer(FontResource::GetDefault(), kPopupFontPixels);
    for (int i = 0; i < popups.Num(); ++i) {
        const PlayerPopup& popup = popups[i];
        const uint32_t color = PopupRampColor(PopupAge(popup.timer));
        // Text wins over an icon; a popup with neither draws nothing. The scale's meaning depends
        // on the path: text size, texture multiplier, or half size in world units.
        const bool image = popup.text == nullptr || popup.text[0] == '\0';
        if (image) {
            if (popup.icon == nullptr) continue;
            // Flag 0 means the position is already in screen pixels; any other value makes it a
            // world point.
            if (popup.flag == 0) {
                float rect[4];
                if (ScreenImageRect(popup, rect)) DrawQuad(Matrix4::Identity, rect, popup.icon, kWhite);
                continue;
            }
            WorldImagePlacement place;
            if (!PlaceWorldImage(cameraWorld, projection, popup.position, popup.scale, &place)) continue;
            DrawRotatedQuad(popup.icon, popup.angle, place.halfSize, Vector4(place.x, place.y, place.depth, 0.0f),
                            kWhite);
            continue;
        }
        if (popup.flag == 0) {
            renderer.SetColor(color);
            renderer.SetSize(popup.scale);
            renderer.DrawText(Vector4(popup.position.x, popup.position.y, 0.0f, 0.0f), popup.text);
        } else {
            DrawWorldText(renderer, camera, projection.matrix, popup.text, popup.scale, popup.position, color);
        }
    }
    // One renderer serves the whole list, so text it still holds goes out here, while the caller's
    // scene is open.
    renderer.Flush();
}
