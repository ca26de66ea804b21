#include "game/ui/ErrorPopup.h"

#include "engine/platform/ErrorBox.h"

namespace ErrorPopup {

bool IsBlockingInput() { return ErrorBox::GetFirst() != nullptr; }

}  // namespace ErrorPopup

void UpdatePopups(float) {}

void DrawPopups() {}
