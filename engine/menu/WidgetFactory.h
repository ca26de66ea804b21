#pragma once
// Turns a menu file's widget definitions into widgets while a Menu is
// built. Main thread only.

#include <cstdint>

class Menu;
class MenuResource;
class Widget;

// The widget of a checked definition under the menu's widget at its parent
// index (none when negative), with its definition and type data applied;
// never null. Fatal "widget: unsupported type %d" for a type outside 1 to 7.
Widget* CreateWidget(Menu* menu, MenuResource* resource, const uint8_t* definition, const uint8_t* fileData);
// The first registered factory of the type data's class name makes it; a
// class nobody registered, or a factory that makes nothing, gives an inert
// CustomWidget named by its class with the definition applied.
Widget* CreateCustomWidget(Menu* menu, const uint8_t* definition, const uint8_t* fileData);
