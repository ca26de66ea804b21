/*
 * Implements the circle and square loops: their shape, the way round them and the prompts and
 * ratings shown on the way. LoopTemplate fills one shared geometry from the tuning values and
 * loads the shared rating materials, so a template must be constructed before the path functions
 * or rating getters give useful results. On contact a loop only notes itself on the player. The
 * path functions then turn a progress from 0 to 1 into a position, normal or angle, choosing the
 * shape by the template's type. The prompt and rating functions build on those positions.
 */
#include "game/beats/LoopBeats.h"

#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Quad.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatMotion.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/ButtonIcons.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerPopups.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/TextureMaterials.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

constexpr int32_t kCircleLoop = 39;
constexpr int32_t kSquareLoop = 40;
// Written to the player's loopTypeNow on contact. These are separate from the beat types 39 and
// 40.
constexpr uint8_t kLoopTypeCircle = 1;
constexpr uint8_t kLoopTypeSquare = 2;

constexpr float kPi = 3.1415927f;
constexpr float kSqrt2 = 1.4142135f;
// Twice as fast as the average at the entry and the exit, slower over the top.
constexpr float kEaseControls[7] = {0.0f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 1.0f};

constexpr uint32_t kCircleOutlineColor = 0xFF80C4FF;
constexpr uint32_t kSquareOutlineColor = 0xFFFFC480;
constexpr float kSquareOutlineThickness = 0.125f;

constexpr int kIconEnterLoop = 4;
constexpr int kPopupFlag = 1;
// One frame: the runner adds the circle's rating again every frame.
constexpr float kCircleRatingLifetime = 0.017f;
// Ratings sit at 1.2 times the radius from the centre, just outside the path.
constexpr float kCircleRatingReach = 1.2f;

// The order must match kRatingTextures, because the same index picks the texture, the material
// slot and the result of GetLoopRatingTexture.
enum LoopRating : int { kRatingGood, kRatingGreat, kRatingAwesome, kRatingPerfect, kRatingCount };
constexpr const char* kRatingTextures[kRatingCount] = {"Textures/loopGood.qztex", "Textures/loopGreat.qztex",
                                                       "Textures/loopAwesome.qztex", "Textures/loopPerfect.qztex"};

// One geometry serves every loop, relative to the loop's own position. Circle and square values
// are both filled whichever template is constructed.
LoopGeometry g_loopGeometry = {};
Material* g_ratingMaterials[kRatingCount] = {};
// Null selects the renderer's canvas below.
LoopPathCanvas* g_canvas = nullptr;

class RendererCanvas : public LoopPathCanvas {
public:
    // The leading :: matters: without it the call would find this member again and recurse without
    // end.
    void DrawCircle(const Vector4& center, float radius, uint32_t color) override {
        ::DrawCircle(center, radius, color);
    }
    void DrawThickLine(const float from[2], const float to[2], float thickness, uint32_t color) override {
        ::DrawThickLine(from, to, thickness, color);
    }
};
RendererCanvas g_rendererCanvas;

// A null template yields 0, which sends the switches below to their default case.
int32_t TypeOf(const BeatTemplate* loop) { return loop != nullptr ? loop->GetType() : 0; }

float Lerp(float a, float b, float f) { return a + f * (b - a); }

// The circle's angle from the bottom at progress t.
float CircleAngle(float t) { return 2.0f * kPi * EaseLoopProgress(t); }

// The square side that the eased progress lies on: its two corners.
void SquareSideOfEased(float t, Vector4& from, Vector4& to) {
    const Vector4* p = g_loopGeometry.squareCorners;
    float e = EaseLoopProgress(t);
    // The side follows the eased progress, while GetLoopPathOffset uses the raw one. At t = 0.2
    // the eased value is about 0.255, so the direction is already that of side 1 while the
    // position is still on side 0.
    int side = e > 0.75f ? 3 : e > 0.5f ? 2 : e > 0.25f ? 1 : 0;
    from = p[side];
    to = p[(side + 1) % 4];
}

float SecondsPerBeat() {
    const BeatClock* clock = GetGameBeatClock();
    // Without a clock the tuning tempo stands in: 120 beats per minute give 0.5 seconds.
    return clock != nullptr ? clock->GetSecondsPerBeat() : 60.0f / Tuning::TimingLevelBpm;
}

// The lifetime is given in beats so that prompts keep to the music: 4 beats of 0.5 seconds last 2
// seconds.
void ShowPrompt(int player, int icon, const Vector4& position, float beats, float scale) {
    AddPlayerPopupText(player, beats * SecondsPerBeat(), nullptr, GetButtonIcon(icon), position, 0.0f, scale,
                       kPopupFlag);
}

