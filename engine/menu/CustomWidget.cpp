/*
 * A custom widget adds its own class name copy to Widget.
 */
#include "engine/menu/CustomWidget.h"

#include "engine/core/Str.h"

CustomWidget::CustomWidget(Menu* menu_, Widget* parent_, const char* className_) : Widget(menu_, parent_) {
    StrCopyOrDie(className, className_, kMenuNameSize);
}
