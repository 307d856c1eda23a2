// Checks the game folder the generator wrote, through the game's own readers
// with the headless backend: every file and sprite the game asks for is there
// and follows the rules the engine relies on (upper-case sprite names,
// nine-slice frames, no magenta key, alpha on dialogs, visible font sheets),
// no picture load raises the missing-file box, and the generator writes the
// same bytes on every run.
#include "content/ByteWriter.h"
#include "content/OutputFolder.h"
#include "engine/core/Stream.h"
#include "engine/gfx/ImageCache.h"
#include "engine/gfx/Surface.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteFile.h"
#include "engine/sprite/SpriteLayer.h"
#include "engine/sprite/SpritePicture.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessMessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <type_traits>

using content::Bytes;
using content::ByteReader;
using content::OutputFolder;
using content::UpperAscii;
namespace fs = std::filesystem;

namespace {

const OutputFolder& Game() {
    static OutputFolder folder{fs::path(PLOMVER_GAME_DIR)};
    return folder;
}

std::optional<Bytes> ReadGameFile(const std::string& gamePath) {
    std::ifstream in(Game().Resolve(gamePath), std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::map<std::string, Bytes> ReadTree(const fs::path& root) {
    std::map<std::string, Bytes> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[fs::relative(e.path(), root).generic_string()] =
            Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
}

// Game paths ("data\x.kan") of the folder's files with this extension.
std::vector<std::string> GameFiles(const std::string& upperExt) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(PLOMVER_GAME_DIR)) {
        if (!e.is_regular_file() || UpperAscii(e.path().extension().string()) != upperExt) continue;
        std::string path = fs::relative(e.path(), PLOMVER_GAME_DIR).generic_string();
        std::replace(path.begin(), path.end(), '/', '\\');
        files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool IsUpper(const std::string& s) {
    for (char c : s)
        if (c >= 'a' && c <= 'z') return false;
    return !s.empty();
}

std::string Name(const String& s) { return s.GetData(); }

// The game folder as the base folder, and no message box before or after.
class ContentCheck : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousBase = platform::GetBaseFolder();
        platform::SetBaseFolder(PLOMVER_GAME_DIR);
        platform::headless::ClearMessageBoxes();
    }
    void TearDown() override {
        for (const auto& box : platform::headless::GetMessageBoxes())
            ADD_FAILURE() << "message box raised: " << box.text;
        platform::headless::ClearMessageBoxes();
        platform::SetBaseFolder(m_previousBase);
    }

    // A collection (".kan") or sprite file (".spr") loaded as the game loads
    // it, with the test's image cache.
    template <class T>
    std::unique_ptr<T> Load(const std::string& path) {
        auto loaded = std::make_unique<T>();
        loaded->SetImageCache(&cache);
        EXPECT_EQ(loaded->LoadFromFile(String(path.c_str())), 1) << path;
        EXPECT_TRUE(ReadsWhole<T>(path)) << path << " has bytes the reader does not take";
        return loaded;
    }

    ImageCache cache;

private:
    // The game's reader ends exactly at the end of the file (it is lenient at
    // the end of the data, so a writer that writes too much would go unseen).
    // The pictures are in the cache already.
    template <class T>
    bool ReadsWhole(const std::string& path) {
        auto bytes = ReadGameFile(path);
        if (!bytes) return false;
        MemoryReader reader(bytes->data(), unsigned(bytes->size()));
        T object;
        object.SetImageCache(&cache);
        if constexpr (std::is_same_v<T, SpriteCollection>)
            ReadCollectionFile(&reader, &object, String(path.c_str()));
        else
            ReadSpriteFile(&reader, &object, String(path.c_str()));
        return reader.GetBytesLeft() == 0;
    }

    std::string m_previousBase;
};

const char* const kFrameSprites[] = {"BUTTON_001_N",   "BUTTON_001_H",   "BUTTON_001_P", "DIALOG_001",
                                     "EDIT_001_N",     "EDIT_001_D",     "LIST_001_N",   "LIST_001_D",
                                     "SLIDEBAR_001_N", "SLIDEBAR_001_D", "CHECKBOX_001_N", "CHECKBOX_001_D"};
const char* const kPieceAnims[9] = {"TOP_LEFT", "TOP_RIGHT", "BOTTOM_LEFT", "BOTTOM_RIGHT", "LEFT",
                                    "TOP",      "RIGHT",     "BOTTOM",      "CENTRE"};

// Every layer shows a picture at a position; every picture loaded a
// non-empty surface through the cache, has a usable key and a rectangle
// inside its surface.
void CheckPictures(const std::string& file, const Sprite& s) {
    for (int ai = 0; ai < s.GetAnimCount(); ++ai) {
        const SpriteAnim* anim = s.GetAnim(ai);
        for (int li = 0; li < anim->GetLayerCount(); ++li) {
            const SpriteLayer* layer = anim->GetLayer(li);
            if (layer == nullptr) continue;
            SCOPED_TRACE(file + " " + Name(s.GetName()) + " anim " + std::to_string(ai));
            EXPECT_GT(layer->GetPictureCount(), 0);
            EXPECT_GT(layer->GetFrameTimes().GetCount(), 0);
            EXPECT_GT(layer->GetPositionKeyCount(), 0);
            EXPECT_GT(layer->GetPositionTimes().GetCount(), 0);
            for (int pi = 0; pi < layer->GetPictureCount(); ++pi) {
                const SpritePicture* p = layer->GetPicture(pi);
                ASSERT_NE(p, nullptr);
                SCOPED_TRACE(Name(p->GetImageName()));
                EXPECT_NE(p->GetKeyColor().GetValue() & 0xFFFFFF, 0xFF00FFu) << "a magenta key hides the picture";
                EXPECT_EQ(p->GetKeyColor().GetValue() >> 24, 0u);
                EXPECT_GE(p->GetDrawMode(), 0);
                EXPECT_LE(p->GetDrawMode(), 1);
                const Surface* surface = p->GetSurface();
                ASSERT_NE(surface, nullptr);
                ASSERT_TRUE(surface->HasPixels()) << "missing or unreadable picture";
                ASSERT_NE(p->GetImageCache(), nullptr);
                const ImageCache::Entry* cached = p->GetImageCache()->Find(String(UpperAscii(Name(p->GetImageName())).c_str()));
                ASSERT_NE(cached, nullptr) << "not in the image cache";
                EXPECT_EQ(cached->m_pSurface, surface);
                if (const Rect* r = p->GetRect()) {
                    EXPECT_GE(r->left, 0);
                    EXPECT_GE(r->top, 0);
                    EXPECT_LT(r->right, surface->GetWidth());
                    EXPECT_LT(r->bottom, surface->GetHeight());
                    EXPECT_LE(r->left, r->right);
                    EXPECT_LE(r->top, r->bottom);
                }
            }
        }
    }
}

// What a picture shows: its rectangle of its surface, as the game holds it.
struct Piece {
    const Surface* surface = nullptr;
    int x = 0, y = 0, width = 0, height = 0;

