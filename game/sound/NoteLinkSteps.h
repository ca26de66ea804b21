#pragma once
// What linking a chord table's notes costs the note player. Each chord record
// adds its notes' successor groups to those of its chord id and then links
// every group of that chord id again (NotePlayer::Load), so notes that repeat
// an id, and chords that repeat an id, make the work, and the followers it
// appends, grow with the cube of the groups. A damaged file may so hold a few
// kilobytes that would take minutes and gigabytes to load.

#include <cstdint>

#include "game/sound/MusicData.h"

// Far above what a music file needs in one section: a chord of 88 notes that
// each have 14 successors among them takes this many.
constexpr uint64_t kMostNoteLinkSteps = uint64_t{1} << 18;

// The inner steps of linking the table's notes (each also bounds one
// appended follower), counted until they pass limit; then some count above it.
uint64_t CountNoteLinkSteps(const MusicChordTable& table, uint64_t limit);
