#pragma once
// Steps of the resource manager's start-up and shutdown that live beside the
// parts they belong to. Only the manager's own files include this.

namespace ResourceManager {

// Destroys every registered type, releasing its default, and empties its slot.
void DestroyTypes();

}  // namespace ResourceManager
