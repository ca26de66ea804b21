#pragma once
// A named save of the user: a title, a description and two data blobs, kept
// as one SaveFile container in "<data directory>/<name>.sav". Reads and
// writes happen at once, but their success is announced to the platform
// services' listeners only in the next PlatformServices::Update, so callers
// treat both as asynchronous. Main thread only.

#include <cstdint>

#include "engine/core/Path.h"

class DataBuffer;
class UserProfile;

class SaveSlot {
public:
    // Releases both buffers; never touches the file.
    virtual ~SaveSlot();

    SaveSlot(const SaveSlot&) = delete;
    SaveSlot& operator=(const SaveSlot&) = delete;

    const char* GetName() const { return name; }
    const char* GetTitle() const { return title; }
    const char* GetDescription() const { return description; }
    UserProfile* GetOwner() const { return owner; }
    // Bounded copies (31 and 63 characters); false when cut.
    bool SetTitle(const char* text);
    bool SetDescription(const char* text);
    // Replaces the main blob with a copy of size bytes.
    void SetMainData(const void* bytes, uint32_t size);
    // Replaces the extra blob with a copy of buffer; null leaves none.
    void SetExtraData(const DataBuffer* buffer);
    // The blobs, or null; the slot keeps its references.
    DataBuffer* GetMainData() const { return mainData; }
    DataBuffer* GetExtraData() const { return extraData; }

    // The slot's file name; false when there is no data directory or the name
    // does not fit.
    virtual bool GetPathName(Path& out) const = 0;

    // Replaces the slot's file with a container of the title, description and
    // both blobs (temporary file, sync, rename); true on success.
    bool WriteFile();
    // WriteFile; a success is announced in the next update.
    bool Save();
    // A write succeeded and has not been announced yet.
    bool HasSaveCompleted() const { return saveDone != 0; }
    // Releases both blobs, then reads the slot's file; on success takes its
    // title, description and copies of its blobs. Failures (logged by the
    // container) leave the slot without blobs.
    bool ReadFile();
    // ReadFile; a success is announced in the next update.
    bool Load();
    // A read succeeded and has not been announced yet.
    bool HasLoadCompleted() const { return loadDone != 0; }

    // Announces a finished write (OnSaveSlotSaved), then a finished read
    // (OnSaveSlotLoaded), to every listener, clearing the flags.
    void DispatchResults();

protected:
    explicit SaveSlot(UserProfile* owner);
    void ReleaseData();

    // NOLINTBEGIN(readability-identifier-naming): the slot's fields by their own names
    UserProfile* owner;     // not owned
    DataBuffer* mainData;   // one reference, or null
    DataBuffer* extraData;  // one reference, or null
    char name[32];          // also the file name without ".sav"
    char title[32];
    char description[64];
    uint8_t saveDone;
    uint8_t loadDone;
    // NOLINTEND(readability-identifier-naming)
};

// A save slot stored in the per-user data directory.
class LocalSaveSlot : public SaveSlot {
public:
    // Fatal when name has 32 or more characters; the name is cut at its first '.'.
    LocalSaveSlot(UserProfile* owner, const char* name);
    ~LocalSaveSlot() override = default;

    // "<data directory>/<name>.sav".
    bool GetPathName(Path& out) const override;
    // Deletes the slot's file (logged on failure); true on success.
    bool DeleteFile();
};
