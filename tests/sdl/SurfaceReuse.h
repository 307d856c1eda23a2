// SDL's memory, watched by the SDL backend's tests: between BeginSurfaceReuse
// and EndSurfaceReuse, every surface SDL frees is kept, and the next surfaces
// SDL makes get those blocks back, the last freed first, as an allocator that
// reuses a freed block at once does. A window surface SDL renews then comes
// back at the old one's address whatever the allocator does by itself.
#pragma once

namespace sdltest {

void BeginSurfaceReuse();
// Frees what was kept and not handed back; SDL allocates as before. Gives
// how many surfaces got a kept block.
int EndSurfaceReuse();

}  // namespace sdltest
