/*
 * Does saturating arithmetic on four-channel integer colours. The binary operators widen the
 * channels to 64 bits, compute each one independently and pass the results through Clamped, which
 * brings them back into range. The compound operators reuse the binary ones and the increments go
 * through Clamped as well, so a value that a setter left out of range is brought back by the next
 * arithmetic on the colour. Alpha takes part like the other channels.
 */
#include "engine/core/Color.h"

namespace {
// The channel limits, one pair for the whole program.
const int kColorMinValue = 0;
const int kColorMaxValue = 255;

int64_t ClampChannel(int64_t value) {
    if (value < kColorMinValue) value = kColorMinValue;
    if (value > kColorMaxValue) value = kColorMaxValue;
    return value;
}

int64_t DivideChannel(int64_t a, int64_t b) {
    // The zero test has to come first, since integer division by zero is undefined. 200 / 0 gives
    // 255, 0 / 0 gives 0 and 7 / 2 gives 3.
    if (b == 0) return a > 0 ? kColorMaxValue : kColorMinValue;
    return a / b;
}
}  // namespace

int Color::GetMinValue() { return kColorMinValue; }
int Color::GetMaxValue() { return kColorMaxValue; }

Color::Color() : red(kColorMinValue), green(kColorMinValue), blue(kColorMinValue), alpha(kColorMaxValue) {}

Color::Color(int r, int g, int b, int a)
    : red(static_cast<int32_t>(ClampChannel(r))),
      green(static_cast<int32_t>(ClampChannel(g))),
      blue(static_cast<int32_t>(ClampChannel(b))),
      alpha(static_cast<int32_t>(ClampChannel(a))) {}

Color Color::Clamped(int64_t r, int64_t g, int64_t b, int64_t a) {
    // Clamp before narrowing: 65536 * 65536 is 2^32, which cast straight to a 32-bit int would
    // become 0 instead of 255.
    return Color(static_cast<int>(ClampChannel(r)), static_cast<int>(ClampChannel(g)),
                 static_cast<int>(ClampChannel(b)), static_cast<int>(ClampChannel(a)));
}

Color Color::FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Color c;
    c.red = r;
    c.green = g;
    c.blue = b;
    c.alpha = a;
    return c;
}

Color Color::Black() { return Color(kColorMinValue, kColorMinValue, kColorMinValue, kColorMaxValue); }
Color Color::White() { return Color(kColorMaxValue, kColorMaxValue, kColorMaxValue, kColorMaxValue); }
Color Color::Grey() { return Color(128, 128, 128, kColorMaxValue); }
Color Color::Red() { return Color(kColorMaxValue, kColorMinValue, kColorMinValue, kColorMaxValue); }
Color Color::Green() { return Color(kColorMinValue, kColorMaxValue, kColorMinValue, kColorMaxValue); }
Color Color::Blue() { return Color(kColorMinValue, kColorMinValue, kColorMaxValue, kColorMaxValue); }
Color Color::Cyan() { return Color(kColorMinValue, kColorMaxValue, kColorMaxValue, kColorMaxValue); }
Color Color::Magenta() { return Color(kColorMaxValue, kColorMinValue, kColorMaxValue, kColorMaxValue); }
Color Color::Yellow() { return Color(kColorMaxValue, kColorMaxValue, kColorMinValue, kColorMaxValue); }

Color Color::operator+(const Color& o) const {
    return Clamped(int64_t{red} + o.red, int64_t{green} + o.green, int64_t{blue} + o.blue, int64_t{alpha} + o.alpha);
}

Color Color::operator-(const Color& o) const {
    // Opaque minus opaque gives alpha 0, not an opaque difference.
    return Clamped(int64_t{red} - o.red, int64_t{green} - o.green, int64_t{blue} - o.blue, int64_t{alpha} - o.alpha);
}

Color Color::operator*(const Color& o) const {
    // Channels are multiplied as plain integers, not as fractions of 255: 100 * 2 gives 200 and
    // 128 * 2 gives 255. The neutral factor is 1, not white.
    return Clamped(int64_t{red} * o.red, int64_t{green} * o.green, int64_t{blue} * o.blue, int64_t{alpha} * o.alpha);
}

Color Color::operator/(const Color& o) const {
    return Clamped(DivideChannel(red, o.red), DivideChannel(green, o.green), DivideChannel(blue, o.blue),
                   DivideChannel(alpha, o.alpha));
}

Color& Color::operator+=(const Color& o) { return *this = *this + o; }
Color& Color::operator-=(const Color& o) { return *this = *this - o; }
Color& Color::operator*=(const Color& o) { return *this = *this * o; }
Color& Color::operator/=(const Color& o) { return *this = *this / o; }

Color& Color::operator++() {
    *this = Clamped(int64_t{red} + 1, int64_t{green} + 1, int64_t{blue} + 1, int64_t{alpha} + 1);
    return *this;
}

Color Color::operator++(int) {
    // Copied as stored: a channel set to 300 comes back as 300, while the colour itself becomes
    // 255.
    Color before = *this;
    ++*this;
    return before;
}

Color& Color::operator--() {
    *this = Clamped(int64_t{red} - 1, int64_t{green} - 1, int64_t{blue} - 1, int64_t{alpha} - 1);
    return *this;
}

Color Color::operator--(int) {
    Color before = *this;
    --*this;
    return before;
}

bool Color::operator==(const Color& o) const {
    // Compares the stored values without clamping, so a channel set to 300 differs from one
    // holding 255.
    return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
}
