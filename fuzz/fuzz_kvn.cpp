// Fuzzes the scrambled-file reader and the value table's loader over files
// written from the input into a temporary base folder.
#include "FuzzBaseFolder.h"
#include "KvnFuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseTemporaryBaseFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvnfuzz::DecodeValueTable(data, size);
    return 0;
}
