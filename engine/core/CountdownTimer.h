#pragma once
// A float timer counting down from a duration, stepped with the frame time.
// "Run out" means remaining is exactly 0.

class CountdownTimer {
public:
    // Duration and remaining both set to the value (seconds).
    explicit CountdownTimer(float value = 0.0f) : duration(value), remaining(value) {}

    // Duration and remaining both set to the value.
    void Start(float value) {
        duration = value;
        remaining = value;
    }
    // Remaining = duration.
    void Restart() { remaining = duration; }
    // Duration only; remaining is unchanged.
    void SetDuration(float value) { duration = value; }

    float GetDuration() const { return duration; }
    float GetRemaining() const { return remaining; }
    // 1 - remaining / duration: 0 just started, 1 run out. Not a number for
    // a zero duration; callers do not ask then.
    float GetProgress() const { return 1.0f - remaining / duration; }

    // remaining -= dt. When that runs below 0, remaining becomes 0 and the
    // overshoot (dt minus what was left) is returned, so a caller chaining
    // timers can carry the rest of the frame over; otherwise 0. A timer that
    // has run out returns 0 and stays at 0.
    float Update(float dt);

private:
    // NOLINTBEGIN(readability-identifier-naming): the fields' own names
    float duration;
    float remaining;
    // NOLINTEND(readability-identifier-naming)
};
