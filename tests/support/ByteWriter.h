#pragma once
#include "authoring/ByteWriter.h"
