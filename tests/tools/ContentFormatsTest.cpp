// The content tools' file writers: exact layouts where a layout is fixed,
// round trips through independent readers everywhere else.
#include "content/FontFile.h"
#include "content/OutputFolder.h"
#include "content/PictureFiles.h"
#include "content/SpriteFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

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

TEST(SpriteFileWriter, RoundTripsEveryField) {
    LayerDesc l;
    l.name = "Layer";
    l.pictures.push_back(PictureDesc::Part("a.tga", 4, 4, 13, 9));
    l.pictures.push_back(std::nullopt);
    PictureDesc keyed = PictureDesc::Whole("b.gif");
    keyed.key = 0x00F800F8;
    keyed.drawMode = 1;
    keyed.hasRect = 2;  // not 1: no rectangle follows
    l.pictures.push_back(keyed);
    l.frameTimes = {0.0f, 0.1f, 0.2f};
    l.positionKeys = {Vec2f{2.5f, -2.5f}, std::nullopt};
    l.positionTimes = {0.0f, 1.0f, 2.0f};
    l.alphaKeys = {0.25f, std::nullopt, 1.0f};
    l.alphaTimes = {0.5f};
    l.loopFrames = 1; l.loopPositions = 0; l.interpolatePositions = 1; l.loopAlpha = 1; l.interpolateAlpha = 0;
    AnimDesc a;
    a.layers = {l, std::nullopt};
    SpriteDesc s;
    s.name = "POSITION";
    s.anims.emplace_back("DLG_POS", a);
    s.anims.emplace_back("", AnimDesc{});
    CollectionDesc c;
    c.sprites = {std::nullopt, s};

    auto back = DecodeCollectionFile(EncodeCollectionFile(c));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->sprites.size(), 2u);
    EXPECT_FALSE(back->sprites[0]);
    const SpriteDesc& bs = *back->sprites[1];
    EXPECT_EQ(bs.name, "POSITION");
    ASSERT_EQ(bs.anims.size(), 2u);
    EXPECT_EQ(bs.anims[0].first, "DLG_POS");
    ASSERT_EQ(bs.anims[0].second.layers.size(), 2u);
    EXPECT_FALSE(bs.anims[0].second.layers[1]);
    const LayerDesc& bl = *bs.anims[0].second.layers[0];
    EXPECT_EQ(bl.name, "Layer");
    ASSERT_EQ(bl.pictures.size(), 3u);
    EXPECT_EQ(bl.pictures[0]->right, 13);
    EXPECT_EQ(bl.pictures[0]->bottom, 9);
    EXPECT_FALSE(bl.pictures[1]);
    EXPECT_EQ(bl.pictures[2]->key, 0x00F800F8u);
    EXPECT_EQ(bl.pictures[2]->hasRect, 2u);
    EXPECT_EQ(bl.frameTimes, l.frameTimes);
    ASSERT_EQ(bl.positionKeys.size(), 2u);
    EXPECT_EQ(bl.positionKeys[0]->y, -2.5f);
    EXPECT_FALSE(bl.positionKeys[1]);
    EXPECT_EQ(bl.positionTimes, l.positionTimes);
    EXPECT_EQ(bl.alphaKeys.size(), 3u);
    EXPECT_FALSE(bl.alphaKeys[1]);
    EXPECT_EQ(bl.alphaTimes, l.alphaTimes);
    EXPECT_EQ(bl.loopFrames, 1u);
    EXPECT_EQ(bl.interpolatePositions, 1u);
    EXPECT_EQ(bl.loopAlpha, 1u);

    // The sprite file shares the record; header 14 bytes of magic.
    Bytes spr = EncodeSpriteFile(s);
    EXPECT_EQ(spr[0], 14);
    auto one = DecodeSpriteFile(spr);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->anims.size(), 2u);
    EXPECT_FALSE(DecodeCollectionFile(spr));
    spr.pop_back();
    EXPECT_FALSE(DecodeSpriteFile(spr));  // truncated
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
    auto back = DecodeFontFile(gb);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->mask, g.mask);
    EXPECT_EQ(back->w[65], 3);
    const size_t runs = 4 + 1 + 4124;
    EXPECT_EQ(gb[runs], 0);      // escape...
    EXPECT_EQ(gb[runs + 1], 0);  // ...to a u32 0: flip to white
    EXPECT_EQ(gb[runs + 5], 0);  // then 299 white, escaped
    EXPECT_EQ(gb[runs + 6], 43);
    EXPECT_EQ(gb[runs + 7], 1);

    g.mask.clear();  // no mask: W = H = 0
    Bytes nb = EncodeFontFile(g);
    EXPECT_EQ(nb.size(), 4u + 1 + 4124);
    gb.pop_back();
    EXPECT_FALSE(DecodeFontFile(gb));
}

TEST(PictureFiles, TgaOfAnImageRoundTrips) {
    Image img(300, 3);  // rows longer than one packet, runs and literals
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.At(x, y) = x < 150 ? Rgba{10, 20, 30, 255} : Rgba{uint8_t(x), uint8_t(y * 50), 7, uint8_t(x * 3)};
    img.At(0, 0) = Rgba{99, 99, 99, 0};  // fully transparent pixels are stored as 0
    Bytes b = EncodeTga(img, true);
    EXPECT_EQ(b[2], 10);
    EXPECT_EQ(b[16], 32);
    EXPECT_EQ(b[17], 8);
    auto back = DecodeTga(b);
    ASSERT_TRUE(back);
    Image want = img;
    for (Rgba& p : want.pixels)
        if (p.a == 0) p = Rgba{};
    EXPECT_EQ(back->pixels, want.pixels);

    Bytes opaque = EncodeTga(img, false);
    EXPECT_EQ(opaque[16], 24);
    auto o = DecodeTga(opaque);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->At(200, 1).a, 255);
    EXPECT_EQ(o->At(0, 0).r, 99);
}

TEST(PictureFiles, GifReadsBackThroughGiflib) {
    std::mt19937 rng(7);
    struct Case { int w, h, colours; bool noisy; };
    for (Case c : {Case{1, 1, 1, false}, Case{5, 3, 3, false}, Case{320, 200, 256, true}}) {
        pictures::IndexedPicture img;
        img.width = c.w;
        img.height = c.h;
        for (int i = 0; i < c.colours; ++i) img.palette.insert(img.palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
        for (int i = 0; i < c.w * c.h; ++i)
            img.indices.push_back(uint8_t(c.noisy ? rng() % unsigned(c.colours) : (i / 3) % c.colours));
        auto back = DecodeGif(pictures::EncodeGif(img));
        ASSERT_TRUE(back) << c.w << "x" << c.h;
        ASSERT_EQ(back->width, c.w);
        ASSERT_EQ(back->height, c.h);
        for (int i = 0; i < c.w * c.h; ++i) {
            const uint8_t* p = &img.palette[size_t(img.indices[size_t(i)]) * 3];
            ASSERT_EQ(back->pixels[size_t(i)].r, p[0]) << i;
            ASSERT_EQ(back->pixels[size_t(i)].g, p[1]) << i;
            ASSERT_EQ(back->pixels[size_t(i)].b, p[2]) << i;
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