    explicit Piece(const SpritePicture& p) : surface(p.GetSurface()) {
        p.GetSize(&width, &height);
        if (const Rect* r = p.GetRect()) {
            x = r->left;
            y = r->top;
        }
    }
    bool Empty() const { return width <= 0 || height <= 0; }
    // Every pixel the same colour and alpha.
    bool IsFlat() const {
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                if (surface->GetPixel(x + i, y + j) != surface->GetPixel(x, y) ||
                    surface->GetAlpha(x + i, y + j) != surface->GetAlpha(x, y))
                    return false;
        return true;
    }
};

} // namespace

TEST_F(ContentCheck, EveryFileTheGameAsksForExists) {
    for (const char* f : {"GWK\\Data\\GWK.kan", "GWK\\Data\\NL.kvf", "GWK\\Data\\Font_NL_B.gif",
                          "GWK\\Data\\Font_NL_W.gif", "GWK\\Data\\Font_NL_White.gif", "GWK\\Data\\Font_NL_Br.gif",
                          "GWK\\Data\\Font_NL_Blue.gif", "data\\MouseCursor.kan", "data\\CURSOR.spr",
                          "Data\\Font\\TOVA.kvf", "Data\\Font\\TOVA_R.GIF", "Data\\Font\\TOVA_B.GIF",
                          "Data\\Font\\TOVA_W.GIF", "data\\Font\\FontCombo.kvf", "data\\Font\\FontCombo.gif"}) {
        EXPECT_TRUE(ReadGameFile(f)) << f;
        // The game's own resolver finds the same file.
        std::string host;
        EXPECT_TRUE(platform::FileExists(f)) << f;
        ASSERT_TRUE(platform::ResolveGamePath(f, &host)) << f;
        EXPECT_EQ(fs::path(host).lexically_normal(), Game().Resolve(f).lexically_normal()) << f;
    }
    // "data" and "Data" are one folder on disk.
    std::set<std::string> top;
    for (const auto& e : fs::directory_iterator(PLOMVER_GAME_DIR)) top.insert(UpperAscii(e.path().filename().string()));
    EXPECT_EQ(top.count("DATA"), 1u);
}

