#pragma once
// Integer RGBA colour whose channels stay within the channel limits 0 to 255
// (maximum alpha is opaque). Constructors and arithmetic clamp; the setters
// store what they are given, and the next arithmetic on the colour clamps it.

#include <cstdint>

class Color {
public:
    // Opaque black.
    Color();
    // Each channel clamped to min..max (minimum first, then maximum).
    Color(int r, int g, int b, int a);
    // The bytes as they are.
    static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    static Color Black();
    static Color White();
    static Color Grey();  // 128, 128, 128, opaque
    static Color Red();
    static Color Green();
    static Color Blue();
    static Color Cyan();
    static Color Magenta();
    static Color Yellow();

    // The channel limits every clamp uses.
    static int GetMinValue();
    static int GetMaxValue();

    int GetRed() const { return red; }
    int GetGreen() const { return green; }
    int GetBlue() const { return blue; }
    int GetAlpha() const { return alpha; }
    // Stored unchanged, without clamping.
    void SetRed(int value) { red = value; }
    void SetGreen(int value) { green = value; }
    void SetBlue(int value) { blue = value; }
    void SetAlpha(int value) { alpha = value; }

    // Channel by channel, each result clamped to min..max.
    Color operator+(const Color& o) const;
    Color operator-(const Color& o) const;
    Color operator*(const Color& o) const;
    // Integer quotient rounded toward zero. A zero channel in the divisor
    // saturates: max for a positive dividend, min otherwise.
    Color operator/(const Color& o) const;
    Color& operator+=(const Color& o);
    Color& operator-=(const Color& o);
    Color& operator*=(const Color& o);
    Color& operator/=(const Color& o);
    // Each channel plus or minus 1, clamped; postfix forms return the value
    // before the change.
    Color& operator++();
    Color operator++(int);
    Color& operator--();
    Color operator--(int);

    bool operator==(const Color& o) const;
    bool operator!=(const Color& o) const { return !(*this == o); }

private:
    // Clamps channel results computed in 64 bits, so unclamped stored values
    // cannot overflow.
    static Color Clamped(int64_t r, int64_t g, int64_t b, int64_t a);

    // NOLINTBEGIN(readability-identifier-naming): the channels' own names
    int32_t red;
    int32_t green;
    int32_t blue;
    int32_t alpha;
    // NOLINTEND(readability-identifier-naming)
};
static_assert(sizeof(Color) == 16, "four 32-bit channels");
