// Reads back the headless runner's shots: its own 8-bit RGB PNGs.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// Decodes our own 8-bit RGB PNG (one IDAT, filter 0 rows) into pixels.
inline bool ReadPng(const std::string& path, int* w, int* h, std::vector<uint32_t>* pixels) {
    // A missing file reads as an empty string, which then fails the size check.
    std::ifstream f(path, std::ios::binary);
    std::string d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // 33 bytes is the 8-byte signature plus the IHDR chunk: 4 length, 4 type, 13 data and 4 CRC.
    if (d.size() < 33 || d.compare(1, 3, "PNG") != 0)
        return false;
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(d[at])) << 24) | (uint32_t(uint8_t(d[at + 1])) << 16) |
               (uint32_t(uint8_t(d[at + 2])) << 8) | uint32_t(uint8_t(d[at + 3]));
    };
    *w = int(be32(16));
    *h = int(be32(20));
    std::string idat;
    // Each chunk is 4 length bytes, 4 type bytes, the data and 4 CRC bytes, hence the step of 12
    // plus the length. The data of every IDAT is joined in order.
    for (size_t at = 8; at + 8 <= d.size();) {
        const uint32_t len = be32(at);
        if (d.compare(at + 4, 4, "IDAT") == 0)
            idat += d.substr(at + 8, len);
        at += 12 + len;
    }
    // Each row holds one filter byte plus 3 bytes a pixel; a 2 x 2 picture needs 14 bytes, and
    // anything else fails.
    std::vector<unsigned char> raw(size_t(*h) * (1 + 3 * size_t(*w)));
    uLongf rawLen = raw.size();
    if (uncompress(raw.data(), &rawLen, reinterpret_cast<const Bytef*>(idat.data()), uLong(idat.size())) != Z_OK ||
        rawLen != raw.size())
        return false;
    pixels->clear();
    for (int y = 0; y < *h; ++y)
        for (int x = 0; x < *w; ++x) {
            // Skips the row's filter byte and packs each pixel as 0xRRGGBB.
            const unsigned char* p = &raw[size_t(y) * (1 + 3 * size_t(*w)) + 1 + 3 * size_t(x)];
            pixels->push_back((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
        }
    return true;
}

}  // namespace testsupport
