#include "game/ui/GameWidgets.h"

#include "engine/core/ByteOrder.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuFormat.h"
#include "game/ui/ProceduralImage.h"
#include "game/ui/ScrollBox.h"

namespace {

// The definition's class name and its parent in the menu (null when negative).
template <typename WidgetClass>
Widget* CreateFromDefinition(Menu* menu, const WidgetDefinition* definition, const void* fileStart) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(definition);
    const uint8_t* typeData = static_cast<const uint8_t*>(fileStart) + ReadLE32(bytes + kWidgetTypeData);
    char className[kMenuNameSize];
    CopyNameField(className, typeData, kMenuNameSize);
    Widget* parent = menu->GetWidget(static_cast<int16_t>(ReadLE16(bytes + kWidgetParent)));
    WidgetClass* widget = new WidgetClass(menu, parent, className);
    widget->ApplyDefinition(bytes);
    return widget;
}

}  // namespace

Widget* CreateScrollBox(Menu* menu, const WidgetDefinition* definition, const void* fileStart) {
    return CreateFromDefinition<ScrollBox>(menu, definition, fileStart);
}

Widget* CreateProceduralImage(Menu* menu, const WidgetDefinition* definition, const void* fileStart) {
    return CreateFromDefinition<ProceduralImage>(menu, definition, fileStart);
}
