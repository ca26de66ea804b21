#pragma once
// Reading "Gameplay/tune.data" into the global tuning table. The in-game
// screen's set-up has the loader read the file once, through the global
// loader reference.

class TuningLoader {
public:
    virtual ~TuningLoader() = default;
    // Reads "Gameplay/tune.data" at once, checks it and copies its values
    // into the tuned variables; true. Main thread, after the resource system
    // has started. A missing, short or damaged file is fatal (TuneDataResource.h).
    virtual bool Load() = 0;
};

// The global loader reference: set during static initialisation right after
// the tuning table is built, null again once exit has begun.
TuningLoader* GetTuningLoader();

// The loader of the global table (what the reference points to).
TuningLoader& GetTuneDataLoader();
