#include "game/zavuzi/DanceBonus.h"

#include <limits>

namespace {

int64_t ClampToI32(int64_t value) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    return value > kMax ? kMax : (value < kMin ? kMin : value);
}

}  // namespace

int32_t DanceBonus(int32_t base, int32_t chainCount, int32_t multiplier) {
    // Any non-zero base doubled 31 times is already past the i32 range, so a
    // longer chain saturates the same way; this keeps the product in 64 bits.
    if (chainCount < 0) chainCount = 0;
    if (chainCount > 31) chainCount = 31;
    const int64_t shifted = ClampToI32(static_cast<int64_t>(base) * (int64_t{1} << chainCount));
    return static_cast<int32_t>(ClampToI32(shifted * multiplier));
}
