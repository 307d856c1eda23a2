#include "engine/core/ByteBuffer.h"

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

void ByteBuffer::Free() {
    if (owned) delete[] data;
    owned = 0;
    data = nullptr;
    size = 0;
    capacity = 0;
}
