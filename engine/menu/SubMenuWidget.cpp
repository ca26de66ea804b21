#include "engine/menu/SubMenuWidget.h"

#include <cmath>

#include "engine/menu/Menu.h"

SubMenuWidget::~SubMenuWidget() {
    if (nested == nullptr) return;
    if (nested->root != nullptr) RemoveChild(nested->root);
    delete nested;
}

void SubMenuWidget::SetMenu(const char* path) {
    nested = Menu::CreateByName(path);
    if (nested->root != nullptr) AddChild(nested->root);
}

namespace {
// The sub-menu's size over the nested root's, the root's size kept away from 0.
float FillScale(float size_, float scale, float rootSize) {
    float sign = rootSize < 0.0f ? -1.0f : 1.0f;
    float magnitude = std::fabs(rootSize) > 0.001f ? std::fabs(rootSize) : 0.001f;
    return size_ * scale / (sign * magnitude);
}
}  // namespace

void SubMenuWidget::Update(float dt) {
    Widget::Update(dt);
    if (nested == nullptr || nested->root == nullptr) return;
    Widget* nestedRoot = nested->root;
    // Out of the children while its own menu advances it, then back as the
    // last child, drawn over its siblings.
    RemoveChild(nestedRoot);
    nested->Update(dt);
    AddChild(nestedRoot);
    nestedRoot->SetScale(FillScale(size[0], transform.scale.x, nestedRoot->size[0]),
                         FillScale(size[1], transform.scale.y, nestedRoot->size[1]));
}
