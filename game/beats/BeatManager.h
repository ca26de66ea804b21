#pragma once
// The players' beat managers. There are none yet; the contact dispatch
// already hands the physics world's records to the beat templates.

// At game start-up and shutdown.
void CreateBeatManagers();
void DestroyBeatManagers();
void DispatchBeatContacts();
