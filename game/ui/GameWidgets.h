#pragma once
// The game's own widget classes, which the engine start-up registers under
// "ScrollBox" and "ProceduralImage". The scroll box's factory makes nothing
// yet, which leaves an inert custom widget in its place.

class Menu;
class Widget;
struct WidgetDefinition;

Widget* CreateScrollBox(Menu* menu, const WidgetDefinition* definition, const void* fileStart);
Widget* CreateProceduralImage(Menu* menu, const WidgetDefinition* definition, const void* fileStart);
