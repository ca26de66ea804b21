#pragma once
// The file layer: queries and operations on files and directories.

// Creates the directory and every missing parent; true when it exists afterwards.
bool CreateDirectories(const char* path);
