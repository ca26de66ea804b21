#include "game/ui/ErrorPopup.h"

#include "engine/platform/ErrorBox.h"

namespace ErrorPopup {

bool IsBlockingInput() { return ErrorBox::GetFirst() != nullptr; }

void ShowNotice(int) {}

}  // namespace ErrorPopup

void LoadPopupMenus() {}

void FreePopupMenus() {}

void UpdatePopups(float) {}

void DrawPopups() {}
