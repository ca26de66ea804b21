#pragma once
// The menu framework's start and end, and the registry of custom widget
// classes that menus create by class name. Main thread only.

class Menu;
class Widget;
struct WidgetDefinition;

// Makes a widget of a custom class for a menu being built: the menu, the
// widget's definition (its 132 checked bytes in the file, read with the
// offsets of MenuFormat.h), and the start of the menu file it comes from.
// The factory takes the menu's widget at the definition's parent index as
// parent, reads its type data after the class name and applies the
// definition; a factory that makes nothing gets an inert custom widget.
using CustomWidgetFactory = Widget* (*)(Menu* menu, const WidgetDefinition* definition, const void* fileStart);

// At engine start-up, before the application registers its widget classes:
// registers the menu resource type 11 ("qzmenu").
void InitMenuSystem();
// Unregisters the menu type and empties the registry.
void ShutdownMenuSystem();

// Appends a class; fatal through the bounded copy for a name of 32
// characters or more.
void RegisterCustomWidget(const char* name, CustomWidgetFactory factory);
// The factory of the first class registered under exactly that name, or null.
CustomWidgetFactory FindCustomWidgetFactory(const char* name);
