#pragma once
// Old home of the byte writer; fixtures written against it keep building.
#include "authoring/ByteWriter.h"
