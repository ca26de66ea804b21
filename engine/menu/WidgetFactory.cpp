/*
 * Reads the type number from a widget's packed definition and builds the matching widget class.
 * The built-in cases look up the parent in the menu as it stands, construct the widget, apply the
 * definition and then any type data. Custom widgets take a second path, where a registered factory
 * gets the first chance and a plain CustomWidget is the fallback.
 */
#include "engine/menu/WidgetFactory.h"

#include "engine/core/ByteOrder.h"
#include "engine/menu/ButtonWidget.h"
#include "engine/menu/CustomWidget.h"
#include "engine/menu/GroupWidget.h"
#include "engine/menu/ImageWidget.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/SliderWidget.h"
#include "engine/menu/SubMenuWidget.h"
#include "engine/menu/TextWidget.h"
#include "engine/platform/os/FatalError.h"

namespace {

// The cast to int16_t keeps the sign: a stored 0xFFFF is index -1, which means no parent, rather
// than 65535.
Widget* ParentOf(Menu* menu, const uint8_t* definition) {
    return menu->GetWidget(static_cast<int16_t>(ReadLE16(definition + kWidgetParent)));
}

}  // namespace

Widget* CreateWidget(Menu* menu, MenuResource* resource, const uint8_t* definition, const uint8_t* fileData) {
    int type = static_cast<int16_t>(ReadLE16(definition + kWidgetType));
    // The offset counts from the start of the file, not from the definition. A group never reads
    // its type data.
    const uint8_t* typeData = fileData + ReadLE32(definition + kWidgetTypeData);
    Widget* parent = ParentOf(menu, definition);
    switch (type) {
        case kWidgetImage: {
            ImageWidget* image = new ImageWidget(menu, parent);
            image->ApplyDefinition(definition);
            image->ApplyTypeData(typeData);
            return image;
        }
        case kWidgetButton: {
            ButtonWidget* button = new ButtonWidget(menu, parent);
            button->ApplyDefinition(definition);
            button->ApplyTypeData(typeData, fileData);
            return button;
        }
        case kWidgetGroup: {
            GroupWidget* group = new GroupWidget(menu, parent);
            group->ApplyDefinition(definition);
            return group;
        }
        case kWidgetText: {
            TextWidget* text = new TextWidget(menu, parent);
            text->ApplyDefinition(definition);
            text->ApplyTypeData(resource, typeData);
            return text;
        }
        case kWidgetSlider: {
            SliderWidget* slider = new SliderWidget(menu, parent);
            slider->ApplyDefinition(definition);
            slider->ApplyTypeData(typeData, fileData);
            return slider;
        }
        case kWidgetSubMenu: {
            SubMenuWidget* host = new SubMenuWidget(menu, parent);
            host->ApplyDefinition(definition);
            // Here the type data is itself the text handed over, with no structure to unpack.
            host->SetMenu(reinterpret_cast<const char*>(typeData));
            return host;
        }
        case kWidgetCustom:
            return CreateCustomWidget(menu, definition, fileData);
        default:
            FatalError("widget: unsupported type %d", type);
    }
}

Widget* CreateCustomWidget(Menu* menu, const uint8_t* definition, const uint8_t* fileData) {
    const uint8_t* typeData = fileData + ReadLE32(definition + kWidgetTypeData);
    char className[kMenuNameSize];
    CopyNameField(className, typeData, kMenuNameSize);
    if (CustomWidgetFactory factory = FindCustomWidgetFactory(className)) {
        // A factory's widget is returned as it is: parent and definition are not applied here, so
        // the factory has to see to both. Null falls through to the inert widget.
        if (Widget* made = factory(menu, reinterpret_cast<const WidgetDefinition*>(definition), fileData)) return made;
    }
    // Inert, but found by name, and its children are built and drawn.
    CustomWidget* widget = new CustomWidget(menu, ParentOf(menu, definition), className);
    widget->ApplyDefinition(definition);
    return widget;
}
