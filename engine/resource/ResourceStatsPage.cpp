/*
 * Defines the page's draw step, which puts nothing on screen.
 */
#include "engine/resource/ResourceStatsPage.h"

void ResourceStatsPage::Draw() {}
