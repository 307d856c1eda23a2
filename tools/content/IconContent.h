// The icon desktops show for the game, written as PNG files in the layout of
// an icon theme: FOLDER/NxN/apps/plomver-ruzo.png for each size; and the
// same picture at 64 px in the content, which the game gives its window.
#pragma once

#include <string>

#include "content/OutputFolder.h"

namespace content {

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kWindowIconSize = 64;

void WriteIcons(const std::string& folder);
void WriteWindowIcon(OutputFolder& out);  // kWindowIconFile (engine/app/WindowIcon.h)

}  // namespace content
