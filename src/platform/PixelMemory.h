// Memory for the pixels and alpha planes of surfaces. Called by SurfaceBase
// when it makes or drops a picture.
//
// Start-up loads a few hundred pictures that stay for the whole run; taking
// each page of them from the system one fault at a time costs more than
// decoding them. Large blocks therefore come from one region of the address
// space that the system may back with huge pages, blocks that are freed are
// reused, and whole huge pages that no block uses are handed back. Small
// blocks, and every block where the region is missing or full, come from the
// ordinary heap.
#pragma once

#include <cstddef>

namespace platform {

// A block of at least bytes bytes, aligned to 64, with undefined content
// (whatever a freed block left there); null when there is no memory.
void* AllocatePixelMemory(size_t bytes);

// Gives a block of AllocatePixelMemory back; null does nothing. A block
// freed twice, or a pointer into a block that is not its start, stops the
// program with a message.
void FreePixelMemory(void* block);

}  // namespace platform