// Every collection and sprite file in the folder, including those of later
// scenes: it loads whole, its sprites are found by name, and every layer
// shows a picture that loads.
TEST_F(ContentCheck, EverySpriteFileFollowsTheRules) {
    const auto kans = GameFiles(".KAN");
    const auto sprs = GameFiles(".SPR");
    EXPECT_GE(kans.size() + sprs.size(), 3u);
    for (const std::string& path : kans) {
        SCOPED_TRACE(path);
        auto c = Load<SpriteCollection>(path);
        EXPECT_GT(c->GetSpriteCount(), 0);
        for (int i = 0; i < c->GetSpriteCount(); ++i) {
            const Sprite* s = c->GetSprite(i);
            ASSERT_NE(s, nullptr) << "entry " << i;
            EXPECT_TRUE(IsUpper(Name(s->GetName()))) << Name(s->GetName()) << ": lower-case sprite names are never found";
            EXPECT_EQ(c->Find(s->GetName()), s) << Name(s->GetName());
            EXPECT_GT(s->GetAnimCount(), 0) << Name(s->GetName());
            CheckPictures(path, *s);
        }
    }
    for (const std::string& path : sprs) {
        SCOPED_TRACE(path);
        auto s = Load<Sprite>(path);
        EXPECT_GT(s->GetAnimCount(), 0);
        CheckPictures(path, *s);
    }
}

TEST_F(ContentCheck, KitFramesAreNineSlicesWithRealPictures) {
    auto kit = Load<SpriteCollection>("GWK\\Data\\GWK.kan");
    for (const char* name : kFrameSprites) {
        SCOPED_TRACE(name);
        const Sprite* s = kit->Find(String(name));
        ASSERT_NE(s, nullptr) << "kit sprite missing";
        ASSERT_GE(s->GetAnimCount(), 9);
        std::vector<Piece> pieces;
        Vec2 keys[9];
        for (int i = 0; i < 9; ++i) {
            // A duplicate animation name would have been dropped and shifted the rest.
            EXPECT_EQ(s->FindAnim(String(kPieceAnims[i])), s->GetAnim(i)) << kPieceAnims[i];
            const SpriteLayer* l = s->GetAnim(i)->GetLayer(0);
            ASSERT_NE(l, nullptr);
            ASSERT_GT(l->GetPictureCount(), 0);
            ASSERT_GT(l->GetPositionKeyCount(), 0);
            const SpritePicture* p = l->GetPicture(0);
            ASSERT_NE(p, nullptr);
            ASSERT_NE(p->GetSurface(), nullptr);
            pieces.emplace_back(*p);
            keys[i] = *l->GetPositionKey(0);
            EXPECT_FALSE(pieces[size_t(i)].Empty()) << "piece " << i;
            EXPECT_FALSE(pieces[size_t(i)].IsFlat()) << "piece " << i << " is one flat colour";
            if (i >= 4) {
                EXPECT_TRUE(p->HasRect()) << "edges and centre tile by their rectangle";
            }
        }
        // Edges tile with a step of one less than their size: at least 2 pixels.
        EXPECT_GE(pieces[4].height, 2);
        EXPECT_GE(pieces[6].height, 2);
        EXPECT_GE(pieces[5].width, 2);
        EXPECT_GE(pieces[7].width, 2);
        // Corners lie outside the inner rectangle.
        EXPECT_EQ(keys[0].x, -float(pieces[0].width));
        EXPECT_EQ(keys[0].y, -float(pieces[0].height));
        EXPECT_EQ(keys[1].x, 0.0f);
        EXPECT_EQ(keys[1].y, -float(pieces[1].height));
        EXPECT_EQ(keys[2].x, -float(pieces[2].width));
        EXPECT_EQ(keys[2].y, 0.0f);
        EXPECT_EQ(keys[3].x, 0.0f);
        EXPECT_EQ(keys[3].y, 0.0f);
        EXPECT_EQ(keys[4].x, -float(pieces[4].width));
        EXPECT_EQ(keys[5].y, -float(pieces[5].height));
        // Edge thicknesses match their corners, so the border lines meet.
        EXPECT_EQ(pieces[4].width, pieces[0].width);
        EXPECT_EQ(pieces[5].height, pieces[0].height);
        EXPECT_EQ(pieces[6].width, pieces[3].width);
        EXPECT_EQ(pieces[7].height, pieces[3].height);
    }
    for (const char* name : {"CHECKBOX_001_N", "CHECKBOX_001_D"}) {
        const Sprite* s = kit->Find(String(name));
        ASSERT_NE(s, nullptr);
        ASSERT_GE(s->GetAnimCount(), 11) << name << " needs its check and pressed marks";
        for (int m : {9, 10}) {
            const SpriteLayer* l = s->GetAnim(m)->GetLayer(0);
            ASSERT_NE(l, nullptr);
            ASSERT_GT(l->GetPositionKeyCount(), 0);
            const Surface* mark = l->GetPicture(0)->GetSurface();
            ASSERT_NE(mark, nullptr);
            // Drawn at the box's centre: the key centres the mark.
            EXPECT_EQ(l->GetPositionKey(0)->x, float(-(mark->GetWidth() / 2)));
            EXPECT_EQ(l->GetPositionKey(0)->y, float(-(mark->GetHeight() / 2)));
        }
    }
    // The dialog frame catches clicks only where it has alpha.
    const Sprite* dialog = kit->Find(String("DIALOG_001"));
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < dialog->GetAnimCount(); ++i) {
        const Surface* surface = dialog->GetAnim(i)->GetLayer(0)->GetPicture(0)->GetSurface();
        ASSERT_NE(surface, nullptr);
        EXPECT_TRUE(surface->HasAlpha()) << "dialog piece " << i << " carries no alpha plane";
    }
}

