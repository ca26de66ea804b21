#pragma once
// The current world and level are the world registry's.

#include "game/levels/Worlds.h"
