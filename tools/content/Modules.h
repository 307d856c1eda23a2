// The parts of the game's content, each written by its own module.
#pragma once

#include "content/OutputFolder.h"

namespace content {

void WriteKitContent(OutputFolder& out);     // "GWK\Data": frames and the four kit fonts
void WriteCursorContent(OutputFolder& out);  // "data\MouseCursor.kan", "data\CURSOR.spr"
void WriteGameFonts(OutputFolder& out);      // "Data\Font": score, timer and menu fonts
void WriteSoundContent(OutputFolder& out);   // "Data\Sound": 33 cues' files and 5 music loops
void WritePlayContent(OutputFolder& out);    // the play scene: "data\BG1.kan", "data\Gems.kan", its pop-ups
void WriteTrophyAndTipPopups(OutputFolder& out);  // "data\hof.kan", "data\TTR.kan" (after the play content)
void WriteSelectProfileContent(OutputFolder& out);  // "data\SelectProfile.kan", "data\SelectProfileList.kan"
void WriteHighScoreContent(OutputFolder& out);      // "data\high.kan"
void WriteReplayContent(OutputFolder& out);  // "data\ShowResult.kan", "data\ShowReplay.kan"
void WriteBlackScreen(OutputFolder& out);    // the black screen of the front-end fades
void WriteLoadContent(OutputFolder& out);    // "data\Load.kan" and the loading bar
void WriteTitleContent(OutputFolder& out);   // "data\Title.spr": the title cards
void WriteMainMenuContent(OutputFolder& out);  // "data\mainmenu.kan"
void WriteOptionContent(OutputFolder& out);  // "data\Option.kan"
// "Data\AllFile.kan": every game picture written so far; call it last.
void WriteSpriteArchive(OutputFolder& out);

} // namespace content
