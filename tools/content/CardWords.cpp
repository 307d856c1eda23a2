#include "content/CardWords.h"

namespace content {

const std::vector<CardWords>& ProfileMessages() {
    static const std::vector<CardWords> messages = {
        {"DIALOG_SMALL_PLEASE_SEL", "Choose a player", {"Please pick a name", "from the list first."}},
        {"DIALOG_SMALL_ARE_U_DEL", "Delete player?", {"This player's saves,", "trophies and tips go too."}},
        // A listed player, or any other entry of the players' folder (a
        // file, a folder that is no player, a link), letter case ignored.
        {"DIALOG_SMALL_DUPLICATE_PLAY",
         "Name taken",
         {"A player, file or folder in the", "players' folder has that name", "(capitals or not)."}},
        // Empty, a leading dot, a path sign, a control byte (pasted: the
        // box types none), or the name of the file that keeps the last
        // player, which the words do not spell: a player knows no file of
        // the game. A name too long for a folder never fits the box.
        {"DIALOG_SMALL_PL_ENTER_NAME",
         "Enter a name",
         {"Type a name with no dot first,", "no \\ / : and no control codes.", "One name is the game's own."}},
    };
    return messages;
}

const char* const kPopupCloseHint = "Click to continue";

}  // namespace content
