/*
 * Keeps a table from class name to factory, filled at registration and scanned in the same order
 * at lookup; each name is copied in, so the caller's string need not outlive the call.
 */
#include "engine/menu/MenuSystem.h"

#include "engine/core/DynArray.h"
#include "engine/core/Str.h"
#include "engine/menu/MenuResource.h"

namespace {
constexpr int kClassNameSize = 32;

struct CustomWidgetClass {
    char name[kClassNameSize];
    CustomWidgetFactory factory;
};

DynArray<CustomWidgetClass> g_classes;
}  // namespace

void InitMenuSystem() { MenuResource::RegisterType(); }

void ShutdownMenuSystem() {
    MenuResource::UnregisterType();
    // The storage stays until the program ends.
    g_classes.Empty();
}

void RegisterCustomWidget(const char* name, CustomWidgetFactory factory) {
    CustomWidgetClass entry;
    StrCopyOrDie(entry.name, name, kClassNameSize);
    entry.factory = factory;
    g_classes.Append(entry);
}

CustomWidgetFactory FindCustomWidgetFactory(const char* name) {
    // A name registered twice keeps both entries, and the scan stops at the earlier one.
    for (const CustomWidgetClass& entry : g_classes)
        if (StrEqual(entry.name, name)) return entry.factory;
    return nullptr;
}
