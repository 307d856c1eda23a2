// Fuzzes "data\hscore.dat", the two high-score tables, through the game's own reader.
#include "FuzzBaseFolder.h"
#include "SmallFilesFuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseTemporaryBaseFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    smallfilesfuzz::DecodeHighScores(data, size);
    return 0;
}
