#pragma once

void DispatchBeatContacts();
