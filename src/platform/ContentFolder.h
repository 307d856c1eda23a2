// The game's content folder: which one it is, the marker that shows it is the
// game's content, and what may not lie inside it. Called by the game's entry.
#pragma once

#include <string>

namespace platform {

// The marker the content generator writes at the top of every content folder
// it fills: a manifest of what it wrote, whose first line is the header. The
// game starts only on a folder holding it. The generator spells the same two
// (tools/content/OutputFolder.h; a tools test holds them equal).
inline constexpr char kContentManifestName[] = "plomver-content.manifest";
inline constexpr char kContentManifestHeader[] = "plomver-ruzo content manifest 1";

// Where the content folder came from.
enum class ContentSource {
    Given,          // --content FOLDER
    Build,          // the folder the build made, compiled into a build-tree program
    BesideProgram,  // the installed layout, taken from the program's own folder
};

// Sets the content folder: `given` where it is not null, else `builtIn`
// where it is not empty, else `besideProgram` ("../share/plomver-ruzo") taken
// from the running program's own folder; never anything else, never the
// working folder. The folder (a link to one serves, as an installed package
// may be) must hold the marker, a regular file whose first line is the
// header. It is held by the descriptor that was checked. False, with *error
// saying which folder was looked for and why it is refused, when it is
// missing, no folder or holds no such marker; then nothing is set and no file
// is touched.
bool UseContentFolder(const char* given, const char* builtIn, const char* besideProgram, ContentSource* source,
                      std::string* error);

// False, with *error for the player, when the data folder (its host path, as
// UseDataFolder takes it) is the content folder or lies inside it, or the
// content folder lies inside the data folder: the game's saves and its
// content are kept apart. Makes nothing (a data folder still to be made is
// judged by the folder it would be made in). A data folder that cannot be
// walked is left for UseDataFolder to refuse. Called after UseContentFolder,
// before UseDataFolder.
bool DataFolderApartFromContent(const std::string& dataHostFolder, std::string* error);

// Whether the content folder's own listing can be read now, so old saves can
// be looked for in it; false with *why where it cannot (the carry-over then
// waits for a later start). Called by the game's entry before MigrateOldSaves.
bool ContentFolderListable(std::string* why);

}  // namespace platform
