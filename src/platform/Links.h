// Opens a web link in the desktop's browser. Only links that begin with
// "http://" or "https://" are opened, and no shell ever sees them.
#pragma once

namespace platform {

bool IsOpenableLink(const char* url);
// False when the link is refused or the desktop could not open it. Called by
// the extra-money pages.
bool OpenLink(const char* url);

}  // namespace platform
