// Fuzzes "profile\nplay.dat", the last player's name, through the shared
// data's reader and its name check.
#include "FuzzBaseFolder.h"
#include "SmallFilesFuzzing.h"

namespace {
ShareData* g_share = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseTemporaryBaseFolder();
    g_share = new ShareData;  // lives for the run, like the game's own
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    smallfilesfuzz::DecodePlayerName(g_share, data, size);
    return 0;
}
