// Opens a web link in the desktop's browser. Only http and https links with
// a host, in printable ASCII and at most 2,048 bytes long, are opened (the
// scheme in any letter case), and no shell ever sees them.
#pragma once

namespace platform {

bool IsOpenableLink(const char* url);
// False when the link is refused or the desktop could not open it. Called by
// the extra-money pages.
bool OpenLink(const char* url);

}  // namespace platform