TEST_F(ContentCheck, CursorsHaveTheirAnimations) {
    auto cursor = Load<Sprite>("data\\CURSOR.spr");
    EXPECT_GE(cursor->GetAnimCount(), 2) << "the normal and the over-a-button pointer";
    CheckPictures("CURSOR.spr", *cursor);

    auto mouse = Load<SpriteCollection>("data\\MouseCursor.kan");
    ASSERT_GT(mouse->GetSpriteCount(), 0);
    const Sprite* first = mouse->GetSprite(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(IsUpper(Name(first->GetName())));
    EXPECT_GT(first->GetAnimCount(), 0);
    CheckPictures("MouseCursor.kan", *first);
}

// Every ".kvf" in the folder loads whole, with a line height and a mask.
TEST_F(ContentCheck, EveryFontFileLoads) {
    const auto kvfs = GameFiles(".KVF");
    EXPECT_GE(kvfs.size(), 3u);
    for (const std::string& path : kvfs) {
        SCOPED_TRACE(path);
        BitmapFont font;
        ASSERT_EQ(font.LoadFromFile(String(path.c_str())), 1);
        EXPECT_GT(font.GetLineHeight(), 0);
        EXPECT_TRUE(font.GetGlyphSurface()->HasPixels()) << "no glyph mask";
        auto bytes = ReadGameFile(path);
        ASSERT_TRUE(bytes);
        MemoryReader reader(bytes->data(), unsigned(bytes->size()));
        BitmapFont again;
        again.ReadFromStream(&reader);
        EXPECT_EQ(reader.GetBytesLeft(), 0u) << "bytes the reader does not take";
    }
}

TEST_F(ContentCheck, FontsMeasureAndDrawEveryByteTheGameWrites) {
    // A sheet is the metrics' mask in colour, or (bold) that mask with glyph
    // pixels also inking pixels right, below and right-below of them, inside
    // the glyph's own cell.
    struct Sheet {
        const char* name;
        bool bold = false;
    };
    struct FontCase {
        const char* kvf;
        std::vector<Sheet> sheets;
    };
    const FontCase fonts[] = {
        {"GWK\\Data\\NL.kvf",
         {{"GWK\\Data\\Font_NL_B.gif"}, {"GWK\\Data\\Font_NL_W.gif"}, {"GWK\\Data\\Font_NL_White.gif"},
          {"GWK\\Data\\Font_NL_Br.gif", true}, {"GWK\\Data\\Font_NL_Blue.gif", true}}},
        {"Data\\Font\\TOVA.kvf", {{"Data\\Font\\TOVA_R.GIF"}, {"Data\\Font\\TOVA_B.GIF"}, {"Data\\Font\\TOVA_W.GIF"}}},
        {"data\\Font\\FontCombo.kvf", {{"data\\Font\\FontCombo.gif"}}},
    };
    for (const FontCase& fc : fonts) {
        SCOPED_TRACE(fc.kvf);
        BitmapFont font;
        ASSERT_EQ(font.LoadFromFile(String(fc.kvf)), 1);
        // The glyph mask as read from the metrics: white is glyph.
        const Surface* maskSurface = font.GetGlyphSurface();
        const int maskW = maskSurface->GetWidth(), maskH = maskSurface->GetHeight();
        std::vector<bool> mask(size_t(maskW) * size_t(maskH));
        for (int y = 0; y < maskH; ++y)
            for (int x = 0; x < maskW; ++x) mask[size_t(y) * size_t(maskW) + size_t(x)] = maskSurface->GetPixel(x, y).GetValue() != 0;
        EXPECT_GT(font.GetLineHeight(), 0) << "line height";
        EXPECT_EQ(font.GetGlyphW(13), 0) << "CR is drawn but must not advance";
        EXPECT_EQ(font.GetGlyphW(10), 0);
        EXPECT_GT(font.GetGlyphW(32), 0) << "space";
        for (int c = 33; c <= 126; ++c) {
            const unsigned char b = static_cast<unsigned char>(c);
            EXPECT_GT(font.GetGlyphW(b), 0) << "byte " << c;
            EXPECT_EQ(font.GetGlyphH(b), font.GetLineHeight()) << "byte " << c;
            EXPECT_GE(font.GetGlyphX(b), 0);
            EXPECT_LE(font.GetGlyphX(b) + font.GetGlyphW(b), maskW) << "byte " << c;
            EXPECT_LE(font.GetGlyphY(b) + font.GetGlyphH(b), maskH) << "byte " << c;
        }
        int w = 0, h = 0;
        font.MeasureText(String("Play Again! 1,234,567"), &w, &h);
        EXPECT_GT(w, 0);
        EXPECT_EQ(h, font.GetLineHeight());
        // The cell of each sheet pixel: the byte whose glyph holds it, -1 for none.
        std::vector<int> cellOf(size_t(maskW) * size_t(maskH), -1);
        for (int c = 33; c < 256; ++c) {
            const unsigned char b = static_cast<unsigned char>(c);
            for (int y = font.GetGlyphY(b); y < font.GetGlyphY(b) + font.GetGlyphH(b) && y < maskH; ++y)
                for (int x = font.GetGlyphX(b); x < font.GetGlyphX(b) + font.GetGlyphW(b) && x < maskW; ++x)
                    if (x >= 0 && y >= 0) cellOf[size_t(y) * size_t(maskW) + size_t(x)] = c;
        }
        auto boldInk = [&](int x, int y) {
            const int cell = cellOf[size_t(y) * size_t(maskW) + size_t(x)];
            for (int dy = 0; dy <= 1; ++dy)
                for (int dx = 0; dx <= 1; ++dx) {
                    const int u = x - dx, v = y - dy;
                    if (u >= 0 && v >= 0 && cell >= 0 && cellOf[size_t(v) * size_t(maskW) + size_t(u)] == cell &&
                        mask[size_t(v) * size_t(maskW) + size_t(u)])
                        return true;
                }
            return false;
        };
        for (const Sheet& sh : fc.sheets) {
            SCOPED_TRACE(sh.name);
            BitmapFont coloured;
            ASSERT_EQ(coloured.LoadFromFile(String(fc.kvf)), 1);
            ASSERT_EQ(coloured.LoadImage(String(sh.name)), 1);
            const Surface* sheet = coloured.GetGlyphSurface();
            ASSERT_EQ(sheet->GetWidth(), maskW) << "all sheets share the metrics' layout";
            ASSERT_EQ(sheet->GetHeight(), maskH);
            size_t glyphPixels = 0, hidden = 0, stray = 0, grown = 0;
            for (int y = 0; y < maskH; ++y)
                for (int x = 0; x < maskW; ++x) {
                    const bool black = sheet->GetPixel(x, y).ToRGB565() == 0;  // the font key
                    if (mask[size_t(y) * size_t(maskW) + size_t(x)]) {
                        ++glyphPixels;
                        if (black) ++hidden;
                    } else if (!black) {
                        if (sh.bold && boldInk(x, y)) ++grown;
                        else ++stray;
                    }
                }
            EXPECT_GT(glyphPixels, 0u) << "sheet is pure black";
            EXPECT_EQ(hidden, 0u) << "glyph pixels in RGB565 black draw nothing";
            EXPECT_EQ(stray, 0u) << "the background must be the black key";
            if (sh.bold) {
                EXPECT_GT(grown, 0u) << "no bolder than the plain sheet";
            }
        }
    }
    EXPECT_EQ(ReadGameFile("GWK\\Data\\Font_NL_W.gif"), ReadGameFile("GWK\\Data\\Font_NL_White.gif"));
}

TEST_F(ContentCheck, SoundCuesAndMusicArePlayableWaves) {
    std::vector<std::string> cues = {"M_01", "M_02", "T_01", "T_02"};
    for (int i = 1; i <= 28; ++i) cues.push_back((i < 10 ? "P_0" : "P_") + std::to_string(i));
    std::vector<std::string> music;
    for (int i = 1; i <= 5; ++i) music.push_back("MS_0" + std::to_string(i));
    std::set<Bytes> distinct;
    auto check = [&](const std::string& name, double minSeconds, double maxSeconds) {
        SCOPED_TRACE(name);
        auto b = ReadGameFile("Data\\Sound\\" + name + ".Wav");
        ASSERT_TRUE(b);
        ByteReader r(*b);
        r.U32();  // "RIFF"
        EXPECT_EQ(r.U32(), b->size() - 8);
        r.U32(); r.U32();  // "WAVE", "fmt "
        EXPECT_EQ(r.U32(), 16u);
        EXPECT_EQ(r.U16(), 1) << "PCM";
        EXPECT_EQ(r.U16(), 1) << "mono";
        EXPECT_EQ(r.U32(), 22050u);
        r.U32(); r.U16();
        EXPECT_EQ(r.U16(), 16);
        r.U32();  // "data"
        const uint32_t n = r.U32();
        ASSERT_EQ(n, r.Left());
        const double seconds = n / 2 / 22050.0;
        EXPECT_GE(seconds, minSeconds);
        EXPECT_LE(seconds, maxSeconds);
        int peak = 0;
        for (uint32_t i = 0; i < n / 2; ++i) {
            int v = int16_t(r.U16());
            peak = std::max(peak, v < 0 ? -v : v);
        }
        EXPECT_GT(peak, 8000) << "silent";
        EXPECT_LT(peak, 32767) << "clipped";
        EXPECT_TRUE(distinct.insert(*b).second) << "same sound as another cue";
    };
    for (const std::string& c : cues) check(c, 0.05, 2.0);
    for (const std::string& m : music) check(m, 20.0, 40.0);
}

// A fresh run beside a player's save gives the very bytes of the game folder
// the build wrote (a second, independent run; in the sanitizer build even one
// made by another compilation of the generator), and keeps the save.
TEST_F(ContentCheck, GeneratorIsRepeatableAndLeavesOtherFilesAlone) {
    const fs::path dir = fs::temp_directory_path() / ("plomver-content-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "profile");
    { std::ofstream(dir / "profile" / "nplay.dat") << "player save"; }
    const std::string cmd = std::string("\"") + PLOMVER_CONTENT_TOOL + "\" \"" + dir.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto fresh = ReadTree(dir);
    ASSERT_EQ(fresh.count("profile/nplay.dat"), 1u) << "a save was deleted";
    EXPECT_TRUE(fresh["profile/nplay.dat"] == Bytes({'p', 'l', 'a', 'y', 'e', 'r', ' ', 's', 'a', 'v', 'e'}));
    fresh.erase("profile/nplay.dat");
    EXPECT_GT(fresh.size(), 100u);
    auto game = ReadTree(PLOMVER_GAME_DIR);
    for (const auto& [name, bytes] : fresh) {
        auto it = game.find(name);
        ASSERT_NE(it, game.end()) << name << " missing from the game folder";
        EXPECT_TRUE(it->second == bytes) << name << " differs between runs";
    }
    fs::remove_all(dir);
}
