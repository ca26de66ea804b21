#pragma once
// What the first-swap shim writes: the monotonic time just after the swap
// (seconds) and the window's size then.

struct FirstSwapReport {
    double seconds;
    int width;
    int height;
};
