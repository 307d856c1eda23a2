// Fuzzes the compressed container reader (and the file reader beneath it)
// over files written from the input into a temporary base folder.
#include "FuzzBaseFolder.h"
#include "StreamFuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseTemporaryBaseFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    streamfuzz::DecodeContainer(data, size);
    return 0;
}
