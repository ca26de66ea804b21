#pragma once
// The beat type factory: the template class of each beat type id a library
// record names, built from the record's data block.

#include <cstdint>

class BeatTemplate;
struct BeatLibraryData;
struct BeatLibraryRecord;

namespace BeatLibrary {

// Ids 1 to 96 except 6, 7, 8, 10, 11, 14, 16, 17, 32 and 86.
bool IsSupportedType(int32_t type);

// A new template of the record's type, owned by the caller: named after the
// record, with bounds (-w / 2, 0, w, h) from the block's width and height
// and, as the type takes them, the block's scene lists, approach velocity,
// params and the two values at 1764 and 1768; spawn mode 0, hidden on
// freeze. Fatal "BeatLibrary: unsupported beat type %d" for another id.
BeatTemplate* CreateTemplate(const BeatLibraryRecord& record, const BeatLibraryData& data);

}  // namespace BeatLibrary
