#pragma once
// The menu file ("qzmenu", version 40): record sizes and field offsets shared
// by the reader and the writer. All fields are little-endian; every offset,
// also those inside type data and embedded animation data, counts from the
// first byte of the file. Nothing is aligned.
//
// Header: version at 4; material records (124 bytes each) at the offset in
// 44, their count in 48; widget definitions at 52, count 56; animation
// records at 60, count 64; font records at 68, count 72.

#include <cstddef>
#include <cstdint>

constexpr uint32_t kMenuResourceType = 11;
constexpr uint32_t kMenuFileVersion = 40;
constexpr size_t kMenuHeaderSize = 76;

constexpr size_t kMenuVersion = 4;
constexpr size_t kMenuMaterialTable = 44;
constexpr size_t kMenuWidgetTable = 52;
constexpr size_t kMenuAnimationTable = 60;
constexpr size_t kMenuFontTable = 68;

constexpr size_t kMenuMaterialRecordSize = 124;

// Every name and short text field of the format.
constexpr int kMenuNameSize = 32;

// WidgetDefinition: i16 type, u16 flags, u16 anchor, u16 pivot, u32 type-data
// offset, ten f32 of transform (position, rotation quaternion, scale), f32
// width, height, alpha, char[32] secondary name, char[32] name, i16 parent
// index (negative: a root), 2 unread bytes.
constexpr size_t kWidgetDefinitionSize = 132;
constexpr size_t kWidgetType = 0;
constexpr size_t kWidgetFlags = 2;
constexpr size_t kWidgetAnchor = 4;
constexpr size_t kWidgetPivot = 6;
constexpr size_t kWidgetTypeData = 8;
constexpr size_t kWidgetTransform = 12;
constexpr size_t kWidgetWidth = 52;
constexpr size_t kWidgetHeight = 56;
constexpr size_t kWidgetAlpha = 60;
constexpr size_t kWidgetSecondaryName = 64;
constexpr size_t kWidgetName = 96;
constexpr size_t kWidgetParent = 128;

enum WidgetType : int {
    kWidgetImage = 1,
    kWidgetButton = 2,
    kWidgetGroup = 3,
    kWidgetText = 4,
    kWidgetSlider = 5,
    kWidgetSubMenu = 6,
    kWidgetCustom = 7,
};

// Image: u32 material index, four packed corner colours.
constexpr size_t kImageDataSize = 20;
constexpr size_t kImageMaterial = 0;
constexpr size_t kImageColors = 4;

// Button: u32 navigation table offset, u32 entry count, four 44-byte state
// blocks from 8 {u32 unread, packed image colour, packed text colour,
// char[32] text}, char[32] font name at 184, f32 text size at 216, i32 event
// code at 220, i8 text alignment, image alignment and image fit at 224-226.
constexpr size_t kButtonDataSize = 227;
constexpr size_t kNavigationTable = 0;
constexpr size_t kNavigationCount = 4;
constexpr size_t kButtonStates = 8;
constexpr size_t kButtonStateSize = 44;
constexpr size_t kButtonStateImageColor = 4;
constexpr size_t kButtonStateTextColor = 8;
constexpr size_t kButtonStateText = 12;
constexpr size_t kButtonFont = 184;
constexpr size_t kButtonTextSize = 216;
constexpr size_t kButtonEventCode = 220;
constexpr size_t kButtonTextAlignment = 224;
constexpr size_t kButtonImageAlignment = 225;
constexpr size_t kButtonImageFit = 226;
constexpr int kButtonStateCount = 4;

// Text: char[64] text, four packed text colours at 64, packed background at
// 80, i32 font index at 84 (negative: the default font), f32 size at 88,
// scale x and y at 92 and 96, layout values 0 and 1 at 100 and 104, u8
// layout mode at 108, u8 alignment at 109.
constexpr size_t kTextDataSize = 110;
constexpr int kTextFieldSize = 64;
constexpr size_t kTextColors = 64;
constexpr size_t kTextBackground = 80;
constexpr size_t kTextFont = 84;
constexpr size_t kTextSize = 88;
constexpr size_t kTextScaleX = 92;
constexpr size_t kTextScaleY = 96;
constexpr size_t kTextLayout0 = 100;
constexpr size_t kTextLayout1 = 104;
constexpr size_t kTextLayoutMode = 108;
constexpr size_t kTextAlignment = 109;

// Slider: the navigation table and count, i16 material indices of the filled
// part, the empty part and the knob at 8, 10, 12 (negative: none), 2 unread
// bytes, their
// packed colours at 16, 20, 24, f32 value, minimum and maximum at 28, 32, 36.
constexpr size_t kSliderDataSize = 40;
constexpr size_t kSliderMaterials = 8;
constexpr size_t kSliderColors = 16;
constexpr size_t kSliderValue = 28;
constexpr size_t kSliderMinimum = 32;
constexpr size_t kSliderMaximum = 36;

// Sub-menu: the nested file's resource path, zero-terminated.
// Custom: char[32] class name, then the class's own data.
constexpr size_t kCustomDataSize = 32;

// NavigationEntry: u8 direction (1 up, 2 right, 3 down, 4 left), u8 action
// (1 send an event, 2 move the focus, others nothing), u8 unread, u8 argument
// (a signed event code, or a signed widget index with 255 for none).
constexpr size_t kNavigationEntrySize = 4;
constexpr uint8_t kNavigationNoTarget = 255;

// MenuAnimationRecord: char[32] name, u32 offset of the embedded animation
// data (0: none), u32 binding table offset, u32 binding count, u32 unread.
constexpr size_t kMenuAnimationRecordSize = 48;
constexpr size_t kMenuAnimationData = 32;
constexpr size_t kMenuAnimationBindings = 36;
constexpr size_t kMenuAnimationBindingCount = 40;

// AnimationBinding: i16 clip index into the embedded animation, i16 widget
// index, i8 property kind (1 transform, 2 size block, 3 alpha), 1 unread.
constexpr size_t kAnimationBindingSize = 6;

// MenuFontRecord: char[32] font name.
constexpr size_t kMenuFontRecordSize = 32;

// How deep menus may nest inside each other through sub-menu widgets; a
// deeper chain is taken for a cycle.
constexpr int kMenuMostNesting = 16;
