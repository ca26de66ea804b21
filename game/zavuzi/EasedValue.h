#pragma once
// Values that ease from where they are to a new end over a time, on a sine
// curve: slow, fast, slow. The lenses ease truck, dolly, orbit, pan, tilt,
// roll and zoom with them. Times in seconds; angles in radians.

// Single-precision constants the lenses compute with.
constexpr float kLensPi = 3.1415927f;
constexpr float kLensHalfPi = 1.5707964f;
constexpr float kLensTwoPi = 6.2831855f;

// One correction into [-pi, pi]: a - 2 pi above pi, a + 2 pi below -pi.
float WrapAngle(float a);

struct EasedValue {
    // 0 seconds jumps there at once; otherwise eases from the current value
    // from the next Update on.
    void Set(float value, float seconds);
    // Set(current + delta, seconds).
    void Move(float delta, float seconds);
    // Advances the easing by dt; current is end once elapsed reaches duration.
    void Update(float dt);
    float Get() const { return current; }

    float duration = 0.0f;
    float elapsed = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    float current = 0.0f;
};

// Two values eased together (the truck's x and y).
struct EasedPair {
    void Set(float x, float y, float seconds);
    void Move(float dx, float dy, float seconds);
    void Update(float dt);

    float duration = 0.0f;
    float elapsed = 0.0f;
    float start[2] = {0.0f, 0.0f};
    float end[2] = {0.0f, 0.0f};
    float current[2] = {0.0f, 0.0f};
};

// An angle that eases the short way round. Unlike EasedValue, 0 seconds
// does not jump: the next Update lands on the end.
struct EasedAngle {
    void Set(float angle, float seconds);
    // Set towards wrap(wrap(current) + delta).
    void Turn(float delta, float seconds);
    void Update(float dt);
    // The current angle wrapped into [-pi, pi].
    float Get() const { return WrapAngle(current); }

    float duration = 0.0f;
    float elapsed = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    float current = 0.0f;

private:
    void EaseTo(float wrappedEnd, float seconds);
};
