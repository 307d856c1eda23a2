// Little-endian byte building for the content tools, and a strict reader for
// the checks of files the game has no reader for (the sounds).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace content {

using Bytes = std::vector<uint8_t>;

class ByteWriter {
public:
    ByteWriter& U8(uint8_t v) { m_bytes.push_back(v); return *this; }
    ByteWriter& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    ByteWriter& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i)));
        return *this;
    }
    ByteWriter& I32(int32_t v) { return U32(uint32_t(v)); }
    ByteWriter& F32(float v) { uint32_t u; std::memcpy(&u, &v, 4); return U32(u); }
    // The stored form of a text: u32 byte count, then the bytes, no terminator.
    ByteWriter& Text(const std::string& s) { return U32(uint32_t(s.size())).Raw(s.data(), s.size()); }
    ByteWriter& Raw(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
        return *this;
    }
    const Bytes& Data() const { return m_bytes; }
    Bytes Take() { return std::move(m_bytes); }

private:
    Bytes m_bytes;
};

// Reads what ByteWriter writes; any read past the end marks the reader failed,
// so a checker can tell a truncated file from a complete one.
class ByteReader {
public:
    explicit ByteReader(const Bytes& b) : m_bytes(b) {}
    bool Ok() const { return m_ok; }
    size_t Left() const { return m_bytes.size() - m_pos; }
    bool AtEnd() const { return m_pos == m_bytes.size(); }
    uint8_t U8() { return Need(1) ? m_bytes[m_pos++] : 0; }
    uint16_t U16() { uint16_t lo = U8(); return uint16_t(lo | (U8() << 8)); }
    uint32_t U32() {
        if (!Need(4)) return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(m_bytes[m_pos++]) << (8 * i);
        return v;
    }
    int32_t I32() { return int32_t(U32()); }
    float F32() { uint32_t u = U32(); float f; std::memcpy(&f, &u, 4); return f; }
    std::string Text() {
        uint32_t n = U32();
        if (!Need(n)) return {};
        std::string s(reinterpret_cast<const char*>(m_bytes.data() + m_pos), n);
        m_pos += n;
        return s;
    }
    // A count that cannot possibly be satisfied by the bytes left fails at once.
    uint32_t Count(size_t minBytesEach) {
        uint32_t n = U32();
        if (minBytesEach > 0 && n > Left() / minBytesEach) { m_ok = false; return 0; }
        return n;
    }

private:
    bool Need(size_t n) {
        if (!m_ok || Left() < n) { m_ok = false; return false; }
        return true;
    }
    const Bytes& m_bytes;
    size_t m_pos = 0;
    bool m_ok = true;
};

} // namespace content
