/*
 * Manages one resizable byte block that may or may not be owned. A successful Alloc or Resize
 * leaves it owned, and Free deletes it only when it is owned.
 */
#include "engine/core/ByteBuffer.h"

#include <cstring>
#include <new>

ByteBuffer::~ByteBuffer() { Free(); }

int ByteBuffer::Alloc(int n) {
    Free();
    if (n < 0) return 0;
    size = n;
    capacity = n;
    // At least one byte, so that a 0-byte request still yields a block.
    data = new (std::nothrow) uint8_t[n > 0 ? static_cast<unsigned>(n) : 1u];
    owned = data != nullptr ? 1 : 0;
    if (!owned) {
        size = 0;
        capacity = 0;
    }
    return owned;
}

int ByteBuffer::Resize(int n) {
    if (n < 0) return 0;
    // On allocation failure the old contents stay. Otherwise min(size, n) bytes carry over: with
    // size 10, Resize(4) keeps 4, and Resize(16) keeps 10 and leaves 6 uninitialised.
    uint8_t* block = new (std::nothrow) uint8_t[n > 0 ? static_cast<unsigned>(n) : 1u];
    if (block == nullptr) return 0;
    const int kept = size < n ? size : n;
    if (kept > 0) std::memcpy(block, data, static_cast<size_t>(kept));
    Free();
    data = block;
    owned = 1;
    size = n;
    capacity = n;
    return 1;
}

void ByteBuffer::Free() {
    if (owned) delete[] data;
    owned = 0;
    data = nullptr;
    size = 0;
    capacity = 0;
}
