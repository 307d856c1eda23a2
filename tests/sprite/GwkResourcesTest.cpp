// The widget kit's fonts, sprites and image cache.
#include <gtest/gtest.h>

#include "engine/gfx/ImageCache.h"
#include "engine/gfx/Surface.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/GwkResources.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteLayer.h"
#include "engine/sprite/SpritePicture.h"
#include "sprite/SpriteTestSupport.h"

namespace {

using content::AnimDesc;
using content::LayerDesc;
using content::PictureDesc;
using content::SpriteDesc;
using spritetest::TgaBytes;
using spritetest::WorkFolder;

// Builds a small kit data folder in a temporary work folder and checks the global kit resources
// against it. Frame makes a sprite of nine animations named "0" to "8", each with one still layer
// showing the whole frame.tga. WriteKitData writes the font metrics, four single-colour font
// sheets and a two-sprite collection under GWK/Data. The tests check font index bounds, and that
// loading fills the fonts, the sprites and the kit's own image cache. They also check that a scene
// loading the same collection through another cache gets separate surfaces, and that release
// empties the sprites and cache while the fonts keep their pictures.
SpriteDesc Frame(const std::string& name) {
    SpriteDesc s;
    s.name = name;
    for (int i = 0; i < 9; ++i) {
        AnimDesc a;
        a.layers.push_back(LayerDesc::Still("", PictureDesc::Whole("GWK\\Data\\frame.tga"), 0, 0));
        s.anims.emplace_back(std::to_string(i), a);
    }
    return s;
}

// A minimal "GWK\Data": the metrics, four sheets of four colours (TGA data
// under the GIF names: pictures are recognised by their content) and a kit
// collection with two frames.
void WriteKitData(const WorkFolder& folder) {
    folder.MakeDir("GWK");
    folder.MakeDir("GWK/Data");
    content::FontDesc font;
    font.w['A'] = 5;
    font.h['A'] = 4;
    font.h[0] = 4;
    folder.Write("GWK/Data/NL.kvf", content::EncodeFontFile(font));
    const char* sheets[] = {"Font_NL_B.gif", "Font_NL_W.gif", "Font_NL_Br.gif", "Font_NL_Blue.gif"};
    // The test expects these colours back with low bits dropped as in 5-6-5 colour: 0x0000FF reads
    // as 0x0000F8 and 0xFFFFFF as 0xF8FCF8, while 0x804020 has no low bits to lose.
    const uint32_t colours[] = {0x101010, 0xFFFFFF, 0x804020, 0x0000FF};
    for (int i = 0; i < 4; ++i) {
        const uint32_t c = colours[i];
        folder.Write(std::string("GWK/Data/") + sheets[i], TgaBytes(4, 4, false, [c](int, int) { return c; }));
    }
    // Its width of 6 is checked after the scene's collection is cleared, showing that the kit's
    // surface survives.
    folder.Write("GWK/Data/frame.tga", TgaBytes(6, 6, true, [](int, int) { return 0xFF336699u; }));
    content::CollectionDesc kit;
    kit.sprites = {Frame("BUTTON_001_N"), Frame("DIALOG_001")};
    folder.Write("GWK/Data/GWK.kan", content::EncodeCollectionFile(kit));
}

TEST(GwkResources, FontIndices) {
    // Indices outside 0 to 3 give null, and this holds with no data loaded.
    EXPECT_EQ(GetGwkFont(-1), nullptr);
    EXPECT_EQ(GetGwkFont(4), nullptr);
    ASSERT_NE(GetGwkFont(3), nullptr);
    EXPECT_NE(GetGwkFont(3), GetGwkFont(0));
    EXPECT_NE(GetGwkSprites(), nullptr);
}

TEST(GwkResources, LoadReleaseAndTheSeparateCache) {
    WorkFolder folder;
    WriteKitData(folder);
    EXPECT_EQ(LoadGwkResources(), 1);
    for (int i = 0; i < kGwkFontCount; ++i) {
        EXPECT_EQ(GetGwkFont(i)->GetGlyphW('A'), 5);
        EXPECT_EQ(GetGwkFont(i)->GetGlyphSurface()->GetWidth(), 4);
    }
    EXPECT_EQ(GetGwkFont(kGwkFontBlue)->GetGlyphSurface()->GetPixel(0, 0).GetValue(), 0x0000F8u);
    EXPECT_EQ(GetGwkFont(kGwkFontBrown)->GetGlyphSurface()->GetPixel(0, 0).GetValue(), 0x804020u);

    Sprite* dialog = GetGwkSprites()->Find(String("DIALOG_001"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->GetAnimCount(), 9);
    const SpritePicture* kitPicture = dialog->GetAnim(8)->GetLayer(0)->GetPicture(0);
    ASSERT_NE(kitPicture->GetSurface(), nullptr);
    EXPECT_EQ(GetGwkSprites()->GetImageCache(), GetGwkImageCache());
    // All eighteen pictures of both sprites name the same file, so the kit cache holds one entry.
    EXPECT_EQ(GetGwkImageCache()->GetCount(), 1);

    // A scene's collection of the same picture in the game's cache: two
    // pictures, and releasing the scene's keeps the kit's.
    {
        ImageCache gameCache;
        SpriteCollection scene;
        scene.SetImageCache(&gameCache);
        // The same collection file, named in lower case with backslashes, loads into the game's
        // cache instead of the kit's.
        ASSERT_EQ(scene.LoadFromFile(String("gwk\\data\\gwk.kan")), 1);
        const SpritePicture* scenePicture = scene.Find(String("DIALOG_001"))->GetAnim(8)->GetLayer(0)->GetPicture(0);
        EXPECT_NE(scenePicture->GetSurface(), kitPicture->GetSurface());
        scene.Clear();
        EXPECT_EQ(gameCache.GetCount(), 0);
    }
    ASSERT_NE(kitPicture->GetSurface(), nullptr);
    EXPECT_EQ(kitPicture->GetSurface()->GetWidth(), 6);

    // Release answers 1 and empties both the kit collection and the kit cache.
    EXPECT_EQ(ReleaseGwkResources(), 1);
    EXPECT_EQ(GetGwkSprites()->Find(String("DIALOG_001")), nullptr);
    EXPECT_EQ(GetGwkImageCache()->GetCount(), 0);
    // The fonts keep their pictures.
    EXPECT_EQ(GetGwkFont(kGwkFontWhite)->GetGlyphSurface()->GetPixel(0, 0).GetValue(), 0xF8FCF8u);
}

TEST(GwkResources, MissingFilesStillAnswerOne) {
    WorkFolder folder;
    // The work folder is empty here, yet loading answers 1 and leaves the kit collection with no
    // sprites.
    EXPECT_EQ(LoadGwkResources(), 1);
    EXPECT_EQ(GetGwkSprites()->GetSpriteCount(), 0);
    EXPECT_NE(folder.LogText().find("Can't open file in SpriteCollection::LoadFromFile:GWK\\Data\\GWK.kan"),
              std::string::npos);
    ReleaseGwkResources();
}

}  // namespace
