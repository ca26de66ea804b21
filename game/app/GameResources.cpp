/*
 * Two empty functions: calling either one registers and releases nothing.
 */
#include "game/app/GameResources.h"

void RegisterGameResourceTypes() {}

void ReleaseGameResources() {}
