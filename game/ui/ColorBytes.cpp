/*
 * Packs the four channels of a Color into one 32-bit word, clamping each first so that none spills
 * into its neighbour's byte.
 */
#include "game/ui/ColorBytes.h"

#include "engine/core/Color.h"

namespace {
uint32_t ChannelByte(int value) {
    if (value < Color::GetMinValue()) value = Color::GetMinValue();
    if (value > Color::GetMaxValue()) value = Color::GetMaxValue();
    return static_cast<uint32_t>(value);
}
}  // namespace

uint32_t ColorToBytes(const Color& color) {
    return ChannelByte(color.GetRed()) | ChannelByte(color.GetGreen()) << 8 | ChannelByte(color.GetBlue()) << 16 |
           ChannelByte(color.GetAlpha()) << 24;
}
