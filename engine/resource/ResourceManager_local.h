#pragma once
// Steps of the resource manager's start-up and shutdown that live beside the
// parts they belong to. Only the manager's own files include this.

namespace ResourceManager {

// Empties every type slot without destroying anything (start-up).
void ClearTypeSlots();
// Destroys every registered type, releasing its default, and empties its slot.
void DestroyTypes();

}  // namespace ResourceManager
