/*
 * Answers the default load poll from the resource manager's global loading state.
 */
#include "game/ui/MenuScreen.h"

#include "engine/resource/ResourceManager.h"

bool MenuScreen::IsLoaded() { return !ResourceManager::IsLoading(); }
