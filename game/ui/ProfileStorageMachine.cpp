#include "game/ui/ProfileStorageMachine.h"

namespace ProfileStorageMachine {

void Update() {}

}  // namespace ProfileStorageMachine
