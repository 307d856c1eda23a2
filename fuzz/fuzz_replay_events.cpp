// Feeds arbitrary bytes to the recording reader (replay files are shared
// between players). A recording that loads must write back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/Stream.h"
#include "play/ReplayEvent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryReader in(data, static_cast<unsigned>(size));
    ReplayEventList list;
    if (!list.Read(&in))
        return 0;
    MemoryWriter out;
    list.Write(&out);
    const size_t used = size - in.GetBytesLeft();
    if (out.GetBytes().size() != used)
        std::abort();
    if (std::memcmp(out.GetBytes().data(), data, used) != 0)
        std::abort();
    for (const ReplayEvent* p = list.GetHead(); p != nullptr; p = p->GetNext())
        if (p->GetMouseX() > 1023 || p->GetMouseY() > 1023)
            std::abort();
    return 0;
}
