#pragma once
// Circle and square loops (39 to 42). Touching a circle (39) or a square
// standing on a corner (40) hands the loop to the runner, whose loop states
// then carry it around the loop's path with the free functions below. Types
// 41 and 42 are built by the same class and show their parts and idle prompt,
// but the path, contact and drawing operations know only 39 and 40: such a
// loop never takes the runner. Main thread only.
//
// Progress t runs from 0 at the entry to 1 at the exit. Positions are in
// level units, angles in radians.

#include <cstdint>

#include "engine/math/Vector4.h"
#include "game/beats/BeatTypeTemplate.h"

class Material;

// The ids the loop class is made for; BeatInstance::Render draws their outline.
constexpr int32_t kFirstLoopBeatType = 39;
constexpr int32_t kLastLoopBeatType = 42;

// The path of every loop, relative to a loop's position: the last loop
// template made writes it from the tuning ("Loop - Circle Radius", "Loop -
// Square Side Len").
struct LoopGeometry {
    Vector4 centerOffset;  // (0, R): the circle stands on its placement
    float circleRadius;
    // The square's bottom, right, top and left corners; the bottom one at the placement.
    Vector4 squareCorners[4];
};

// Zeroes the shared record (program start).
void InitLoopGeometry();
const LoopGeometry& GetLoopGeometry();

class LoopTemplate : public SharedBeatTypeTemplate<> {
public:
    // type 39..42. Writes the shared geometry and loads each rating material
    // that is not loaded.
    LoopTemplate(const BeatTemplateArgs& args, int32_t type);
    // Releases the rating materials, so that they are null until the next
    // loop template is made, even while other loop templates live.
    ~LoopTemplate() override;

    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Unless guarded or the loop is done: the player's loop type and
    // instance become this loop (types 39 and 40 only).
    void OnContact(BeatInstance* instance, int playerIndex) override;
    // A loop never fails.
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // The runner enters the loop: part group 3 once and effect slot 2; the
    // loop stays in play and is not done.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    // The prompt to enter (unless "Loop - Auto Entry"), then part group 1
    // looping and effect slot 0.
    void OnIdle(BeatInstance* instance, int playerIndex) override;
};

// The rating materials (Good, Great, Awesome, Perfect: ratings 0 to 3); null
// when not loaded.
Material* GetLoopGoodTexture();
Material* GetLoopGreatTexture();
Material* GetLoopAwesomeTexture();
Material* GetLoopPerfectTexture();
// By rating 0..3; null out of range.
Material* GetLoopRatingTexture(int rating);

// The path point (x, y, 0, 0) at progress t of a loop placed at (x, y):
// circles anticlockwise from the bottom through the top at t = 0.5 with an
// eased pace; squares at an even pace along the sides. (x, y) for 41 and 42.
Vector4 GetLoopPathOffset(const BeatTemplate* loop, float x, float y, float t);
// The unit vector from the path towards the inside (the runner's up), z 0;
// (0, 1, 0) for 41 and 42. A square's side follows the eased progress.
Vector4 GetLoopPathNormal(const BeatTemplate* loop, float t);
// The direction of travel: a circle's 0 to 2 pi; a square side's +-45 or
// +-135 degrees; 0 for 41 and 42.
float GetLoopPathAngle(const BeatTemplate* loop, float t);
Vector4 GetLoopCenter(const BeatInstance* instance);
float GetLoopRadius();
// The easing of the circle and of the square's side choice.
float EaseLoopProgress(float t);

// Draws the loop's outline for a loop placed at (x, y); nothing for 41 and 42.
void DrawLoopPath(const BeatTemplate* loop, float x, float y);
// For tests: receives the outline's draws in place of the renderer; null
// for the renderer's.
class LoopPathCanvas {
public:
    virtual ~LoopPathCanvas() = default;
    virtual void DrawCircle(const Vector4& center, float radius, uint32_t color) = 0;
    virtual void DrawThickLine(const float from[2], const float to[2], float thickness, uint32_t color) = 0;
};
void SetLoopPathCanvas(LoopPathCanvas* canvas);

// The runner's loop popups for player (0..3); lifetimes count in beats of the
// game beat clock.
void ShowLoopButtonPrompt(BeatInstance* instance, int player);
void ShowSquareLoopPromptRight(const BeatTemplate* loop, BeatInstance* instance, int player);
void ShowSquareLoopPromptUp(const BeatTemplate* loop, BeatInstance* instance, int player);
void ShowSquareLoopPromptLeft(const BeatTemplate* loop, BeatInstance* instance, int player);
// One frame's rating popup a fifth beyond the circle at progress t, and the
// rating effect (slot 2) there; rating may be null.
void ShowCircleLoopRatingLarge(const BeatTemplate* loop, BeatInstance* instance, int player, const char* text,
                               Material* rating, float t);
void ShowCircleLoopRatingSmall(const BeatTemplate* loop, BeatInstance* instance, int player, const char* text,
                               Material* rating, float t);
// A beat's rating popup and the rating effect at the square's centre.
void ShowSquareLoopRating(const BeatTemplate* loop, BeatInstance* instance, int player, const char* text,
                          Material* rating, float t);
