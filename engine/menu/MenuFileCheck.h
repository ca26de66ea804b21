#pragma once
// Checks a menu file before anything is built from it: the header, every
// table, type-data block, navigation and binding table and string against the
// file's bytes, every name field for its terminator, and every index a record
// holds against its table. The widgets are then read in place without further
// checks. It reports the first problem instead of stopping, so that the
// loader decides how to fail and a fuzzer can feed any bytes.

#include <cstddef>
#include <cstdint>

#include "engine/core/ReadResult.h"

// The material records and embedded animation data are checked by their own
// readers; a binding's clip index is checked once the animation is loaded.
// FailBadFile("MenuResource", ...) turns the result into
// "MenuResource: version mismatch (%d != %d)", the bounded copy's message for
// a name that fills its field, or "MenuResource: bad file %s (%s)".
ReadResult CheckMenuData(const uint8_t* data, size_t size);
