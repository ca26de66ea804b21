#pragma once
// The demo "Gameplay/tune.data": the value of every row the file holds, as
// the tuning table's variables have it (their compiled-in defaults in a
// fresh program), so the demo data's tuning equals the defaults, except for
// gravity, which the file gives as played: downwards.

#include <string>

class TuneDataWriter;
class TuningTable;

// Sets the word of every row of table that the file holds from the row's
// variable: ints and floats bit for bit, bools 1 or 0.
void FillTuneData(const TuningTable& table, TuneDataWriter& writer);

// Writes the file of the global table as outDir/Gameplay/tune.data, with
// "Gravity - Normal" negated; false
// with a reason in *error.
bool WriteDemoTuning(const std::string& outDir, std::string* error);
