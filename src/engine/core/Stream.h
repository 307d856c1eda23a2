// Byte streams: the abstract bases every reader and writer takes, the stored
// form of a String (WriteString / ReadString), and streams over memory.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/String.h"

class InputStream {
public:
    virtual ~InputStream() = default;
    // Copies up to len bytes into dst; returns the number delivered (0 at the
    // end or when closed).
    virtual int Read(void* dst, unsigned len) = 0;
    // Bytes a reader can still deliver from its position. Readers check every
    // count, length and size they read against it before allocating.
    virtual unsigned GetBytesLeft() const = 0;
};

class OutputStream {
public:
    virtual ~OutputStream() = default;
    // Takes len bytes; returns how many were taken.
    virtual int Write(const void* src, unsigned len) = 0;
};

// Writes the 4-byte little-endian length of the text, then its characters
// (none for an empty text).
void WriteString(OutputStream* stream, String text);

// Reads a stored String into *text. A length below 1 leaves the target as it
// was. A stored zero byte ends the text early. When the stream ends before
// the stored form is complete the target is also left unchanged and false is
// returned; the bytes are read in bounded pieces, so a lying length costs no
// more memory than the bytes actually present.
bool ReadString(InputStream* stream, String* text);

// Reads from a block the caller keeps alive.
class MemoryReader : public InputStream {
public:
    MemoryReader(const void* data, unsigned size);
    int Read(void* dst, unsigned len) override;
    unsigned GetBytesLeft() const override;
    unsigned Tell() const { return m_position; }

private:
    const uint8_t* m_data;
    unsigned m_size;
    unsigned m_position = 0;
};

// Collects every byte written.
class MemoryWriter : public OutputStream {
public:
    int Write(const void* src, unsigned len) override;
    const std::vector<uint8_t>& GetBytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};
