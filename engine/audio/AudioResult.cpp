/*
 * Maps the audio layer's result codes to fixed English sentences through a table searched by code,
 * so the order of its rows does not matter. The answers are string literals, which callers may
 * keep and must not free.
 */
#include "engine/audio/AudioResult.h"

namespace {

struct ResultText {
    int code;
    const char* text;
};

const ResultText kTexts[] = {
    {kAudioOk, "Success."},
    {kAudioErrorNotStarted, "The audio system has not been started."},
    {kAudioErrorAlreadyStarted, "The audio system was started already."},
    {kAudioErrorBadArgument, "An argument is null or out of range."},
    {kAudioErrorBadProject, "The project data are damaged or of another version."},
    {kAudioErrorBadBank, "The bank data are damaged or of another version."},
    {kAudioErrorNoGroup, "The project has no group of that index or name."},
    {kAudioErrorNoEvent, "The project has no event of that id."},
    {kAudioErrorNoBank, "No added bank holds the samples of this group."},
    {kAudioErrorBankMismatch, "The bank's entries do not match the group's events."},
    {kAudioErrorBankExists, "A bank of that name was added already."},
    {kAudioErrorUnknownBank, "No bank of that name was added."},
    {kAudioErrorInfoOnly, "The handle describes an event and plays nothing."},
    {kAudioErrorNoVoice, "The event has no voice of that index."},
    {kAudioErrorVoicesBusy, "Every voice of the audio system is in use."},
    {kAudioErrorOutOfMemory, "The audio memory budget is spent."},
    {kAudioErrorSystemExists, "An audio system exists already."},
    {kAudioErrorBadPosition, "The position lies past the event's end."},
    {kAudioErrorInvalidHandle, "The handle is null, stale or released."},
};

}  // namespace

const char* GetAudioResultText(int result) {
    // Range check before the search: -1 and 96 both read "Unknown error.", as they lie outside 0
    // to 95.
    if (result < 0 || result >= kAudioResultCodeCount) return "Unknown error.";
    for (const ResultText& entry : kTexts)
        if (entry.code == result) return entry.text;
    // In range but without a row, such as 20: the table covers 0 to 17 and 36. A new code needs
    // its own row above, or it ends here.
    return "Unassigned audio result code.";
}
