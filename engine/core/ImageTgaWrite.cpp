// Writing an image as a TGA file: run-length encoded when the picture
// repeats enough for that to pay, uncompressed otherwise.

#include <cstring>

#include "engine/core/Image.h"
#include "engine/core/TgaHeader.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Log.h"

namespace {

constexpr uint32_t kMaxPacketPixels = 128;

// Writes pixels into a buffer of fixed capacity; Fits is asked before each
// piece so nothing is ever written past the end.
class TgaOutput {
public:
    TgaOutput(const Image& image, DataBuffer* buffer, uint32_t storedBytes)
        : m_image(image), m_buffer(buffer), m_storedBytes(storedBytes) {}

    bool Fits(uint64_t bytes) const { return bytes <= static_cast<uint64_t>(m_buffer->capacity) - m_buffer->used; }

    void Byte(uint8_t value) { m_buffer->data[m_buffer->used++] = value; }

    // Colour pixels go out blue, green, red and, at 32 bits, alpha; every
    // other format as its own bytes.
    void Pixel(const uint8_t* pixel) {
        uint8_t* out = m_buffer->data + m_buffer->used;
        if (m_image.format == ImageFormat::Rgba8) {
            out[0] = pixel[2];
            out[1] = pixel[1];
            out[2] = pixel[0];
            if (m_storedBytes == 4) out[3] = pixel[3];
        } else {
            memcpy(out, pixel, m_storedBytes);
        }
        m_buffer->used += m_storedBytes;
    }

    void Header(uint8_t imageType) {
        TgaHeader header;
        header.imageType = imageType;
        header.width = static_cast<uint16_t>(m_image.width);
        header.height = static_cast<uint16_t>(m_image.height);
        header.pixelDepth = static_cast<uint8_t>(m_storedBytes * 8);
        header.descriptor = m_image.hasAlpha ? (kTgaDescriptorTopDown | kTgaDescriptorAlpha8) : kTgaDescriptorTopDown;
        WriteTgaHeader(m_buffer->data + m_buffer->used, header);
        m_buffer->used += kTgaHeaderSize;
    }

    uint32_t StoredBytes() const { return m_storedBytes; }

private:
    const Image& m_image;
    DataBuffer* m_buffer;
    uint32_t m_storedBytes;
};

bool SamePixel(const Image& image, const uint8_t* a, const uint8_t* b) {
    return memcmp(a, b, image.bytesPerPixel) == 0;
}

uint64_t CountRepeats(const Image& image) {
    const uint64_t pixelCount = static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height);
    uint64_t repeats = 0;
    for (uint64_t i = 1; i < pixelCount; ++i) {
        const uint8_t* pixel = image.pixels + i * image.bytesPerPixel;
        if (SamePixel(image, pixel, pixel - image.bytesPerPixel)) ++repeats;
    }
    return repeats;
}

// Raw packets of up to 128 pixels for columns [begin, end) of a row.
bool WriteRawPackets(TgaOutput& out, const uint8_t* row, const Image& image, int32_t begin, int32_t end) {
    while (begin < end) {
        const uint32_t count = static_cast<uint32_t>(end - begin) < kMaxPacketPixels
                                   ? static_cast<uint32_t>(end - begin)
                                   : kMaxPacketPixels;
        if (!out.Fits(1 + static_cast<uint64_t>(count) * out.StoredBytes())) return false;
        out.Byte(static_cast<uint8_t>(count - 1));
        for (uint32_t i = 0; i < count; ++i) out.Pixel(row + static_cast<size_t>(begin + i) * image.bytesPerPixel);
        begin += static_cast<int32_t>(count);
    }
    return true;
}

// Length of the run of equal pixels starting at column, at most 128 and
// never past the end of the row.
int32_t RunLength(const Image& image, const uint8_t* row, int32_t column) {
    const uint8_t* first = row + static_cast<size_t>(column) * image.bytesPerPixel;
    int32_t length = 1;
    while (column + length < image.width && length < static_cast<int32_t>(kMaxPacketPixels) &&
           SamePixel(image, first, first + static_cast<size_t>(length) * image.bytesPerPixel))
        ++length;
    return length;
}

// Packets never cross a row. A run pays when it is longer than 8 bytes'
// worth of pixels; shorter repeats go out inside raw packets.
bool WriteRunLengthRow(TgaOutput& out, const Image& image, int32_t y) {
    const uint8_t* row = image.PixelAt(0, y);
    const int32_t minRun = static_cast<int32_t>(8 / image.bytesPerPixel);
    int32_t position = 0;
    while (position < image.width) {
        int32_t runStart = position;
        int32_t runLength = 0;
        while (runStart < image.width) {
            runLength = RunLength(image, row, runStart);
            if (runLength > minRun) break;
            // No longer run can start inside a short one.
            runStart += runLength;
        }
        if (runStart >= image.width) return WriteRawPackets(out, row, image, position, image.width);
        if (!WriteRawPackets(out, row, image, position, runStart)) return false;
        if (!out.Fits(1 + static_cast<uint64_t>(out.StoredBytes()))) return false;
        out.Byte(static_cast<uint8_t>((runLength - 1) | 0x80));
        out.Pixel(row + static_cast<size_t>(runStart) * image.bytesPerPixel);
        position = runStart + runLength;
    }
    return true;
}

// Null when the run-length data do not fit in half of the pixel bytes.
DataBuffer* EncodeRunLength(const Image& image) {
    const uint64_t pixelCount = static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height);
    const uint64_t budget = image.bytesPerPixel * pixelCount / 2;
    if (budget < kTgaHeaderSize) return nullptr;
    const uint32_t storedBytes = image.format == ImageFormat::Rgba8 && !image.hasAlpha ? 3 : image.bytesPerPixel;
    DataBuffer* buffer = DataBuffer::Create(static_cast<uint32_t>(budget));
    TgaOutput out(image, buffer, storedBytes);
    out.Header(image.format == ImageFormat::Grey ? kTgaTypeRunLengthGrey : kTgaTypeRunLengthColour);
    for (int32_t y = 0; y < image.height; ++y) {
        if (!WriteRunLengthRow(out, image, y)) {
            buffer->Release();
            return nullptr;
        }
    }
    return buffer;
}

DataBuffer* EncodeUncompressed(const Image& image) {
    const uint64_t pixelCount = static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height);
    DataBuffer* buffer = DataBuffer::Create(static_cast<uint32_t>(kTgaHeaderSize + pixelCount * image.bytesPerPixel));
    TgaOutput out(image, buffer, image.bytesPerPixel);
    out.Header(image.format == ImageFormat::Grey ? kTgaTypeGrey : kTgaTypeColour);
    for (uint64_t i = 0; i < pixelCount; ++i) out.Pixel(image.pixels + i * image.bytesPerPixel);
    return buffer;
}

}  // namespace

DataBuffer* Image::EncodeTGA() const {
    // TGA keeps each side in 16 bits, and the whole file must fit a buffer.
    const uint64_t fileBytes = kTgaHeaderSize + static_cast<uint64_t>(PixelDataSize());
    if (width > 0xFFFF || height > 0xFFFF || fileBytes > UINT32_MAX) {
        LogMessage("image: %dx%d image is too large for a TGA file", width, height);
        return nullptr;
    }
    const uint64_t pixelCount = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (CountRepeats(*this) >= pixelCount / 10) {
        if (DataBuffer* encoded = EncodeRunLength(*this)) return encoded;
    }
    return EncodeUncompressed(*this);
}
