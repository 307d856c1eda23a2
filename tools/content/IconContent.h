// The icon desktops show for the game, written as PNG files in the layout of
// an icon theme: FOLDER/NxN/apps/plomver-ruzo.png for each size.
#pragma once

#include <string>

namespace content {

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

void WriteIcons(const std::string& folder);

}  // namespace content
