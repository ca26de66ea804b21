#pragma once
// The rows of the statistics page, computed from the save image, the
// character list and the player's region: counts of levels, perfects and
// rewards, scores, bonks, gold, characters and their play times, costumes,
// play and level times, distances and move counters. Labels go in the left
// column and values in the right; blank rows are gaps in y. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"

constexpr int kStatsLabelSize = 64;
constexpr int kStatsValueSize = 32;

struct StatsRow {
    char label[kStatsLabelSize];
    char value[kStatsValueSize];
    float y;
};

// Hours, minutes and seconds ("%d:%02d:%02d"); a time that is not a finite
// number of 0 or more, or too large for the hours, shows as 0:00:00.
void FormatStatsTime(char* out, int size, float seconds);
// The character with the most play time among the available ones, the
// lower index on ties; 0 without a better one.
int FindFavouriteCharacter();
// The extra-content package "dlc1" is mounted with its listing read.
bool IsExtraContentMounted();
// Rows from y 0 down by lineHeight each (a blank row one more); the dlc1
// characters' play times only when extraContent is set.
void BuildStatsRows(float lineHeight, bool extraContent, DynArray<StatsRow>& rows);
