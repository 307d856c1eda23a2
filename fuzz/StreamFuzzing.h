// What the stream fuzz targets do with one input, shared with the unit test
// that runs every seed of their corpora (so a target that rejects every input
// cannot pass unnoticed). Each decoder checks its results against an
// independent reading of the same bytes and traps on any disagreement.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/CompressedFile.h"
#include "engine/core/Stream.h"
#include "engine/core/String.h"
#include "platform/Files.h"

namespace streamfuzz {

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Reads to the end in pieces whose lengths come from the data itself.
inline std::vector<uint8_t> ReadInPieces(FileReader* r, const uint8_t* data, size_t size) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> piece;
    for (size_t i = 0;; ++i) {
        const unsigned len = size > 0 ? 1u + data[i % size] % 40u : 16u;
        piece.assign(len, 0);
        const unsigned left = r->GetBytesLeft();
        const int n = r->Read(piece.data(), len);
        Check(n >= 0 && static_cast<unsigned>(n) <= len && static_cast<unsigned>(n) <= left);
        if (n == 0) break;
        out.insert(out.end(), piece.begin(), piece.begin() + n);
    }
    return out;
}

// Stores the input as "fuzz.Opt" in the base folder and opens it through the
// container reader twice, with the callers' 1 MiB buffer and a 7-byte one.
// Plain files must read back exactly; containers must read the same through
// both. True when the input was a container that inflated.
inline bool DecodeContainer(const uint8_t* data, size_t size) {
    std::string host;
    Check(platform::ResolveGamePath("fuzz.Opt", &host));
    FILE* f = std::fopen(host.c_str(), "wb");
    Check(f != nullptr);
    Check(size == 0 || std::fwrite(data, 1, size, f) == size);
    std::fclose(f);

    const String path("fuzz.Opt");
    CompressedFileReader big(path);
    CompressedFileReader small;
    const int smallOpened = small.Open(path, 7);
    Check(big.IsOpen() == small.IsOpen() && smallOpened == small.IsOpen());
    if (!big.IsOpen()) return false;
    Check(big.GetSize() == small.GetSize());
    Check(big.GetBytesLeft() == static_cast<unsigned>(big.GetSize()));

    const std::vector<uint8_t> a = ReadInPieces(&big, data, size);
    const std::vector<uint8_t> b = ReadInPieces(&small, data + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);
    Check(a == b);
    Check(a.size() == static_cast<size_t>(big.GetSize()));
    const bool plain = a.size() == size && (size == 0 || std::memcmp(a.data(), data, size) == 0);

    // As the picture loader does: seek to an offset the data names, read on.
    if (size >= 4) {
        uint32_t offset = 0;
        std::memcpy(&offset, data, 4);
        offset %= static_cast<uint32_t>(a.size() + 16);
        big.SeekSet(static_cast<int>(offset));
        std::vector<uint8_t> rest(64);
        const int n = big.Read(rest.data(), 64);
        const size_t expect = offset < a.size() ? std::min<size_t>(64, a.size() - offset) : 0;
        Check(static_cast<size_t>(n) == expect);
        Check(n == 0 || std::memcmp(rest.data(), a.data() + offset, static_cast<size_t>(n)) == 0);
    }
    return !plain;
}

// Reads stored Strings one after another from memory until the data ends,
// against an independent parse. True when at least one text was assigned.
inline bool DecodeStrings(const uint8_t* data, size_t size) {
    MemoryReader in(data, static_cast<unsigned>(size));
    size_t at = 0;
    bool assigned = false;
    while (in.GetBytesLeft() > 0) {
        String text("unchanged");
        const bool ok = ReadString(&in, &text);
        // The stored form: a signed 32-bit LE length, then that many bytes.
        std::string expected = "unchanged";
        bool expectOk = size - at >= 4;
        int32_t length = 0;
        if (expectOk) {
            uint32_t u = 0;
            for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(data[at + i]) << (8 * i);
            length = static_cast<int32_t>(u);
            at += 4;
        }
        if (expectOk && length >= 1) {
            if (static_cast<size_t>(length) > size - at) {
                expectOk = false;
                at = size;
            } else {
                const char* p = reinterpret_cast<const char*>(data + at);
                expected.assign(p, strnlen(p, static_cast<size_t>(length)));
                at += static_cast<size_t>(length);
                assigned = true;
            }
        } else if (!expectOk) {
            at = size;
        }
        Check(ok == expectOk);
        Check(std::string(text.GetData(), static_cast<size_t>(text.GetLength())) == expected);
        Check(in.Tell() == at);
        if (!ok) break;
    }
    return assigned;
}

}  // namespace streamfuzz
