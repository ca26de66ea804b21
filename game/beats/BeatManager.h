#pragma once
// What the beat managers do for the physics, until they are built: hand the
// contacts of the step to the beats.

// After the physics step: every record of the physics world's contact list
// whose instance has a body goes to its template's OnBlock (a touch of the
// blocking body), OnKick (a kick) and OnContact, and every record of the hit
// list to OnHit, each only while the instance is not done; both lists are
// emptied. Nothing without a physics world.
void DispatchBeatContacts();

// The four players' beat managers, made at game start and destroyed at
// shutdown; nothing until the managers exist.
void CreateBeatManagers();
void DestroyBeatManagers();
