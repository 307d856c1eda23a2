#include "platform/PixelMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <unordered_map>

// Under AddressSanitizer every block comes from the heap, so that reads and
// writes past a surface are still caught; under Valgrind the region's blocks
// are marked the way the heap's would be.
#if defined(__SANITIZE_ADDRESS__)
#define PLOMVER_PIXELS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define PLOMVER_PIXELS_FROM_HEAP 1
#endif
#endif
#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#else
#define VALGRIND_MAKE_MEM_UNDEFINED(p, n) ((void)(p), (void)(n))
#define VALGRIND_MAKE_MEM_NOACCESS(p, n) ((void)(p), (void)(n))
#endif

namespace platform {

namespace {

constexpr size_t kAlignment = 64;

void* AllocateFromHeap(size_t bytes) { return ::operator new(bytes, std::align_val_t(kAlignment), std::nothrow); }

#ifndef PLOMVER_PIXELS_FROM_HEAP

constexpr size_t kHugePage = size_t(2) << 20;
// Blocks below this size stay on the heap, which reuses their pages anyway.
constexpr size_t kSmallestRegionBlock = size_t(64) << 10;
// Address space only: pages are taken when first written.
constexpr size_t kRegionBytes = size_t(256) << 20;

size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }
size_t RoundDown(size_t n, size_t to) { return n / to * to; }

// One reserved range of the address space, handed out by best fit from an
// address-ordered list of free ranges and a top below which everything was
// handed out at some time.
class PixelRegion {
public:
    void* Allocate(size_t bytes) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!Reserve()) return nullptr;
        const size_t size = RoundUp(bytes, kAlignment);
        auto best = m_free.end();
        for (auto it = m_free.begin(); it != m_free.end(); ++it) {
            if (it->second >= size && (best == m_free.end() || it->second < best->second)) best = it;
        }
        size_t offset;
        if (best != m_free.end()) {
            offset = best->first;
            const size_t left = best->second - size;
            m_free.erase(best);
            if (left > 0) m_free.emplace(offset + size, left);
        } else {
            if (kRegionBytes - m_top < size) return nullptr;
            offset = m_top;
            m_top += size;
        }
        m_used.emplace(offset, size);
        VALGRIND_MAKE_MEM_UNDEFINED(m_base + offset, size);
        return m_base + offset;
    }

    // False for a block that is not the region's. A pointer inside the
    // region that starts no block in use (freed twice, or not the start of
    // its block) stops the program: going on would hand out memory that is
    // still in use.
    bool Free(void* block) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const uint8_t* p = static_cast<const uint8_t*>(block);
        if (!m_base || p < m_base || p >= m_base + kRegionBytes) return false;
        const size_t offset = size_t(static_cast<uint8_t*>(block) - m_base);
        const auto used = m_used.find(offset);
        if (used == m_used.end()) {
            std::fprintf(stderr, "FreePixelMemory: %p is no block in use (freed twice, or inside a block)\n", block);
            std::abort();
        }
        size_t start = offset;
        size_t end = offset + used->second;
        m_used.erase(used);
        VALGRIND_MAKE_MEM_NOACCESS(m_base + start, end - start);
        // Joined with the free neighbours on both sides.
        auto next = m_free.lower_bound(start);
        if (next != m_free.end() && next->first == end) {
            end += next->second;
            next = m_free.erase(next);
        }
        if (next != m_free.begin()) {
            auto prev = std::prev(next);
            if (prev->first + prev->second == start) {
                start = prev->first;
                m_free.erase(prev);
            }
        }
        // The whole huge pages inside go back to the system.
        const size_t firstPage = RoundUp(start, kHugePage);
        const size_t lastPage = RoundDown(end, kHugePage);
        if (firstPage < lastPage) madvise(m_base + firstPage, lastPage - firstPage, MADV_DONTNEED);
        if (end == m_top) {
            m_top = start;
        } else {
            m_free.emplace(start, end - start);
        }
        return true;
    }

private:
    // The region on first use, aligned to a huge page. False when the
    // system gave none (the heap then serves every block).
    bool Reserve() {
        if (m_base) return true;
        if (m_failed) return false;
        void* p = mmap(nullptr, kRegionBytes + kHugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) {
            m_failed = true;
            return false;
        }
        uint8_t* raw = static_cast<uint8_t*>(p);
        uint8_t* base = reinterpret_cast<uint8_t*>(RoundUp(reinterpret_cast<uintptr_t>(raw), kHugePage));
        if (base > raw) munmap(raw, size_t(base - raw));
        const size_t tail = size_t((raw + kRegionBytes + kHugePage) - (base + kRegionBytes));
        if (tail > 0) munmap(base + kRegionBytes, tail);
#ifdef MADV_HUGEPAGE
        madvise(base, kRegionBytes, MADV_HUGEPAGE);  // where the system has none, plain pages
#endif
        VALGRIND_MAKE_MEM_NOACCESS(base, kRegionBytes);
        m_base = base;
        return true;
    }

    std::mutex m_mutex;
    uint8_t* m_base = nullptr;
    bool m_failed = false;
    size_t m_top = 0;
    std::map<size_t, size_t> m_free;            // offset -> bytes
    std::unordered_map<size_t, size_t> m_used;  // offset -> bytes
};

// Never destroyed: surfaces of static objects may be freed at exit.
PixelRegion& Region() {
    static PixelRegion* region = new PixelRegion;
    return *region;
}

#endif  // PLOMVER_PIXELS_FROM_HEAP

}  // namespace

void* AllocatePixelMemory(size_t bytes) {
#ifndef PLOMVER_PIXELS_FROM_HEAP
    if (bytes >= kSmallestRegionBlock) {
        if (void* block = Region().Allocate(bytes)) return block;
    }
#endif
    return AllocateFromHeap(bytes == 0 ? 1 : bytes);
}

void FreePixelMemory(void* block) {
    if (!block) return;
#ifndef PLOMVER_PIXELS_FROM_HEAP
    if (Region().Free(block)) return;
#endif
    ::operator delete(block, std::align_val_t(kAlignment));
}

}  // namespace platform
