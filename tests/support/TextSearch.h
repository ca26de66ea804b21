#pragma once
// Small text queries for checking captured output.

#include <cstddef>
#include <string>

// Occurrences of needle in text (overlapping ones counted).
inline size_t CountOf(const std::string& text, const std::string& needle) {
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
}
