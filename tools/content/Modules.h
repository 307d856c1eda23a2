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
void WriteExtraMoneyContent(OutputFolder& out);  // "data\ExtraMoney.kan", "Data\QXLink.qx"
void WriteUpgradeContent(OutputFolder& out);     // "data\UpgradeOption.kan"
// Sprite 1 of "data\BG1.kan": the upgrade scene's background (animations
// coming in, still, going out); the play content writes the file.
SpriteDesc UpgradeBackgroundSprite(OutputFolder& out);
// The hall of fame's sprites, added to the collection of "data\hof.kan"
// after its "HOF_POSITION": its one layer (the pop-ups' place, also the
// hall's panel place) becomes the last, after the back button's and the 24
// trophies' places.
void AddHallOfFameSprites(OutputFolder& out, CollectionDesc& hof);

} // namespace content
