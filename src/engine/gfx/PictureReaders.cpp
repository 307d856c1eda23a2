// What the picture readers share: the size caps, reading a file whole, the
// row flip, and the file-level JPEG and GIF readers.
#include "engine/gfx/PictureReaders.h"

#include <cstring>
#include <new>

#include "engine/core/FileStream.h"
#include "engine/core/String.h"

bool IsPictureSizeAllowed(int64_t width, int64_t height, int64_t maxPixels) {
    // Both sides come from 16- or 32-bit fields: the product cannot overflow.
    return width >= 1 && height >= 1 && width <= INT32_MAX && height <= INT32_MAX && width * height <= maxPixels;
}

bool ReadPictureFile(const String& path, std::vector<uint8_t>* out, int64_t maxBytes) {
    out->clear();
    // Unbuffered: the one read goes straight into *out.
    FileReader reader;
    if (!reader.Open(path, 0) || !reader.IsOpen()) {
        return false;
    }
    return ReadPictureStream(&reader, out, maxBytes);
}

bool ReadPictureStream(FileReader* reader, std::vector<uint8_t>* out, int64_t maxBytes) {
    out->clear();
    const int size = reader->GetSize();
    if (size < 0 || int64_t(size) > maxBytes) {
        return false;
    }
    out->resize(size_t(size));
    const int got = size > 0 ? reader->Read(out->data(), unsigned(size)) : 0;
    out->resize(got > 0 ? size_t(got) : 0);
    return true;
}

bool FlipImageRows(uint8_t** pixels, int* width, int* height, int bytesPerPixel) {
    const size_t rowBytes = size_t(*width) * size_t(bytesPerPixel);
    uint8_t* top = *pixels;
    uint8_t* bottom = *pixels + size_t(*height > 0 ? *height - 1 : 0) * rowBytes;
    uint8_t swap[1024];
    while (top < bottom) {
        for (size_t done = 0; done < rowBytes; done += sizeof swap) {
            const size_t n = rowBytes - done < sizeof swap ? rowBytes - done : sizeof swap;
            std::memcpy(swap, top + done, n);
            std::memcpy(top + done, bottom + done, n);
            std::memcpy(bottom + done, swap, n);
        }
        top += rowBytes;
        bottom -= rowBytes;
    }
    return true;
}

namespace {

using Decoder = bool (*)(const uint8_t*, size_t, uint8_t**, int*, int*, int64_t);

bool LoadWith(Decoder decode, const std::string& path, uint8_t** pixels, int* width, int* height) {
    std::vector<uint8_t> bytes;
    if (!ReadPictureFile(String(path.c_str()), &bytes)) {
        return false;
    }
    if (!decode(bytes.data(), bytes.size(), pixels, width, height, kMaxPicturePixels)) {
        return false;
    }
    return FlipImageRows(pixels, width, height, 3);
}

}  // namespace

bool LoadJpgImage(const std::string& path, uint8_t** pixels, int* width, int* height) {
    return LoadWith(DecodeJpeg, path, pixels, width, height);
}

bool LoadGifImage(const std::string& path, uint8_t** pixels, int* width, int* height) {
    return LoadWith(DecodeGif, path, pixels, width, height);
}
