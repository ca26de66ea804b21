#pragma once
// The file layer: queries and operations on files and directories. Paths are
// zero-terminated texts with '/' separators. Main thread only. Nothing here
// is fatal; failures are logged where stated and reported by the result.

#include <cstdint>

// stat succeeds (directories count).
bool FileExists(const char* path);
// Size in bytes from stat; 0 when stat fails.
int32_t GetFileSize(const char* path);
// Modification time in seconds since the epoch; -1 when stat fails.
int32_t GetFileModTime(const char* path);
bool IsDirectory(const char* path);

// Copies a regular file over to (created or emptied). A partly written target
// is left in place on failure; every failure is logged.
bool CopyFile(const char* from, const char* to);
// unlink; logs "file: error deleting %s" on failure.
bool DeleteFile(const char* path);
// The running program's file (the link /proc/self/exe) into size bytes;
// false when it cannot be read or does not fit.
bool GetExecutablePath(char* buffer, int size);
// getcwd into a buffer of 512 bytes; the buffer, or null when it does not fit.
char* GetWorkingDirectory(char* buffer);
// Creates the directory and any missing parents with mode 0700; true when it
// exists afterwards. Failures are logged.
bool CreateDirectories(const char* path);

// Writes "/tmp/qz%x" of the current time in seconds, cut to size; true when
// it fitted. The name is predictable: never create or open a file under it.
// Files are replaced with WriteFileAtomically.
bool MakeTempFileName(char* buffer, int size);

// Replaces path with size bytes as a whole: writes a temporary file made with
// mkstemp in the same directory, syncs it, renames it over path and syncs the
// directory. On failure (logged) the old file is untouched and the temporary
// file is removed. The new file has mode 0600. Temporary files of path that
// an earlier, killed write left ("<path>.XXXXXX", regular, not locked by a
// writer) are removed first.
bool WriteFileAtomically(const char* path, const void* data, uint32_t size);
