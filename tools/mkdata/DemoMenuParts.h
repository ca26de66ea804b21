#pragma once
// The pieces every demo menu is put together from, so that the menus agree
// on colour packing, their plain material and how a fade is keyed.

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/MenuFileWriter.h"

// A colour as the menu and effect files pack it: red in the low byte.
uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a);
// A widget placed relative to its parent's centre.
MenuWidgetDef Widget(int type, const char* name, int parent, float x, float y, float width, float height);
// White centred text of the given pixel height.
MenuWidgetDef Label(const char* name, int parent, float x, float y, float width, const char* text, float pixels);
// An alpha animation of one widget through the keys (frame, value).
MenuAnimationDef AlphaAnimation(const std::string& name, int widget, std::vector<AnimKeyDef> keys);
// The untextured material the menus draw with, at index 0.
MaterialRecordDef PlainMaterial();
