// Writes the generator's files below the game's working folder. Paths are
// given as the game spells them ("GWK\Data\GWK.kan"); each component is
// matched against what already exists exactly first, then ignoring ASCII
// letter case, so "Data\Font" and "data\Font" land in one folder. Only the
// named files are written; nothing else in the folder is touched.
#pragma once

#include "content/ByteWriter.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace content {

class OutputFolder {
public:
    explicit OutputFolder(std::filesystem::path root);

    // Writes (or overwrites) one file.
    // Writing the same game path twice in one run is a generator fault.
    void Write(const std::string& gamePath, const Bytes& bytes);

    // Creates a folder in this spelling unless one matching it exists, so
    // that later paths in any letter case land in it.
    void MakeFolder(const std::string& gamePath);

    // Where a game path lives on disk (existing or to be created).
    std::filesystem::path Resolve(const std::string& gamePath) const;

    const std::map<std::string, size_t>& Written() const { return m_written; }

    // Renames what this run wrote so that every file and folder is stored in
    // the spelling the game asks for it most, and so opens it without a
    // case-blind search: a file in the spelling it was written in, or upper
    // case when its key is in upperCased (the pictures of sprite files); a
    // folder in the spelling most of the files below it are asked through
    // (a tie goes to the first in byte order). Called once, after the last
    // write.
    void StoreInAskedSpellings(const std::set<std::string>& upperCased);

    // Writes the manifest: its first line is ContentManifestHeader, then
    // every file this run wrote, the manifest included, one a line, as stored
    // on disk relative to the folder with '/' separators, in byte order. The
    // game checks the header at start to know the folder is its content; the
    // install copies exactly the listed files. Called once, after
    // StoreInAskedSpellings.
    void WriteManifest();

private:
    std::filesystem::path m_root;
    std::map<std::string, size_t> m_written;  // upper-cased game path -> size
    std::map<std::string, std::string> m_spelt;  // upper-cased game path -> as written
};

// The manifest's name at the top of the content folder, and its first line.
inline constexpr const char* ContentManifestName = "plomver-content.manifest";
inline constexpr const char* ContentManifestHeader = "plomver-ruzo content manifest 1";

std::string UpperAscii(std::string s);
// The key of a game path: upper case, every separator a backslash.
std::string GamePathKey(std::string gamePath);

} // namespace content
