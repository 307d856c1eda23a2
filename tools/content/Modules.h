// The parts of the game's content, each written by its own module.
#pragma once

#include "content/OutputFolder.h"
#include "content/SpriteFiles.h"

namespace content {

void WriteKitContent(OutputFolder& out);     // "GWK\Data": frames and the four kit fonts
void WriteCursorContent(OutputFolder& out);  // "data\MouseCursor.kan", "data\CURSOR.spr"
void WriteGameFonts(OutputFolder& out);      // "Data\Font": score, timer and menu fonts
void WriteSoundContent(OutputFolder& out);   // "Data\Sound": 33 cues' files and 5 music loops
void WritePlayContent(OutputFolder& out);    // the play scene: "data\BG1.kan", "data\Gems.kan", its pop-ups
void WriteExtraMoneyContent(OutputFolder& out);  // "data\ExtraMoney.kan", "Data\QXLink.qx"
void WriteUpgradeContent(OutputFolder& out);     // "data\UpgradeOption.kan"
void WriteHallOfFameContent(OutputFolder& out);  // "data\hof.kan", also the play scene's trophy pop-ups
// Sprite 1 of "data\BG1.kan": the upgrade scene's background (animations
// coming in, still, going out); the play content writes the file.
SpriteDesc UpgradeBackgroundSprite(OutputFolder& out);

} // namespace content
