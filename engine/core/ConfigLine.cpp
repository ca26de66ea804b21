/*
 * Scans a line once from left to right and returns as soon as its kind is settled. The pointer is
 * compared with the end before each read, so the line needs no terminator. Key and value are
 * written after the last check, so the other results leave them untouched.
 */
#include "engine/core/ConfigLine.h"

#include <cstring>

namespace {

bool IsLineSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsKeyChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

ConfigLineKind ParseConfigLine(const char* line, size_t length, char* key, char* value) {
    const void* zero = memchr(line, '\0', length);
    if (zero != nullptr) length = static_cast<size_t>(static_cast<const char*>(zero) - line);
    const char* at = line;
    const char* end = line + length;

    while (at < end && IsLineSpace(*at)) ++at;
    if (at == end) return ConfigLineKind::kBlank;
    if (*at == '#') return ConfigLineKind::kComment;

    const char* keyStart = at;
    while (at < end && IsKeyChar(*at)) ++at;
    const size_t keyLength = static_cast<size_t>(at - keyStart);
    // The longest key is 31 characters, since the terminator takes the 32nd byte.
    if (keyLength == 0 || keyLength >= kConfigTextSize) return ConfigLineKind::kInvalid;
    // "Key=value" has no separator and is not a setting.
    if (at == end || !IsLineSpace(*at)) return ConfigLineKind::kInvalid;
    ++at;
    while (at < end && IsBlank(*at)) ++at;
    if (at == end || *at != '=') return ConfigLineKind::kInvalid;
    ++at;
    while (at < end && IsBlank(*at)) ++at;

    const char* valueStart = at;
    while (at < end && *at != '\r' && *at != '\n') ++at;
    // "Width = 800 " gives the value "800 " with its blank, and "Width =" gives an empty value,
    // which is valid.
    const size_t valueLength = static_cast<size_t>(at - valueStart);
    if (valueLength >= kConfigTextSize) return ConfigLineKind::kInvalid;

    memcpy(key, keyStart, keyLength);
    key[keyLength] = '\0';
    memcpy(value, valueStart, valueLength);
    value[valueLength] = '\0';
    return ConfigLineKind::kSetting;
}
