/*
 * Formats debug text into one shared static buffer and hands it to the installed sink, so the text
 * lasts only until the next print.
 */
#include "game/zavuzi/DebugPrint.h"

#include <cstdarg>
#include <cstdio>

namespace {
DebugPrintSink g_sink = nullptr;
char g_text[256];
}  // namespace

void DebugPrint(float x, float y, const char* format, ...) {
    if (g_sink == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_text, sizeof g_text, format, args);
    va_end(args);
    g_sink(x, y, g_text);
}

void SetDebugPrintSink(DebugPrintSink sink) { g_sink = sink; }
