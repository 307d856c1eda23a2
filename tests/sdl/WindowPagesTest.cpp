// A new window surface's pages are mapped for writing in one call before the
// first present writes them: fresh shared memory, as the X11 driver makes
// it, is resident afterwards, also where the pixels do not start on a page.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/sdl/SdlWindow.h"

namespace {

// How many of the pages of [begin, begin + size) are resident.
size_t ResidentPages(uint8_t* begin, size_t size, size_t page) {
    std::vector<unsigned char> resident((size + page - 1) / page);
    if (mincore(begin, size, resident.data()) != 0)
        return 0;
    size_t n = 0;
    for (unsigned char r : resident)
        n += r & 1;
    return n;
}

TEST(WindowPages, FreshSharedPixelsAreResidentOnceMapped) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t pages = 64;
    struct Case {
        const char* name;
        size_t offset;  // where the pixels start in the first page
    };
    const Case cases[] = {{"on a page", 0}, {"inside a page", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* region = mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(region, MAP_FAILED);
        uint8_t* base = static_cast<uint8_t*>(region);
        ASSERT_EQ(ResidentPages(base, pages * page, page), 0u) << "fresh memory";
        // The kernel before 5.14 refuses the call: the pages then stay for
        // the first write to map.
        if (madvise(base, page, MADV_POPULATE_WRITE) != 0 && errno == EINVAL) {
            munmap(region, pages * page);
            GTEST_SKIP() << "the kernel maps no pages ahead";
        }
        munmap(region, pages * page);
        region = mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(region, MAP_FAILED);
        base = static_cast<uint8_t*>(region);

        platform::sdl::MapPixelPages(base + c.offset, pages * page - c.offset);
        EXPECT_EQ(ResidentPages(base, pages * page, page), pages);
        munmap(region, pages * page);
    }
}

}  // namespace
