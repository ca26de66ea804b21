#pragma once
// The debug text print of gameplay and overlay code: it draws nothing in
// this program. A test may install a sink to see what would be printed.
// Main thread only.

// Logical screen pixels x, y; printf-style. Without a sink nothing is
// formatted.
void DebugPrint(float x, float y, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The text as formatted (cut to 255 characters); null takes the sink out.
using DebugPrintSink = void (*)(float x, float y, const char* text);
void SetDebugPrintSink(DebugPrintSink sink);
