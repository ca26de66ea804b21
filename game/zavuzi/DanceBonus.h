#pragma once
// The score a finished dance chain pays.

#include <cstdint>

// base x 2^chainCount x multiplier, computed in 64 bits and held to the i32
// range so that a long held chain cannot wrap the score; chainCount below 0
// counts as 0.
int32_t DanceBonus(int32_t base, int32_t chainCount, int32_t multiplier);
