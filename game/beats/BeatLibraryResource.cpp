/*
 * Both functions have empty bodies, so calling them changes nothing.
 */
#include "game/beats/BeatLibraryResource.h"

void RegisterBeatLibraryResourceType() {}

void UnregisterBeatLibraryResourceType() {}
