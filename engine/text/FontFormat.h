#pragma once
// The font file ("qzfnt", version 14): a 60-byte header, then size, page,
// glyph-entry and glyph records wherever the header's offsets put them, and
// one embedded qztex block per page. All offsets count from the first byte.
//
// Header: 4-7 version; 12-43 name (NUL-terminated); 44 size-record offset;
// 48 size count; 52 page-record offset; 56 page count.
// Page record: glyph-record offset, glyph count, texture-block offset.
// Glyph record: u, v, du, dv, xOffset, yOffset, width, height, advance (f32),
// code (u32, low 16 bits). Size record: pixel size, ascent, descent, line
// height, one unused f32, glyph-entry offset, entry count.
// Glyph entry: code, page index, glyph index (u16 each), sorted by code.

#include <cstdint>

constexpr uint32_t kFontResourceType = 9;
constexpr uint32_t kFontFileVersion = 14;

constexpr int kFontHeaderSize = 60;
constexpr int kFontNameOffset = 12;
constexpr int kFontNameSize = 32;
constexpr int kFontSizeTableOffset = 44;
constexpr int kFontSizeCountOffset = 48;
constexpr int kFontPageTableOffset = 52;
constexpr int kFontPageCountOffset = 56;

constexpr int kFontPageRecordSize = 12;
constexpr int kFontGlyphRecordSize = 40;
constexpr int kFontSizeRecordSize = 28;
constexpr int kFontGlyphEntrySize = 6;

// The glyph drawn for a code the size has no glyph for.
constexpr uint16_t kFontFallbackCode = 63;
