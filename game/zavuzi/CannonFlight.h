#pragma once
// The end cannon's flight, predicted at the shot in steps of 1/60 s, to tell
// a hit from a miss before the runner gets there. World units and seconds.

#include <box2d/b2_math.h>

// The target's band: a hit passes the target x strictly between target y and
// target y + this.
constexpr float kCannonTargetBand = 11.95f;
// The longest flight looked at (steps of 1/60 s); a shot still short of the
// target after it is a miss.
constexpr int kCannonMaxPredictionSteps = 60 * 60;

struct CannonFlightPrediction {
    bool hit = false;
    int steps = 0;  // steps looked at
    b2Vec2 end;     // the predicted position where the prediction stopped
};

// From start with velocity; gravityY (negative down) is already scaled. A shot
// whose horizontal speed is not above 0 never reaches the target: a miss.
CannonFlightPrediction PredictCannonFlight(b2Vec2 start, b2Vec2 velocity, float gravityY, float targetX, float targetY);
