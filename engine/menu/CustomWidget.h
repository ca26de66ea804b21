#pragma once
// The base of widget classes the game defines (type 7), made through the
// registry of MenuSystem.h by the class name in the type data. A plain one,
// for a class nobody registered, is inert: it draws and does nothing, and
// its children are built and drawn as any others.

#include "engine/menu/Widget.h"

class CustomWidget : public Widget {
public:
    // Fatal through the bounded copy for a class name of 32 characters or more.
    CustomWidget(Menu* menu_, Widget* parent_, const char* className_);
    int GetType() const override { return kWidgetCustom; }

    char className[kMenuNameSize] = {};
};
