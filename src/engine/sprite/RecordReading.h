// Little-endian values read from a stream for the sprite and font readers.
// A value the stream cannot deliver whole reads as 0 and the call answers
// false, so that every entry loop can stop at the end of the data.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/Stream.h"

namespace recordreading {

inline bool ReadU32(InputStream* stream, uint32_t* value) {
    uint8_t b[4] = {0, 0, 0, 0};
    const bool whole = stream->Read(b, 4) == 4;
    *value = whole ? (static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                      static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24)
                   : 0u;
    return whole;
}

inline bool ReadI32(InputStream* stream, int32_t* value) {
    uint32_t u = 0;
    const bool whole = ReadU32(stream, &u);
    *value = static_cast<int32_t>(u);
    return whole;
}

inline bool ReadF32(InputStream* stream, float* value) {
    uint32_t u = 0;
    const bool whole = ReadU32(stream, &u);
    std::memcpy(value, &u, sizeof(float));
    return whole;
}

// A stored count cut to what the rest of the stream could hold, at
// minEntryBytes per entry, so that nothing is reserved or looped for entries
// that cannot be there.
inline unsigned CapCount(const InputStream* stream, uint32_t count, unsigned minEntryBytes) {
    const unsigned fit = stream->GetBytesLeft() / minEntryBytes;
    return count < fit ? count : fit;
}

}  // namespace recordreading
