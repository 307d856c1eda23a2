#include "SurfaceReuse.h"

#include <SDL.h>

#include <cstring>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace sdltest {

namespace {

// SDL's own functions: every block still goes to and comes from them, so
// blocks SDL took before these were put in place are freed as they were made.
struct Original {
    SDL_malloc_func malloc_fn = nullptr;
    SDL_calloc_func calloc_fn = nullptr;
    SDL_realloc_func realloc_fn = nullptr;
    SDL_free_func free_fn = nullptr;
};

struct State {
    std::mutex mutex;
    Original original;
    std::unordered_set<void*> surfaces;  // blocks of a surface's size SDL holds
    std::vector<void*> kept;             // freed while reuse is on, the last freed last
    bool reusing = false;
    int handedBack = 0;
};

// Never destroyed: SDL may free after the tests' statics are gone.
State& Shared() {
    static State* state = new State;
    return *state;
}

constexpr size_t kSurfaceBytes = sizeof(SDL_Surface);

void* Take(size_t size, bool zeroed) {
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (size == kSurfaceBytes && s.reusing && !s.kept.empty()) {
        void* p = s.kept.back();
        s.kept.pop_back();
        ++s.handedBack;
        if (zeroed) std::memset(p, 0, size);
        return p;
    }
    void* p = zeroed ? s.original.calloc_fn(1, size) : s.original.malloc_fn(size);
    if (p && size == kSurfaceBytes) s.surfaces.insert(p);
    return p;
}

void* SDLCALL Malloc(size_t size) { return Take(size, false); }

void* SDLCALL Calloc(size_t count, size_t size) {
    if (size != 0 && count > static_cast<size_t>(-1) / size) return nullptr;
    return Take(count * size, true);
}

void* SDLCALL Realloc(void* mem, size_t size) {
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    void* p = s.original.realloc_fn(mem, size);
    if (p) {
        s.surfaces.erase(mem);
        if (size == kSurfaceBytes) s.surfaces.insert(p);
    }
    return p;
}

void SDLCALL Free(void* mem) {
    if (!mem) return;
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.reusing && s.surfaces.count(mem)) {
        s.kept.push_back(mem);
        return;
    }
    s.surfaces.erase(mem);
    s.original.free_fn(mem);
}

// In place before any test starts, so every surface SDL makes is known.
[[maybe_unused]] const bool kWatched = [] {
    Original& o = Shared().original;
    SDL_GetOriginalMemoryFunctions(&o.malloc_fn, &o.calloc_fn, &o.realloc_fn, &o.free_fn);
    return SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free) == 0;
}();

}  // namespace

void BeginSurfaceReuse() {
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.reusing = true;
    s.handedBack = 0;
}

int EndSurfaceReuse() {
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.reusing = false;
    for (void* p : s.kept) {
        s.surfaces.erase(p);
        s.original.free_fn(p);
    }
    s.kept.clear();
    return s.handedBack;
}

}  // namespace sdltest
