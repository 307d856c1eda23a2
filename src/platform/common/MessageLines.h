// A message box's text broken into lines of a width: pure rules, tested as
// a table (the SDL backend measures with the box's own font).
#pragma once

#include <functional>
#include <string>

namespace platform {

// The width, in pixels, that a line of UTF-8 text takes.
using TextWidth = std::function<int(const std::string& utf8)>;

// The UTF-8 text with its spaces turned into line breaks wherever the next
// word would make the line wider than maxWidth; line breaks already in it
// are kept. A word wider than maxWidth alone (a long folder name) is broken
// between its characters, the only place it can be; no character is lost or
// split, and no line starts or ends with the space it broke at.
std::string BreakIntoLines(const std::string& utf8, int maxWidth, const TextWidth& width);

}  // namespace platform
