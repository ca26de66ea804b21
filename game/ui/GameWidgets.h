#pragma once
// The game's own widget classes, which the engine start-up registers under
// "ScrollBox" and "ProceduralImage".

class Menu;
class Widget;
struct WidgetDefinition;

Widget* CreateScrollBox(Menu* menu, const WidgetDefinition* definition, const void* fileStart);
Widget* CreateProceduralImage(Menu* menu, const WidgetDefinition* definition, const void* fileStart);
