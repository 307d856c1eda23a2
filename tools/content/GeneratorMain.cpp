// plomver-content OUTPUT_FOLDER: writes the game's data below the folder.
// plomver-content --icons FOLDER: writes the desktop icon below the folder.
#include "content/IconContent.h"
#include "content/Layout.h"
#include "content/Modules.h"
#include "content/SpriteFiles.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--icons") {
        try {
            content::WriteIcons(argv[2]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "plomver-content: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER | --icons FOLDER\n", argv[0]);
        return 2;
    }
    try {
        content::OutputFolder out(argv[1]);
        content::WriteLayoutPicture(out);
        content::WriteKitContent(out);
        content::WriteCursorContent(out);
        content::WriteGameFonts(out);
        content::WriteSoundContent(out);
        content::WritePlayContent(out);
        content::WriteTrophyAndTipPopups(out);
        content::WriteSelectProfileContent(out);
        content::WriteHighScoreContent(out);
        content::WriteReplayContent(out);
        content::WriteBlackScreen(out);
        content::WriteLoadContent(out);
        content::WriteTitleContent(out);
        content::WriteMainMenuContent(out);
        content::WriteOptionContent(out);
        content::WriteExtraMoneyContent(out);
        content::WriteUpgradeContent(out);
        content::WriteSpriteArchive(out);  // after every scene's pictures: it lists those written before it
        content::WriteWindowIcon(out);     // the window's, not a picture of a scene
        out.StoreInAskedSpellings(content::PicturesNamedInSpriteFiles());
        out.WriteManifest();  // last: it lists every file written, as stored
        std::printf("plomver-content: %zu files in %s\n", out.Written().size(), argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plomver-content: %s\n", e.what());
        return 1;
    }
    return 0;
}
