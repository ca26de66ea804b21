// Reading and writing a save slot's file through the SaveFile container.

#include "engine/core/Str.h"
#include "engine/platform/SaveFile.h"
#include "engine/platform/SaveSlot.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Log.h"

bool SaveSlot::WriteFile() {
    Path path;
    if (!GetPathName(path)) {
        LogMessage("save: no file name for slot %s", name);
        return false;
    }
    // The container replaces the file as a whole (temporary file, sync, rename).
    SaveFile file(title, description, extraData, mainData);
    return file.WriteToFile(path.text);
}

bool SaveSlot::ReadFile() {
    ReleaseData();
    Path path;
    if (!GetPathName(path)) {
        LogMessage("save: no file name for slot %s", name);
        return false;
    }
    SaveFile file;
    if (!file.ReadFromFile(path.text)) return false;
    StrCopy(title, file.title, sizeof title);
    StrCopy(description, file.description, sizeof description);
    if (file.extraData != nullptr) extraData = DataBuffer::Clone(*file.extraData);
    if (file.mainData != nullptr) mainData = DataBuffer::Clone(*file.mainData);
    return true;
}
