#pragma once
// The engine's 16-byte vector and point: four plain floats.
//
// x, y, z are the point or direction; w belongs to the user (0 for
// directions the math library produces, 1 for an affine column, a key or
// weight in splines and Verlet points, a radius for a sphere).

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    // Sets x, y, z to 0; w stays.
    void ZeroXYZ() {
        x = 0.0f;
        y = 0.0f;
        z = 0.0f;
    }

    bool operator==(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const Vector4& o) const { return !(*this == o); }

    // (0, 0, 0, 0); constant-initialised, so usable before main.
    static const Vector4 Zero;
};
static_assert(sizeof(Vector4) == 16, "records place vectors at fixed word positions");
