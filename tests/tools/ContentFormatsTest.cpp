// The content tools' file writers: exact layouts where a layout is fixed,
// round trips through the game's readers everywhere else.
#include "content/FontFile.h"
#include "content/OutputFolder.h"
#include "content/PictureFiles.h"
#include "content/SpriteFiles.h"
#include "engine/core/Stream.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/PictureReaders.h"
#include "engine/gfx/Surface.h"
#include "engine/sprite/BitmapFont.h"
#include "platform/ContentFolder.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace content;
namespace fs = std::filesystem;

namespace {

Bytes Hex(const std::vector<uint32_t>& words) {
    ByteWriter w;
    for (uint32_t v : words) w.U32(v);
    return w.Take();
}

void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }
void Append(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

fs::path TempDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("plomver-tools-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

} // namespace

TEST(SpriteFileWriter, WritesTheDocumentedMinimalCollection) {
    SpriteDesc s;
    s.name = "CURSOR";
    AnimDesc a;
    a.layers.push_back(LayerDesc::Still("", PictureDesc::Whole("Data\\cursor.tga"), 0, 0));
    s.anims.emplace_back("IDLE", a);
    CollectionDesc c;
    c.sprites.push_back(s);

    Bytes want = Hex({24});
    Append(want, std::string("KORVANE_SPRITECOLLECTION"));
    Append(want, Hex({1, 1, 1, 6}));
    Append(want, std::string("CURSOR"));
    Append(want, Hex({1, 4}));
    Append(want, std::string("IDLE"));
    Append(want, Hex({1, 1, 0, 1, 1, 15}));
    Append(want, std::string("Data\\cursor.tga"));
    Append(want, Hex({0x00FFFFFF, 0, 0, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(EncodeCollectionFile(c), want);
}

TEST(FontFileWriter, MaskRunsAlternateFromBlack) {
    FontDesc f;
    f.name = "T";
    f.w[65] = 3;
    f.maskWidth = 3;
    f.maskHeight = 2;
    f.mask = {0, 0, 1, 1, 1, 0};  // runs 2, 3, 1
    Bytes b = EncodeFontFile(f);
    ASSERT_EQ(b.size(), 4u + 1 + 4124 + 3);
    EXPECT_EQ(b[b.size() - 3], 2);
    EXPECT_EQ(b[b.size() - 2], 3);
    EXPECT_EQ(b[b.size() - 1], 1);
    EXPECT_EQ(b[5 + 2068 + 65 * 4], 3);  // W[65]: after the name, five values and the X and Y tables

    // A first white pixel starts with an empty black run; long runs escape.
    FontDesc g = f;
    g.maskWidth = 300;
    g.maskHeight = 1;
    g.mask.assign(300, 1);
    g.mask[299] = 0;
    Bytes gb = EncodeFontFile(g);
    // The game's reader takes it whole and finds the same mask.
    BitmapFont font;
    MemoryReader reader(gb.data(), unsigned(gb.size()));
    ASSERT_EQ(font.ReadFromStream(&reader), 1);
    EXPECT_EQ(reader.GetBytesLeft(), 0u);
    EXPECT_EQ(font.GetGlyphW(65), 3);
    ASSERT_EQ(font.GetGlyphSurface()->GetWidth(), 300);
    for (int x = 0; x < 300; ++x)
        ASSERT_EQ(font.GetGlyphSurface()->GetPixel(x, 0).GetValue() != 0, g.mask[size_t(x)] != 0) << x;
    const size_t runs = 4 + 1 + 4124;
    EXPECT_EQ(gb[runs], 0);      // escape...
    EXPECT_EQ(gb[runs + 1], 0);  // ...to a u32 0: flip to white
    EXPECT_EQ(gb[runs + 5], 0);  // then 299 white, escaped
    EXPECT_EQ(gb[runs + 6], 43);
    EXPECT_EQ(gb[runs + 7], 1);

    g.mask.clear();  // no mask: W = H = 0
    Bytes nb = EncodeFontFile(g);
    EXPECT_EQ(nb.size(), 4u + 1 + 4124);
}

TEST(PictureFiles, TgaOfAnImageReadsBackInTheGame) {
    content::Image img(300, 3);  // rows longer than one packet, runs and literals
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.At(x, y) = x < 150 ? Rgba{10, 20, 30, 255} : Rgba{uint8_t(x), uint8_t(y * 50), 7, uint8_t(x * 3)};
    img.At(0, 0) = Rgba{99, 99, 99, 0};  // fully transparent pixels are stored as 0
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "32 bits" : "24 bits");
        const Bytes b = EncodeTga(img, alpha);
        EXPECT_EQ(b[2], 10);
        EXPECT_EQ(b[16], alpha ? 32 : 24);
        EXPECT_EQ(b[17], alpha ? 8 : 0);
        ::Image back;
        ASSERT_EQ(DecodeTga(b.data(), b.size(), &back), 1);
        ASSERT_EQ(back.m_nWidth, img.width);
        ASSERT_EQ(back.m_nHeight, img.height);
        const int bytes = alpha ? 4 : 3;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                Rgba want = img.At(x, y);
                if (alpha && want.a == 0) want = Rgba{};
                const uint8_t* got = back.m_pPixels + (size_t(img.height - 1 - y) * size_t(img.width) + size_t(x)) * size_t(bytes);
                ASSERT_EQ(got[2], want.r) << x << "," << y;
                ASSERT_EQ(got[1], want.g) << x << "," << y;
                ASSERT_EQ(got[0], want.b) << x << "," << y;
                if (alpha) {
                    ASSERT_EQ(got[3], want.a) << x << "," << y;
                }
            }
    }
}

TEST(OutputFolder, MatchesFoldersIgnoringCaseAndKeepsOtherFiles) {
    fs::path root = TempDir("out");
    fs::create_directories(root / "data");
    { std::ofstream(root / "data" / "hscore.dat") << "saved"; }
    OutputFolder out(root);
    out.Write("Data\\Font\\TOVA.kvf", Bytes{1, 2});
    out.Write("data\\font\\other.bin", Bytes{3});
    EXPECT_TRUE(fs::exists(root / "data" / "Font" / "TOVA.kvf"));
    EXPECT_TRUE(fs::exists(root / "data" / "Font" / "other.bin"));
    EXPECT_FALSE(fs::exists(root / "Data"));
    EXPECT_TRUE(fs::exists(root / "data" / "hscore.dat"));
    EXPECT_THROW(out.Write("DATA\\FONT\\tova.KVF", Bytes{}), std::runtime_error);
    EXPECT_THROW(out.Write("..\\escape", Bytes{}), std::runtime_error);
    fs::remove_all(root);
}

// Each folder takes the spelling most files below it are asked through (a
// tie: the first in byte order), each file its own; the pictures of sprite
// files are asked upper-cased. What an earlier run or a player left there
// moves along with its folder.
TEST(OutputFolder, StoresEveryNameInTheSpellingItIsAskedForMost) {
    fs::path root = TempDir("spell");
    fs::create_directories(root / "data" / "Play");
    { std::ofstream(root / "data" / "hscore.dat") << "saved"; }
    { std::ofstream(root / "data" / "Play" / "Pic.tga") << "old"; }
    OutputFolder out(root);
    out.Write("data\\Load.kan", Bytes{1});
    out.Write("Data\\Sound\\M_01.Wav", Bytes{2});
    out.Write("data\\Play\\Pic.tga", Bytes{3});
    out.Write("data\\Play\\Egg.tga", Bytes{4});
    out.Write("GWK\\Data\\NL.kvf", Bytes{5});
    out.Write("GWK\\Data\\Frame.tga", Bytes{6});
    out.StoreInAskedSpellings({"DATA\\PLAY\\PIC.TGA", "DATA\\PLAY\\EGG.TGA", "GWK\\DATA\\FRAME.TGA"});

    const struct {
        const char* path;
        bool there;
    } cases[] = {
        {"DATA/Load.kan", true},          // DATA 2, data 1, Data 1
        {"DATA/Sound/M_01.Wav", true},    // asked as written
        {"DATA/PLAY/PIC.TGA", true},      // the old file's spelling gives way
        {"DATA/PLAY/EGG.TGA", true},
        {"DATA/hscore.dat", true},        // not ours: moved with its folder
        {"GWK/DATA/NL.kvf", true},        // DATA 1, Data 1: the first in byte order
        {"GWK/DATA/FRAME.TGA", true},
        {"data", false},
        {"DATA/Play", false},
        {"GWK/Data", false},
    };
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root)) names.insert(fs::relative(e.path(), root).string());
    for (const auto& c : cases) EXPECT_EQ(c.there, names.count(c.path) == 1) << c.path;
    std::ifstream saved(root / "DATA" / "PLAY" / "PIC.TGA", std::ios::binary);
    EXPECT_EQ(3, saved.get());
    fs::remove_all(root);
}

// The generator marks its folder with the very manifest the game looks for at
// start: same name, same first line, and a folder it wrote is taken.
TEST(ContentManifest, MarksTheFolderAsTheGameLooksForIt) {
    EXPECT_STREQ(ContentManifestName, platform::kContentManifestName);
    EXPECT_STREQ(ContentManifestHeader, platform::kContentManifestHeader);
    const fs::path dir = TempDir("manifest");
    OutputFolder out(dir);
    out.Write("Data\\Sound\\M_01.Wav", Bytes{1, 2, 3});
    out.StoreInAskedSpellings({});
    out.WriteManifest();
    platform::ContentSource source;
    std::string error;
    EXPECT_TRUE(platform::UseContentFolder(dir.c_str(), nullptr, nullptr, &source, &error)) << error;
    platform::ClearContentFolder();
    fs::remove_all(dir);
}
