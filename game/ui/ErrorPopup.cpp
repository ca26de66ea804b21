#include "game/ui/ErrorPopup.h"

#include "engine/platform/ErrorBox.h"

namespace ErrorPopup {

bool IsBlockingInput() { return ErrorBox::GetFirst() != nullptr; }

void ShowNotice(int) {}

void Accept() {}

void Decline() {}

void RefreshButtonPrompts(bool) {}

}  // namespace ErrorPopup

void UpdatePopups(float) {}

void DrawPopups() {}
