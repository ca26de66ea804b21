/*
 * Two factories turn a definition inside a loaded menu file into a game widget: each reads the
 * class name and the parent from the raw bytes, constructs the widget with them and then applies
 * the definition to it.
 */
#include "game/ui/GameWidgets.h"

#include "engine/core/ByteOrder.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuFormat.h"
#include "game/ui/ProceduralImage.h"
#include "game/ui/ScrollBox.h"

Widget* CreateScrollBox(Menu* menu, const WidgetDefinition* definition, const void* fileStart) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(definition);
    // The type data is found by an offset counted from fileStart, not from the definition.
    const uint8_t* typeData = static_cast<const uint8_t*>(fileStart) + ReadLE32(bytes + kWidgetTypeData);
    char className[kMenuNameSize];
    CopyNameField(className, typeData, kMenuNameSize);
    // The index is signed: 0xFFFF reaches GetWidget as -1, not as 65535.
    Widget* parent = menu->GetWidget(static_cast<int16_t>(ReadLE16(bytes + kWidgetParent)));
    ScrollBox* box = new ScrollBox(menu, parent, className);
    box->ApplyDefinition(bytes);
    return box;
}

Widget* CreateProceduralImage(Menu* menu, const WidgetDefinition* definition, const void* fileStart) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(definition);
    const uint8_t* typeData = static_cast<const uint8_t*>(fileStart) + ReadLE32(bytes + kWidgetTypeData);
    char className[kMenuNameSize];
    CopyNameField(className, typeData, kMenuNameSize);
    Widget* parent = menu->GetWidget(static_cast<int16_t>(ReadLE16(bytes + kWidgetParent)));
    ProceduralImage* image = new ProceduralImage(menu, parent, className);
    image->ApplyDefinition(bytes);
    return image;
}
