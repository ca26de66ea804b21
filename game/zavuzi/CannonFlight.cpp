#include "game/zavuzi/CannonFlight.h"

CannonFlightPrediction PredictCannonFlight(b2Vec2 start, b2Vec2 velocity, float gravityY, float targetX,
                                           float targetY) {
    constexpr float kStep = 1.0f / 60.0f;
    CannonFlightPrediction out;
    out.end = start;
    // At the top of a 90 degree sweep the cosine in floats is a hair below
    // 0: such a shot goes straight up (or back) and would never get there.
    if (!(velocity.x > 0.0f)) return out;
    float x = start.x;
    float y = start.y;
    float vy = velocity.y;
    while (x < targetX && out.steps < kCannonMaxPredictionSteps) {
        vy += gravityY * kStep;
        y += vy * kStep;
        x += velocity.x * kStep;
        ++out.steps;
    }
    out.end.Set(x, y);
    out.hit = x >= targetX && y > targetY && y < targetY + kCannonTargetBand;
    return out;
}
