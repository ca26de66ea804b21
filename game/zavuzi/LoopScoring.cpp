/*
 * Computes how long a loop lasts and turns input into points, ratings and corners. The functions
 * hold no state: what lasts between steps is in the score struct or the flags the caller passes
 * in. Circle scoring multiplies the points step by step and reads the rating back from the
 * product, so the two cannot drift apart.
 */
#include "game/zavuzi/LoopScoring.h"

#include <cmath>

#include "game/tuning/TuningValues.h"

namespace {

constexpr float kLoopEndEarly = 0.008333334f;
constexpr float kNearBar = 0.036666667f;
constexpr float kFarBarBeats = 2.2f;
constexpr float kSquareFrame = 0.016833333f;
constexpr float kSquareFramesPerBeat = 22.5f;
constexpr float kPressPower = 7.5f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRatingTolerance = 0.99999f;

}  // namespace

float LoopDuration(float toNextBar, float beatSeconds, float barSeconds) {
    // With a beat of 0.5 s and a bar of 2 s the limit is 1.1 s: 1.5 s to the bar gives about 1.492
    // s, 0.8 s gives 1.792 s, and 0.02 s takes the last line and gives 2.012 s.
    if (toNextBar > kFarBarBeats * beatSeconds) return toNextBar - kLoopEndEarly;
    if (toNextBar >= kNearBar) return toNextBar + 2.0f * beatSeconds - kLoopEndEarly;
    return toNextBar + barSeconds - kLoopEndEarly;
}

int CircleLoopRating(float points) {
    // The points are multiplied up step by step in floats; a hair of
    // tolerance keeps n good steps worth the rating of E^n.
    const float base = Tuning::LoopCirclePointsBase * kRatingTolerance;
    const float e = Tuning::LoopCirclePointsExp;
    // Highest threshold first, as points that pass it pass the lower ones too.
    if (points >= base * std::pow(e, 74.0f)) return 3;
    if (points >= base * std::pow(e, 50.0f)) return 2;
    if (points >= base * std::pow(e, 24.0f)) return 1;
    return 0;
}

bool CircleLoopStep(CircleLoopScore& score, float progress, b2Vec2 radial, b2Vec2 stick, bool loopPressed) {
    const float e = Tuning::LoopCirclePointsExp;
    bool hit = false;
    // A step with the button pressed is judged by the press alone; the stick is not read.
    if (!loopPressed) {
        const float stickLength = stick.Length();
        const float radialLength = radial.Length();
        if (stickLength > kLoopStickDeadZone && radialLength > 0.0f) {
            const float window = std::cos(Tuning::LoopCircleDegreeWindow * kDegreesToRadians);
            // Dividing by both lengths leaves the cosine of the angle between them, so how far the
            // stick is pushed does not matter. A window of 60 degrees would need more than 0.5.
            const float dot = b2Dot(radial, stick) / (radialLength * stickLength);
            if (dot > window) {
                score.points *= e;
                hit = true;
            }
        }
    } else if (score.presses < kCircleLoopMaxPresses) {
        // One press is worth 7.5 good stick steps, so two presses equal 15. Presses past the
        // maximum add nothing.
        score.points *= std::pow(e, kPressPower);
        ++score.presses;
        hit = true;
        score.pressWindow = kCircleLoopPressWindow;
    }
    if (progress <= score.pressWindow) {
        hit = true;
        score.pressWindow -= progress;
    }
    score.rating = CircleLoopRating(score.points);
    return hit;
}

bool IsSquareLoopBeatWindow(float toNextBeat) {
    const float w = Tuning::LoopSquareFramesWindow * 0.5f;
    // Accepts the time just before a beat and just after one. A tuned window of 4 frames makes w
    // 2, so up to about 0.034 s or from about 0.345 s passes.
    return toNextBeat <= w * kSquareFrame || toNextBeat >= (kSquareFramesPerBeat - w) * kSquareFrame;
}

int SquareLoopCorner(const bool taken[4], const bool pressed[4], float progress, float beatSeconds) {
    // The lowest corner that fits wins, so two buttons pressed together yield one corner. Corner k
    // lies at k quarters of the progress, corner 2 at 0.5.
    for (int k = 1; k <= 4; ++k) {
        if (taken[k - 1] || !pressed[k - 1]) continue;
        if (std::fabs(progress - static_cast<float>(k) * 0.25f) < 0.5f * beatSeconds) return k;
    }
    return 0;
}
