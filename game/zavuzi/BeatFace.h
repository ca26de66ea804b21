#pragma once
// What the runners know of a beat they touch, ride, aim or hold on to: its
// place, type and box, its done flag, its looks, its type's success, and a
// loop's path and popups. The beats implement it (BeatInstance); the runners'
// states, probes and contact records hold beats by this face only, so the
// runners build without the beats above them. Main thread only.

#include <cstdint>

#include "engine/math/Vector4.h"

class AnimatedModel;

// The beat types that code outside their own classes singles out.
enum BeatTypeId : int32_t {
    kBeatType01 = 1,
    kBeatType27 = 27,
    kBeatType28 = 28,
    kBeatType35 = 35,
    kBeatType36 = 36,
    kBeatType37 = 37,
    kBeatType62 = 62,
};

// Where a loop's rating shows: beyond the circle at the runner's progress,
// large for a hit and small otherwise, or at the square's centre.
enum LoopRatingPopup : int {
    kLoopRatingCircleHit,
    kLoopRatingCircleMiss,
    kLoopRatingSquare,
};

class BeatFace {
public:
    // x, y, 0, 0.
    virtual Vector4 GetPosition() const = 0;
    // Degrees about x, then y, then z.
    virtual void SetRotation(const Vector4& degrees) = 0;
    // The beat type id 1..96 (0 for none).
    virtual int32_t GetType() const = 0;
    // The type's box (x0, y0, x1, y1) relative to the position; out is left
    // as it is for a beat without a type.
    virtual void GetBounds(float out[4]) const = 0;
    virtual bool IsDone() const = 0;
    virtual void SetDone(bool done) = 0;
    // The type's reaction to being dealt with well by the player (0..3).
    virtual void Succeed(int playerIndex) = 0;

    // A holder's count: a beat with references is not retired.
    virtual int GetReferenceCount() const = 0;
    virtual void AddReference() = 0;
    virtual void DropReference() = 0;

    // The looks: the current part (null for none), part group and index.
    virtual AnimatedModel* GetCurrentPart() const = 0;
    virtual void SetPartGroup(int group, bool looping) = 0;
    virtual void SetPartIndex(int index) = 0;
    virtual uint32_t GetPartClipCount(uint32_t channel, int group, int index) const = 0;

    // A loop's path at progress t (0 at the entry, 1 at the exit): the point
    // (x, y, 0, 0), the unit vector towards the inside, the direction of
    // travel in radians, and the centre.
    virtual Vector4 GetLoopPoint(float t) const = 0;
    virtual Vector4 GetLoopNormal(float t) const = 0;
    virtual float GetLoopAngle(float t) const = 0;
    virtual Vector4 GetLoopCenter() const = 0;
    // A square loop's three corner prompts for player 0..3.
    virtual void ShowLoopPrompts(int player) = 0;
    // Rating 0..3 (Good to Perfect; none out of range) where popup says, and
    // the loop's rating effect there.
    virtual void ShowLoopRating(int player, int rating, float t, LoopRatingPopup popup) = 0;

protected:
    // Beats are deleted by their owners, never through the face.
    ~BeatFace() = default;
};
