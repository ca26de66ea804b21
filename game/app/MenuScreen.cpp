/*
 * A screen counts as loaded once the resource manager reports no loading.
 */
#include "game/app/MenuScreen.h"

#include "engine/resource/ResourceManager.h"

bool MenuScreen::IsLoaded() { return !ResourceManager::IsLoading(); }
