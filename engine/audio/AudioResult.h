#pragma once
// Result codes of the audio layer's calls. Every call returns one: 0 is
// success, kAudioErrorInvalidHandle (36) is a null, stale or released
// handle; the rest are the layer's own. Codes outside 0 to 95 are not the
// layer's and read "Unknown error.".

constexpr int kAudioOk = 0;
constexpr int kAudioErrorNotStarted = 1;      // the system's start call has not run
constexpr int kAudioErrorAlreadyStarted = 2;  // the system was started before
constexpr int kAudioErrorBadArgument = 3;     // a null pointer or a value out of range
constexpr int kAudioErrorBadProject = 4;      // the project data fail their checks
constexpr int kAudioErrorBadBank = 5;         // the bank data fail their checks
constexpr int kAudioErrorNoGroup = 6;         // no group of that index or name
constexpr int kAudioErrorNoEvent = 7;         // no event of that id
constexpr int kAudioErrorNoBank = 8;          // no added bank holds the group's samples
constexpr int kAudioErrorBankMismatch = 9;    // the bank's entries are not the group's events
constexpr int kAudioErrorBankExists = 10;     // a bank of that name was added already
constexpr int kAudioErrorUnknownBank = 11;    // no bank of that name was added
constexpr int kAudioErrorInfoOnly = 12;       // the handle describes an event; it plays nothing
constexpr int kAudioErrorNoVoice = 13;        // the event has no voice of that index
constexpr int kAudioErrorVoicesBusy = 14;     // starting would pass the system's voice limit
constexpr int kAudioErrorOutOfMemory = 15;    // the memory budget would be passed
constexpr int kAudioErrorSystemExists = 16;   // only one system exists at a time
constexpr int kAudioErrorBadPosition = 17;    // a position past the event's end
constexpr int kAudioErrorInvalidHandle = 36;
constexpr int kAudioResultCodeCount = 96;

// The text of a result code; never null.
const char* GetAudioResultText(int result);
