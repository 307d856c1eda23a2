// Writes the generator's files below the game's working folder. Paths are
// given as the game spells them ("GWK\Data\GWK.kan"); each component is
// matched against what already exists exactly first, then ignoring ASCII
// letter case, so "Data\Font" and "data\Font" land in one folder. Only the
// named files are written; nothing else in the folder is touched.
#pragma once

#include "content/ByteWriter.h"

#include <filesystem>
#include <map>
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

private:
    std::filesystem::path m_root;
    std::map<std::string, size_t> m_written;  // upper-cased game path -> size
};

std::string UpperAscii(std::string s);

} // namespace content