void ShowCircleRating(const BeatTemplate* loop, BeatInstance* instance, int player, const char* text, Material* rating,
                      float t, float scale) {
    Vector4 c = GetLoopCenter(instance);
    Vector4 at = instance->GetPosition();
    // Despite its name the function returns a position with x and y already added, so the centre
    // has to be subtracted again below.
    Vector4 p = GetLoopPathOffset(loop, at.x, at.y, t);
    // Pushes the path point away from the centre: with the centre at (0, 2) and the point at (2,
    // 2) the rating appears at (2.4, 2).
    Vector4 q(c.x + kCircleRatingReach * (p.x - c.x), c.y + kCircleRatingReach * (p.y - c.y), 0.0f, 0.0f);
    AddPlayerPopupText(player, kCircleRatingLifetime, text, rating, q, 0.0f, scale, kPopupFlag);
    instance->PlayEffect(instance->GetTemplate()->GetEffectIndex(kBeatEffectThird));
    instance->SetEffectOffset(q, true);
}

}  // namespace

// Drops the sizes taken from tuning. They come back only when another LoopTemplate is constructed.
void InitLoopGeometry() { g_loopGeometry = LoopGeometry{}; }

const LoopGeometry& GetLoopGeometry() { return g_loopGeometry; }

// Two cubic Bezier halves that meet at 0.5, each evaluated by repeated interpolation. At t = 0.25,
// u is 0.5 and the result is 0.30625. The ends map to exactly 0 and 1, and t is not clamped, so
// callers must keep it in that range.
float EaseLoopProgress(float t) {
    const float* c = kEaseControls;
    float u = 2.0f * t;
    if (t >= 0.5f) {
        c = kEaseControls + 3;
        u = 2.0f * (t - 0.5f);
    }
    float a = Lerp(c[0], c[1], u);
    float b = Lerp(c[1], c[2], u);
    float d = Lerp(c[2], c[3], u);
    return Lerp(Lerp(a, b, u), Lerp(b, d, u), u);
}

LoopTemplate::LoopTemplate(const BeatTemplateArgs& args, int32_t type) : SharedBeatTypeTemplate(args, type) {
    float r = Tuning::LoopCircleRadius;
    // The square stands on one corner, so half its diagonal is the side divided by the square root
    // of 2. A side of about 2.83 gives k = 2 and the corners (0, 0), (2, 2), (0, 4) and (-2, 2),
    // counterclockwise from the entry.
    float k = Tuning::LoopSquareSideLen / kSqrt2;
    g_loopGeometry.centerOffset = Vector4(0.0f, r, 0.0f, 0.0f);
    g_loopGeometry.circleRadius = r;
    g_loopGeometry.squareCorners[0] = Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    g_loopGeometry.squareCorners[1] = Vector4(k, k, 0.0f, 0.0f);
    g_loopGeometry.squareCorners[2] = Vector4(0.0f, 2.0f * k, 0.0f, 0.0f);
    g_loopGeometry.squareCorners[3] = Vector4(-k, k, 0.0f, 0.0f);
    // Only empty slots are loaded, since the materials are shared and an earlier template may have
    // filled them.
    for (int i = 0; i < kRatingCount; ++i)
        if (g_ratingMaterials[i] == nullptr) g_ratingMaterials[i] = LoadTextureMaterial(kRatingTextures[i]);
}

LoopTemplate::~LoopTemplate() {
    for (Material*& material : g_ratingMaterials) {
        ReleaseTextureRef(material);
        // Clearing the slot keeps another template's destructor from releasing the same material
        // again, and lets a later constructor reload it.
        material = nullptr;
    }
}

void LoopTemplate::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

// Only hands the loop to the player and plays nothing itself. A loop that is done is ignored, so
// it cannot be entered again.
void LoopTemplate::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    int32_t type = GetType();
    if (type != kCircleLoop && type != kSquareLoop) return;
    if (instance->IsDone()) return;
    PhysicsPlayer* player = GetPlayer(playerIndex);
    if (player == nullptr) return;
    player->loopTypeNow = type == kCircleLoop ? kLoopTypeCircle : kLoopTypeSquare;
    player->loopInstance = instance;
}

// A hit has no effect: OnContact alone offers the loop to the player.
void LoopTemplate::OnHit(BeatInstance* instance, int playerIndex) {
    (void)instance;
    (void)playerIndex;
}

