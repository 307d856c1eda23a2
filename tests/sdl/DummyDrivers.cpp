// The SDL backend's tests run on SDL's dummy video and audio drivers, named
// here before any test starts: they need no display, and the game's own
// choice of a driver never falls back to a windowless one unless it is named.
// (ctest's environment for discovered tests keeps only its first variable.)
#include <stdlib.h>

namespace {

[[maybe_unused]] const bool kDummyDrivers = setenv("SDL_VIDEODRIVER", "dummy", 0) == 0 && setenv("SDL_AUDIODRIVER", "dummy", 0) == 0;

}  // namespace
