// Fuzzes ReadString, the stored form of every text in the game's files.
#include "StreamFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    streamfuzz::DecodeStrings(data, size);
    return 0;
}