// Plays the success parts and effect but does not mark the loop done.
void LoopTemplate::OnSuccess(BeatInstance* instance, int playerIndex) {
    (void)playerIndex;
    instance->SetPartGroup(3, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
    StepBeatMotion(instance, 0.0f);
}

void LoopTemplate::OnIdle(BeatInstance* instance, int playerIndex) {
    // With automatic entry there is no button to press, so only the prompt is left out. The idle
    // parts and effect play either way.
    if (!Tuning::LoopAutoEntry) {
        Vector4 at = instance->GetPosition();
        ShowPrompt(playerIndex, kIconEnterLoop, Vector4(at.x + 0.4f, at.y + 0.5f, 0.0f, 0.0f), 4.0f, 1.0f);
    }
    instance->SetPartGroup(1, true);
    instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
}

Material* GetLoopGoodTexture() { return g_ratingMaterials[kRatingGood]; }
Material* GetLoopGreatTexture() { return g_ratingMaterials[kRatingGreat]; }
Material* GetLoopAwesomeTexture() { return g_ratingMaterials[kRatingAwesome]; }
Material* GetLoopPerfectTexture() { return g_ratingMaterials[kRatingPerfect]; }

// A rating outside 0 to 3 gives null instead of reading past the table.
Material* GetLoopRatingTexture(int rating) {
    return rating >= 0 && rating < kRatingCount ? g_ratingMaterials[rating] : nullptr;
}

Vector4 GetLoopPathOffset(const BeatTemplate* loop, float x, float y, float t) {
    const LoopGeometry& g = g_loopGeometry;
    switch (TypeOf(loop)) {
        case kCircleLoop: {
            float a = CircleAngle(t);
            float r = g.circleRadius;
            // The angle starts at the bottom and runs counterclockwise, hence sine for x and minus
            // cosine for y. With radius 2 and the loop at (10, 0), t = 0.5 gives the top, (10, 4).
            return Vector4(x + g.centerOffset.x + r * std::sin(a), y + g.centerOffset.y - r * std::cos(a), 0.0f, 0.0f);
        }
        case kSquareLoop: {
            // The position follows the raw progress: each side a quarter.
            int side = t > 0.75f ? 3 : t > 0.5f ? 2 : t > 0.25f ? 1 : 0;
            // The progress within the side, from 0 to 1: t = 0.3 lies on side 1 with f = 0.2.
            float f = 4.0f * (t - 0.25f * static_cast<float>(side));
            const Vector4& a = g.squareCorners[side];
            const Vector4& b = g.squareCorners[(side + 1) % 4];
            return Vector4(x + Lerp(a.x, b.x, f), y + Lerp(a.y, b.y, f), 0.0f, 0.0f);
        }
        default:
            // Any other type has no path, so the position stays at the given point.
            return Vector4(x, y, 0.0f, 0.0f);
    }
}

// A unit vector towards the inside of the loop: straight up at the circle's entry and straight
// down at its top.
Vector4 GetLoopPathNormal(const BeatTemplate* loop, float t) {
    switch (TypeOf(loop)) {
        case kCircleLoop: {
            float a = CircleAngle(t);
            return Vector4(-std::sin(a), std::cos(a), 0.0f, 0.0f);
        }
        case kSquareLoop: {
            Vector4 a;
            Vector4 b;
            SquareSideOfEased(t, a, b);
            float dx = b.x - a.x;
            float dy = b.y - a.y;
            float length = std::sqrt(dx * dx + dy * dy);
            // The travel direction turned a quarter to the left, which is inwards because the
            // corners run counterclockwise.
            return Vector4(-dy / length, dx / length, 0.0f, 0.0f);
        }
        default:
            return Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    }
}

// The travel direction in radians. The circle's angle grows from 0 to a full turn, whereas the
// square's is signed and goes through 45, 135, -135 and -45 degrees, so code that blends angles
// must allow for the jump.
float GetLoopPathAngle(const BeatTemplate* loop, float t) {
    switch (TypeOf(loop)) {
        case kCircleLoop:
            return CircleAngle(t);
        case kSquareLoop: {
            Vector4 a;
            Vector4 b;
            SquareSideOfEased(t, a, b);
            float dx = b.x - a.x;
            float dy = b.y - a.y;
            float length = std::sqrt(dx * dx + dy * dy);
            float angle = std::acos(dx / length);
            // The arc cosine alone cannot tell up from down, so the sign of dy decides: the two
            // descending sides get negative angles.
            return std::asin(dy / length) > 0.0f ? angle : -angle;
        }
        default:
            return 0.0f;
    }
}

// This is the circle's centre, one radius above the loop's position. The square's centre depends
// on its side length, so ShowSquareLoopRating works it out from the corners.
Vector4 GetLoopCenter(const BeatInstance* instance) {
    Vector4 at = instance->GetPosition();
    return Vector4(at.x + g_loopGeometry.centerOffset.x, at.y + g_loopGeometry.centerOffset.y, 0.0f, 0.0f);
}

float GetLoopRadius() { return g_loopGeometry.circleRadius; }

void DrawLoopPath(const BeatTemplate* loop, float x, float y) {
    LoopPathCanvas& canvas = g_canvas != nullptr ? *g_canvas : g_rendererCanvas;
    const LoopGeometry& g = g_loopGeometry;
    switch (TypeOf(loop)) {
        case kCircleLoop:
            canvas.DrawCircle(Vector4(x + g.centerOffset.x, y + g.centerOffset.y, 0.0f, 0.0f), g.circleRadius,
                              kCircleOutlineColor);
            break;
        case kSquareLoop:
            for (int side = 0; side < 4; ++side) {
                const Vector4& a = g.squareCorners[side];
                const Vector4& b = g.squareCorners[(side + 1) % 4];
                const float from[2] = {x + a.x, y + a.y};
                const float to[2] = {x + b.x, y + b.y};
                canvas.DrawThickLine(from, to, kSquareOutlineThickness, kSquareOutlineColor);
            }
            break;
        default:
            break;
    }
}

// Only the pointer is kept, so the canvas must outlive its use here. Null goes back to the
// renderer's canvas.
void SetLoopPathCanvas(LoopPathCanvas* canvas) { g_canvas = canvas; }

void ShowLoopButtonPrompt(BeatInstance* instance, int player) {
    Vector4 at = instance->GetPosition();
    ShowPrompt(player, kIconFaceBottom, Vector4(at.x, at.y + 1.0f, 0.0f, 0.0f), 4.0f, 0.6f);
}

// Progress 0.25 is exactly the right corner, and the icon sits 1.5 outside it. This prompt lasts
// one beat, the top one two and the left one three, so prompts shown together vanish in the order
// of the path.
void ShowSquareLoopPromptRight(const BeatTemplate* loop, BeatInstance* instance, int player) {
    Vector4 at = instance->GetPosition();
    Vector4 p = GetLoopPathOffset(loop, at.x, at.y, 0.25f);
    ShowPrompt(player, kIconFaceRight, Vector4(p.x + 1.5f, p.y, 0.0f, 0.0f), 1.0f, 0.6f);
}

void ShowSquareLoopPromptUp(const BeatTemplate* loop, BeatInstance* instance, int player) {
    Vector4 at = instance->GetPosition();
    Vector4 p = GetLoopPathOffset(loop, at.x, at.y, 0.5f);
    ShowPrompt(player, kIconFaceTop, Vector4(p.x, p.y + 1.5f, 0.0f, 0.0f), 2.0f, 0.6f);
}

void ShowSquareLoopPromptLeft(const BeatTemplate* loop, BeatInstance* instance, int player) {
    Vector4 at = instance->GetPosition();
    Vector4 p = GetLoopPathOffset(loop, at.x, at.y, 0.75f);
    ShowPrompt(player, kIconFaceLeft, Vector4(p.x - 1.5f, p.y, 0.0f, 0.0f), 3.0f, 0.6f);
}

void ShowCircleLoopRatingLarge(const BeatTemplate* loop, BeatInstance* instance, int player, const char* text,
                               Material* rating, float t) {
    // The large and small ratings differ only in this scale.
    ShowCircleRating(loop, instance, player, text, rating, t, 1.2f);
}

void ShowCircleLoopRatingSmall(const BeatTemplate* loop, BeatInstance* instance, int player, const char* text,
                               Material* rating, float t) {
    ShowCircleRating(loop, instance, player, text, rating, t, 0.5f);
}

void ShowSquareLoopRating(const BeatTemplate* loop, BeatInstance* instance, int player, const char* text,
                          Material* rating, float t) {
    (void)loop;
    (void)t;
    const Vector4* p = g_loopGeometry.squareCorners;
    Vector4 at = instance->GetPosition();
    // Corners 1 and 3 face each other, so their midpoint is the square's centre: (2, 2) and (-2,
    // 2) give (0, 2). The rating stays there for a whole beat, wherever the runner is.
    Vector4 c(at.x + (p[1].x + p[3].x) / 2.0f, at.y + (p[1].y + p[3].y) / 2.0f, 0.0f, 0.0f);
    AddPlayerPopupText(player, SecondsPerBeat(), text, rating, c, 0.0f, 2.5f, kPopupFlag);
    instance->PlayEffect(instance->GetTemplate()->GetEffectIndex(kBeatEffectThird));
    instance->SetEffectOffset(c, true);
}
