/*
 * Stores Strings as a 4-byte little-endian length followed by the raw bytes, and implements the
 * two memory streams. ReadString grows its buffer one bounded piece at a time, reading each piece
 * before asking for the next. It assigns to the target only after the whole stored form has
 * arrived.
 */
#include "engine/core/Stream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {
// Largest piece ReadString asks for at once.
constexpr unsigned kStringPiece = 64 * 1024;
}  // namespace

void WriteString(OutputStream* stream, String text) {
    const int length = text.GetLength();
    const uint32_t u = static_cast<uint32_t>(length);
    // Example: length 300 gives the bytes 2C 01 00 00.
    const uint8_t bytes[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                              static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    stream->Write(bytes, 4);
    if (length > 0) stream->Write(text.GetData(), static_cast<unsigned>(length));
}

bool ReadString(InputStream* stream, String* text) {
    uint8_t bytes[4] = {0, 0, 0, 0};
    // A length that does not arrive whole counts as 0: the target stays.
    if (stream->Read(bytes, 4) != 4) return false;
    const int32_t length = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) |
                                                static_cast<uint32_t>(bytes[1]) << 8 |
                                                static_cast<uint32_t>(bytes[2]) << 16 |
                                                static_cast<uint32_t>(bytes[3]) << 24);
    // A stored 0 and any negative length (bytes FF FF FF FF read as -1) end here with success and
    // no change to the target.
    if (length < 1) return true;

    const unsigned want = static_cast<unsigned>(length);
    std::vector<char> block;
    try {
        // Only the first piece plus the terminator is reserved up front; later growth follows
        // bytes that have actually arrived. Example: length 100000 reads 65536 bytes, then 34464.
        block.reserve(std::min(want, kStringPiece) + 1u);
        while (block.size() < want) {
            const unsigned piece = std::min(kStringPiece, want - static_cast<unsigned>(block.size()));
            const size_t at = block.size();
            block.resize(at + piece);
            const int got = stream->Read(block.data() + at, piece);
            if (got != static_cast<int>(piece)) return false;
        }
        block.push_back('\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Assign stops at the first zero byte, which is how a stored zero ends the text early.
    text->Assign(block.data());
    return true;
}

// A null block is treated as empty whatever size is passed.
MemoryReader::MemoryReader(const void* data, unsigned size)
    : m_data(static_cast<const uint8_t*>(data)), m_size(data != nullptr ? size : 0) {}

int MemoryReader::Read(void* dst, unsigned len) {
    // Clamping to INT_MAX keeps the count representable in the int result.
    const unsigned n = std::min({len, GetBytesLeft(), static_cast<unsigned>(INT_MAX)});
    if (n > 0) std::memcpy(dst, m_data + m_position, n);
    m_position += n;
    return static_cast<int>(n);
}

unsigned MemoryReader::GetBytesLeft() const {
    return m_position < m_size ? m_size - m_position : 0;
}

int MemoryWriter::Write(const void* src, unsigned len) {
    const uint8_t* p = static_cast<const uint8_t*>(src);
    m_bytes.insert(m_bytes.end(), p, p + len);
    return static_cast<int>(len);
}
