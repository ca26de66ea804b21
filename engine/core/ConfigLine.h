#pragma once
// One line of a settings file: blank, comment, setting or invalid.
//
// A setting is a key of 1 to 31 letters or digits, at least one blank, tab,
// CR or LF, further blanks or tabs, '=', blanks or tabs, and a value that runs
// to the first CR, LF or the end of the line, trailing blanks included, of at
// most 31 characters. Leading blanks, tabs, CRs and LFs are skipped; a line
// holding nothing else is blank, one whose next character is '#' a comment.

#include <cstddef>

constexpr int kConfigTextSize = 32;  // key and value fields, terminator included

enum class ConfigLineKind {
    kBlank,
    kComment,
    kSetting,
    kInvalid,
};

// Classifies the length bytes at line (a whole line, of any length, with or
// without its line feed; a zero byte ends it early). For a setting, key and
// value (each kConfigTextSize bytes) receive the texts.
ConfigLineKind ParseConfigLine(const char* line, size_t length, char* key, char* value);
