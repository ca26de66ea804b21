#include "game/ui/DebugPalette.h"

#include <cmath>

#include "game/levels/GameRandom.h"
#include "game/ui/ColorBytes.h"

namespace {

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kPalette[kDebugPaletteSize] = {
    {251, 218, 0},   {255, 166, 50}, {53, 166, 170}, {220, 108, 167}, {54, 53, 121},
    {255, 255, 0},   {255, 0, 0},    {0, 255, 0},    {0, 255, 255},   {0, 0, 255},
    {191, 255, 255}, {249, 255, 82}, {185, 47, 146}, {0, 177, 147},   {255, 255, 255},
};

constexpr int32_t kCyclerSteps = 9;

}  // namespace

Color GetPaletteColor(int index) {
    if (index < 0 || index >= kDebugPaletteSize) return Color::Black();
    const Rgb& c = kPalette[index];
    return Color::FromBytes(c.r, c.g, c.b, 255);
}

Color GetRandomPaletteColor() { return GetPaletteColor(GameRand() % kDebugPaletteSize); }

uint32_t GetPaletteColorBytes(int index) { return ColorToBytes(GetPaletteColor(index)); }

void ColorCycler::Init() {
    m_step = 0;
    m_timer = CountdownTimer(0.0f);
}

void ColorCycler::SetPeriod(float seconds) { m_timer.Start(seconds); }

void ColorCycler::Restart() {
    m_step = 0;
    m_timer.Restart();
}

void ColorCycler::Update(float dt) {
    if (m_timer.GetRemaining() <= 0.0f) return;
    const float overshoot = m_timer.Update(dt);
    if (m_timer.GetRemaining() > 0.0f) return;
    // An overshoot of a whole period or more would run the new period out
    // too and stop the cycler for good: only the part within a period carries.
    m_timer.Restart();
    m_timer.Update(std::fmod(overshoot, m_timer.GetDuration()));
    m_step = (m_step + 1) % kCyclerSteps;
}
