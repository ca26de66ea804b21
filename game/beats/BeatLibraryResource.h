#pragma once
// The beat library resource type ("beatlib"). Until libraries are read the
// type is not registered.

void RegisterBeatLibraryResourceType();
void UnregisterBeatLibraryResourceType();
