// Every seed of the sprite and font fuzz targets is a valid file that the
// readers take whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Stream.h"
#include "engine/gfx/ImageCache.h"
#include "engine/gfx/Surface.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteFile.h"
#include "sprite/SpriteTestSupport.h"

namespace {

std::vector<std::string> Seeds(const std::string& target) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(std::string(PLOMVER_SOURCE_DIR) + "/fuzz/corpus/" + target))
        files.push_back(e.path().string());
    return files;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SpriteFuzzSeeds, SpriteSeedsDecode) {
    spritetest::WorkFolder folder;  // pictures resolve to nothing here
    ImageCache cache;
    const auto seeds = Seeds("fuzz_sprite");
    ASSERT_GE(seeds.size(), 3u);
    for (const std::string& path : seeds) {
        const std::string bytes = ReadAll(path);
        MemoryReader reader(bytes.data(), static_cast<unsigned>(bytes.size()));
        if (path.size() > 4 && path.substr(path.size() - 4) == ".kan") {
            SpriteCollection collection;
            collection.SetImageCache(&cache);
            EXPECT_EQ(ReadCollectionFile(&reader, &collection, String(path.c_str())), 1) << path;
            EXPECT_GT(collection.GetSpriteCount(), 0) << path;
        } else {
            Sprite sprite;
            sprite.SetImageCache(&cache);
            EXPECT_EQ(ReadSpriteFile(&reader, &sprite, String(path.c_str())), 1) << path;
            EXPECT_GT(sprite.GetAnimCount(), 0) << path;
        }
        EXPECT_EQ(reader.GetBytesLeft(), 0u) << path;
    }
    // The missing pictures are the picture loader's to report; the sprite
    // readers themselves have nothing to say.
    EXPECT_EQ(folder.LogText().find("Sprite"), std::string::npos);
}

TEST(SpriteFuzzSeeds, FontSeedsDecode) {
    const auto seeds = Seeds("fuzz_font");
    ASSERT_GE(seeds.size(), 2u);
    for (const std::string& path : seeds) {
        const std::string bytes = ReadAll(path);
        MemoryReader reader(bytes.data(), static_cast<unsigned>(bytes.size()));
        BitmapFont font;
        EXPECT_EQ(font.ReadFromStream(&reader), 1) << path;
        EXPECT_EQ(reader.GetBytesLeft(), 0u) << path;
        EXPECT_GT(font.GetLineHeight(), 0) << path;
        EXPECT_TRUE(font.GetGlyphSurface()->HasPixels()) << path;
    }
}

}  // namespace
