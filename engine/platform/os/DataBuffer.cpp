#include "engine/platform/os/DataBuffer.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/os/Log.h"
#include "engine/platform/os/Memory.h"

namespace {
uint8_t* AllocateStorage(uint32_t alignment, uint32_t capacity) {
    // At least one byte, so that an empty file still has storage of its own.
    return static_cast<uint8_t*>(MemAllocAligned(alignment, capacity > 0 ? capacity : 1));
}
}  // namespace

DataBuffer::DataBuffer() : data(nullptr), used(0), capacity(0), alignment(4), ownsData(0) {}

DataBuffer::~DataBuffer() {
    if (ownsData != 0) MemFree(data);
    data = nullptr;
}

DataBuffer* DataBuffer::Create(uint32_t capacity) { return CreateAligned(4, capacity); }

DataBuffer* DataBuffer::CreateAligned(uint32_t alignment, uint32_t capacity) {
    DataBuffer* buffer = new DataBuffer();
    buffer->Allocate(capacity, alignment);
    return buffer;
}

DataBuffer* DataBuffer::Wrap(void* pointer, uint32_t size) {
    DataBuffer* buffer = new DataBuffer();
    buffer->data = static_cast<uint8_t*>(pointer);
    buffer->used = size;
    buffer->capacity = size;
    return buffer;
}

DataBuffer* DataBuffer::Clone(const DataBuffer& source) {
    DataBuffer* buffer = CreateAligned(source.alignment, source.capacity);
    if (source.used > 0) MemCopy(buffer->data, source.data, source.used);
    buffer->used = source.used;
    return buffer;
}

void DataBuffer::Allocate(uint32_t newCapacity, uint32_t newAlignment) {
    if (ownsData != 0) MemFree(data);
    alignment = newAlignment;
    data = AllocateStorage(alignment, newCapacity);
    used = 0;
    capacity = newCapacity;
    ownsData = 1;
}

void DataBuffer::Reserve(uint32_t newCapacity) {
    if (capacity >= newCapacity) return;
    uint8_t* storage = AllocateStorage(alignment, newCapacity);
    if (used > 0) MemCopy(storage, data, used);
    if (ownsData != 0) MemFree(data);
    data = storage;
    capacity = newCapacity;
    ownsData = 1;
}

DataBuffer* DataBuffer::ReadFile(const char* path) {
    // Non-blocking so that a FIFO cannot hang the open; only regular files
    // are read, since nothing else has a size to trust.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        LogMessage("file: %s is not a regular file; not read", path);
        close(fd);
        return nullptr;
    }
    if (static_cast<uint64_t>(info.st_size) > UINT32_MAX) {
        LogMessage("file: %s is too large (%lld bytes); not read", path, static_cast<long long>(info.st_size));
        close(fd);
        return nullptr;
    }
    const uint32_t size = static_cast<uint32_t>(info.st_size);
    DataBuffer* buffer = Create(size);
    uint32_t total = 0;
    while (total < size) {
        ssize_t got = read(fd, buffer->data + total, size - total);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += static_cast<uint32_t>(got);
    }
    close(fd);
    if (total != size) {
        // A shrunk file or a read error: handing on part of a file as if it
        // were whole would be worse than no file.
        buffer->Release();
        return nullptr;
    }
    buffer->used = total;
    return buffer;
}

bool DataBuffer::WriteFile(const char* path) const {
    FILE* file = fopen(path, "wb");
    if (file == nullptr) return false;
    bool ok = used == 0 || fwrite(data, 1, used, file) == used;
    // Buffered bytes reach the disk only at the close; a full disk shows up there.
    if (fclose(file) != 0) ok = false;
    return ok;
}
