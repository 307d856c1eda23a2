// Fuzzes the progress record, the trophy counters and the tutorial flags as
// loaded from files through the container reader.
#include "FuzzBaseFolder.h"
#include "ProgressFuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseTemporaryBaseFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    progressfuzz::DecodeRecords(data, size);
    return 0;
}
