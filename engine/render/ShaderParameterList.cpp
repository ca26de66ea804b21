/*
 * Stores named values in a flat list searched from the front; names match exactly, including case.
 */
#include "engine/render/ShaderParameterList.h"

#include <cstring>

#include "engine/core/Str.h"

void ShaderParameterList::Set(const char* name, const float value[4]) {
    for (ShaderParameter& entry : entries) {
        if (std::strcmp(entry.name, name) != 0) continue;
        std::memcpy(entry.value, value, sizeof(entry.value));
        return;
    }
    ShaderParameter entry;
    StrCopyOrDie(entry.name, name, kShaderParameterNameSize);
    std::memcpy(entry.value, value, sizeof(entry.value));
    entries.Append(entry);
}

const ShaderParameter* ShaderParameterList::Find(const char* name) const {
    // The result points into entries, so it must not be kept across a Set that may append.
    for (const ShaderParameter& entry : entries)
        if (std::strcmp(entry.name, name) == 0) return &entry;
    return nullptr;
}
