#pragma once
// The players' run records, made at game start-up. There are none yet.

void CreateRunRecords();
void DestroyRunRecords();
