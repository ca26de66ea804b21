#pragma once
// Reads a music file's bytes into MusicFileContents. Every count, offset and
// index is checked against the bytes before anything is built: a version
// other than 4 is a version mismatch; a short header, a sequence longer than
// 32, a table, chord range or note range outside the file, or a section whose
// chords together hold more notes than the note table has room for, or whose
// notes would take the note player more than kMostNoteLinkSteps to link
// (NoteLinkSteps.h), is bad data naming it. On a problem contents stays empty. Group names are read up
// to their terminator or the end of their 32-byte field.

#include <cstddef>
#include <cstdint>

#include "engine/core/ReadResult.h"
#include "game/sound/MusicData.h"

ReadResult ReadMusicFile(const uint8_t* data, size_t size, MusicFileContents& contents);
