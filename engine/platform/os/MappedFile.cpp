/*
 * Maps one regular file at a time; fd, data and size are set together only once the mapping
 * succeeds, so a failed Open leaves the closed state.
 */
#include "engine/platform/os/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

MappedFile::~MappedFile() { Close(); }

bool MappedFile::Open(const char* path) {
    Close();
    // Non-blocking so that a FIFO cannot hang the open; it is refused below.
    int descriptor = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return false;
    struct stat info;
    void* mapped = MAP_FAILED;
    // An accepted length runs from 1 to 4294967295 bytes, because mmap rejects a length of 0 and
    // size holds 32 bits.
    if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<uint64_t>(info.st_size) <= UINT32_MAX)
        mapped = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_SHARED, descriptor, 0);
    if (mapped == MAP_FAILED) {
        close(descriptor);
        return false;
    }
    fd = descriptor;
    data = static_cast<const uint8_t*>(mapped);
    size = static_cast<uint32_t>(info.st_size);
    return true;
}

void MappedFile::Close() {
    if (fd < 0) return;
    munmap(const_cast<uint8_t*>(data), size);
    close(fd);
    fd = -1;
    data = nullptr;
    size = 0;
}
