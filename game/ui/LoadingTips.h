#pragma once
// The gameplay tips the loading overlay shows while a level loads.

constexpr int kLoadingTipCount = 40;
extern const char* const kLoadingTips[kLoadingTipCount];
