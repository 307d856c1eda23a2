// An owned block of bytes; the file streams buffer in it.
#pragma once

#include <cstdint>

class ByteBuffer {
public:
    ByteBuffer() = default;
    ~ByteBuffer();
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Releases the current block, then allocates n bytes. Returns the owned
    // flag: 1 when the block exists. A block of 0 bytes succeeds (an empty
    // file is still a whole-file buffer); a negative n fails.
    int Alloc(int n);
    // Releases the block when owned; every field becomes zero.
    void Free();
    // A block of n bytes holding the first min(size, n) bytes of the current
    // one. 1 when the block exists; on failure the current block stays.
    int Resize(int n);

    int owned = 0;
    uint8_t* data = nullptr;
    int size = 0;
    int capacity = 0;
};
