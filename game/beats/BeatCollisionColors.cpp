/*
 * Maps a beat type to two packed colours through two separate switches, one for the fill and one
 * for the border. The tables do not cover the same types, so a type can have its own colour in one
 * and the default in the other: type 5 has a green fill with the default black border, type 56 a
 * grey border round the default white fill. Both functions write the result on every path, so the
 * caller need not set it first.
 */
#include "game/beats/BeatCollisionColors.h"

// From the top byte down a value reads alpha, blue, green, red: type 2's 0xFF804040 is opaque,
// with blue 128, green 64 and red 64.
void GetCollisionFillColor(uint32_t& out, int beatType) {
    switch (beatType) {
        case 2:
            out = 0xFF804040u;
            break;
        case 3:
            out = 0xFF004040u;
            break;
        case 4:
        // Type 37 shares this fill with type 4 but not its blue border; it takes the default one.
        case 37:
            out = 0xFFFF4040u;
            break;
        case 5:
            out = 0xFF00EE80u;
            break;
        case 6:
            out = 0xFF800080u;
            break;
        case 7:
        case 16:
        case 17:
            // The three types look alike inside and differ at the edge: 17 has a white border, 7
            // and 16 a black one, all at alpha 64.
            out = 0x40404040u;
            break;
        case 8:
        case 29:
        case 30:
            out = 0x40FFFFFFu;
            break;
        case 9:
            // Alpha is zero here and in the border, so with alpha blending the box does not show.
            out = 0x00000000u;
            break;
        case 10:
            out = 0x400000FFu;
            break;
        case 11:
            out = 0xFF808000u;
            break;
        case 12:
            out = 0x40FF0000u;
            break;
        case 14:
            out = 0x40208020u;
            break;
        case 15:
            out = 0x40C4C4C4u;
            break;
        case 18:
            out = 0xFF40A4C4u;
            break;
        case 20:
            out = 0xFF0000FFu;
            break;
        case 21:
            out = 0xFF400040u;
            break;
        case 22:
            out = 0xFF8080C4u;
            break;
        case 23:
            out = 0xFF0000C4u;
            break;
        case 24:
            out = 0xFFFF0000u;
            break;
        case 25:
            out = 0xFF800000u;
            break;
        case 26:
            out = 0xFFC40000u;
            break;
        case 27:
            out = 0xFF008000u;
            break;
        case 31:
            out = 0xFFC4C4C4u;
            break;
        case 32:
            out = 0x40000000u;
            break;
        case 33:
            // Alpha 128, about half opaque; the other translucent fills use 64.
            out = 0x80FFFFFFu;
            break;
        case 35:
            out = 0xFFFF8080u;
            break;
        case 36:
            out = 0xFFFFC0C0u;
            break;
        case 38:
            out = 0xFFFFE1DCu;
            break;
        // Each key shares its fill with its door.
        case 43:
        case 50:
            out = 0xFF03DAFBu;
            break;
        case 44:
        case 51:
            out = 0xFF32A6FFu;
            break;
        case 45:
        case 52:
            out = 0xFFAAA635u;
            break;
        case 46:
        case 53:
            out = 0xFFA76CDCu;
            break;
        case 47:
        case 54:
            out = 0xFF793536u;
            break;
        case 48:
        // Neither type of this pair has a border of its own, unlike 50 to 54.
        case 55:
            out = 0xFF606060u;
            break;
        case 95:
            out = 0xFF5AB4FFu;
            break;
        default:
            out = kDefaultCollisionFill;
            break;
    }
}

void GetCollisionBorderColor(uint32_t& out, int beatType) {
    switch (beatType) {
        case 2:
        case 4:
        // With red in the lowest byte, 0xFFFF0000 is opaque blue, not red.
        case 11:
            out = 0xFFFF0000u;
            break;
        case 6:
        case 22:
        case 23:
            out = 0xFF0000FFu;
            break;
        case 7:
        case 8:
        case 15:
        case 16:
        case 29:
        case 30:
            out = 0x40000000u;
            break;
        case 9:
            out = 0x00000000u;
            break;
        case 10:
            out = 0x400000FFu;
            break;
        case 12:
        // Type 12's fill is this same value, whereas type 32's is black at the same alpha.
        case 32:
            out = 0x40FF0000u;
            break;
        case 14:
            out = 0x4000FF00u;
            break;
        case 17:
            out = 0x40FFFFFFu;
            break;
        case 18:
            out = 0xFF00FFFFu;
            break;
        case 20:
        // The four share a magenta border, so only the fill tells them apart: red for 20, three
        // strengths of blue for 24 to 26.
        case 24:
        case 25:
        case 26:
            out = 0xFFFF00FFu;
            break;
        case 21:
            out = 0xFF800000u;
            break;
        case 27:
        case 31:
            out = 0xFFFFFF00u;
            break;
        case 33:
            out = 0x80FFE1DCu;
            break;
        case 38:
            out = 0xFFFFFFFFu;
            break;
        case 50:
            // Types 50 to 54 get a darker shade of their fill: here red falls from 251 to 114 and
            // green from 218 to 105.
            out = 0xFF1B6972u;
            break;
        case 51:
            out = 0xFF255270u;
            break;
        case 52:
            out = 0xFF5A561Du;
            break;
        case 53:
            out = 0xFF4F3A61u;
            break;
        case 54:
            out = 0xFF592A26u;
            break;
        case 56:
            out = 0xFF808080u;
            break;
        case 95:
            out = 0xFFFFB45Au;
            break;
        default:
            // Types 43 to 48 also end here, so they keep a black border although they share a fill
            // with 50 to 55.
            out = kDefaultCollisionBorder;
            break;
    }
}
