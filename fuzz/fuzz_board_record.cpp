// Feeds arbitrary bytes to the board record reader; see BoardFuzzing.h.
#include "BoardFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    boardfuzz::ExerciseRecord(data, size);
    return 0;
}
