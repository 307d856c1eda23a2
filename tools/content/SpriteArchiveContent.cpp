// "Data\AllFile.kan", the archive the loading scene reads ahead: one sprite
// for every game picture written before it (the widget kit's own pictures
// live in the kit's cache and are left out), so that each stays in the
// game's image cache for the whole run. Written last.
#include "content/Modules.h"
#include "content/SpriteFiles.h"

namespace content {

void WriteSpriteArchive(OutputFolder& out) {
    CollectionDesc archive;
    int n = 0;
    for (const auto& written : out.Written()) {
        const std::string& path = written.first;  // upper-cased, sorted
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".TGA") != 0 || path.compare(0, 4, "GWK\\") == 0)
            continue;
        SpriteDesc s;
        s.name = "PICTURE_" + std::to_string(++n);
        AnimDesc a;
        a.layers.push_back(LayerDesc::Still("PICTURE", PictureDesc::Whole(path), 0, 0));
        s.anims.emplace_back("0", a);
        archive.sprites.push_back(s);
    }
    out.Write("Data\\AllFile.kan", EncodeCollectionFile(archive));
}

} // namespace content
