// The card the game shows first while its loading scene is being built:
// "Data\StartCard.tga", 640 x 480.
#pragma once

#include "content/OutputFolder.h"

namespace content {

void WriteStartCard(OutputFolder& out);

} // namespace content
