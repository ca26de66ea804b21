#pragma once
// A list of named four-float shader parameters, as materials and scenes keep
// them and hand them to the render device. Names are unique in a list.

#include "engine/core/DynArray.h"
#include "engine/render/ShaderParameter.h"

struct ShaderParameterList {
    // Empty.
    void Init() { entries.Clear(); }
    bool IsEmpty() const { return entries.IsEmpty(); }
    // Count 0; the storage stays allocated.
    void Clear() { entries.Empty(); }
    // Replaces the value of the entry with exactly that name, else appends
    // one. Fatal through StrCopyOrDie for a name of 32 characters or more.
    void Set(const char* name, const float value[4]);
    // The entry of that name, or null.
    const ShaderParameter* Find(const char* name) const;

    DynArray<ShaderParameter> entries;
};
