// Fuzzes a replay file as the replay folder scan lists it, through the game's own reader.
#include "FuzzBaseFolder.h"
#include "SmallFilesFuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseTemporaryBaseFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    smallfilesfuzz::DecodeReplaySummary(data, size);
    return 0;
}
