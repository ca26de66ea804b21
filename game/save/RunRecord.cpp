#include "game/save/RunRecord.h"

void CreateRunRecords() {}

void DestroyRunRecords() {}
