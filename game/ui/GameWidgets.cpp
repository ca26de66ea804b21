#include "game/ui/GameWidgets.h"

Widget* CreateScrollBox(Menu*, const WidgetDefinition*, const void*) { return nullptr; }

Widget* CreateProceduralImage(Menu*, const WidgetDefinition*, const void*) { return nullptr; }
