#include "game/beats/BeatCollisionColors.h"

void GetCollisionFillColor(uint32_t& out, int beatType) {
    (void)beatType;
    out = kDefaultCollisionFill;
}

void GetCollisionBorderColor(uint32_t& out, int beatType) {
    (void)beatType;
    out = kDefaultCollisionBorder;
}
