// Checks the game folder the generator wrote: every file and sprite the game
// asks for is there and follows the rules the engine relies on (upper-case
// sprite names, nine-slice frames, no magenta key, alpha on dialogs, visible
// font sheets), and the generator writes the same bytes on every run.
#include "content/FontFile.h"
#include "content/OutputFolder.h"
#include "content/PictureFiles.h"
#include "content/SpriteFiles.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

using namespace content;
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

std::optional<Image> ReadPicture(const std::string& gamePath) {
    auto b = ReadGameFile(gamePath);
    if (!b) return std::nullopt;
    if (auto t = DecodeTga(*b)) return t;
    return DecodeGif(*b);
}

bool IsUpper(const std::string& s) {
    for (char c : s)
        if (c >= 'a' && c <= 'z') return false;
    return !s.empty();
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

const char* const kFrameSprites[] = {"BUTTON_001_N",   "BUTTON_001_H",   "BUTTON_001_P", "DIALOG_001",
                                     "EDIT_001_N",     "EDIT_001_D",     "LIST_001_N",   "LIST_001_D",
                                     "SLIDEBAR_001_N", "SLIDEBAR_001_D", "CHECKBOX_001_N", "CHECKBOX_001_D"};

const SpriteDesc* Find(const CollectionDesc& c, const std::string& name) {
    for (const auto& s : c.sprites)
        if (s && s->name == name) return &*s;
    return nullptr;
}

// Every picture of every layer: its file exists and decodes, its key is
// usable and its rectangle lies inside the picture.
void CheckPictures(const std::string& file, const SpriteDesc& s) {
    for (const auto& [animName, anim] : s.anims)
        for (const auto& layer : anim.layers) {
            if (!layer) continue;
            EXPECT_FALSE(layer->pictures.empty()) << file << " " << s.name << "/" << animName;
            EXPECT_FALSE(layer->positionKeys.empty()) << file << " " << s.name << "/" << animName;
            for (const auto& p : layer->pictures) {
                ASSERT_TRUE(p);
                SCOPED_TRACE(file + " " + s.name + "/" + animName + " " + p->image);
                EXPECT_NE(p->key & 0xFFFFFF, 0xFF00FFu) << "a magenta key hides the picture";
                EXPECT_EQ(p->key >> 24, 0u);
                EXPECT_LE(p->drawMode, 1u);
                auto img = ReadPicture(p->image);
                ASSERT_TRUE(img) << "missing or unreadable picture";
                EXPECT_FALSE(img->Empty());
                if (p->hasRect == 1) {
                    EXPECT_GE(p->left, 0);
                    EXPECT_GE(p->top, 0);
                    EXPECT_LT(p->right, img->width);
                    EXPECT_LT(p->bottom, img->height);
                    EXPECT_LE(p->left, p->right);
                    EXPECT_LE(p->top, p->bottom);
                }
            }
        }
}

} // namespace

TEST(ContentCheck, EveryFileTheGameAsksForExists) {
    for (const char* f : {"GWK\\Data\\GWK.kan", "GWK\\Data\\NL.kvf", "GWK\\Data\\Font_NL_B.gif",
                          "GWK\\Data\\Font_NL_W.gif", "GWK\\Data\\Font_NL_White.gif", "GWK\\Data\\Font_NL_Br.gif",
                          "GWK\\Data\\Font_NL_Blue.gif", "data\\MouseCursor.kan", "data\\CURSOR.spr",
                          "Data\\Font\\TOVA.kvf", "Data\\Font\\TOVA_R.GIF", "Data\\Font\\TOVA_B.GIF",
                          "Data\\Font\\TOVA_W.GIF", "data\\Font\\FontCombo.kvf", "data\\Font\\FontCombo.gif"}) {
        EXPECT_TRUE(ReadGameFile(f)) << f;
        // The game's own resolver finds the same file.
        platform::SetBaseFolder(PLOMVER_GAME_DIR);
        std::string host;
        EXPECT_TRUE(platform::FileExists(f)) << f;
        ASSERT_TRUE(platform::ResolveGamePath(f, &host)) << f;
        EXPECT_EQ(fs::path(host).lexically_normal(), Game().Resolve(f).lexically_normal()) << f;
        platform::SetBaseFolder("");
    }
    // "data" and "Data" are one folder on disk.
    std::set<std::string> top;
    for (const auto& e : fs::directory_iterator(PLOMVER_GAME_DIR)) top.insert(UpperAscii(e.path().filename().string()));
    EXPECT_EQ(top.count("DATA"), 1u);
}

// Every collection and sprite file in the folder, including those of later
// scenes: it reads back whole, its sprites are found by name, and every layer
// shows a picture that exists.
TEST(ContentCheck, EverySpriteFileFollowsTheRules) {
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(PLOMVER_GAME_DIR)) {
        const std::string ext = UpperAscii(e.path().extension().string());
        if (!e.is_regular_file() || (ext != ".KAN" && ext != ".SPR")) continue;
        ++files;
        const std::string name = fs::relative(e.path(), PLOMVER_GAME_DIR).generic_string();
        SCOPED_TRACE(name);
        std::ifstream in(e.path(), std::ios::binary);
        Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<SpriteDesc> sprites;
        if (ext == ".KAN") {
            auto c = DecodeCollectionFile(b);
            ASSERT_TRUE(c) << "does not read back whole";
            for (auto& s : c->sprites) {
                ASSERT_TRUE(s);
                sprites.push_back(*s);
            }
        } else {
            auto s = DecodeSpriteFile(b);
            ASSERT_TRUE(s) << "does not read back whole";
            sprites.push_back(*s);
        }
        for (const SpriteDesc& s : sprites) {
            EXPECT_TRUE(IsUpper(s.name)) << s.name << ": lower-case sprite names are never found";
            CheckPictures(name, s);
        }
    }
    EXPECT_GE(files, 3u);
}

TEST(ContentCheck, KitFramesAreNineSlicesWithRealPictures) {
    auto bytes = ReadGameFile("GWK\\Data\\GWK.kan");
    ASSERT_TRUE(bytes);
    auto kit = DecodeCollectionFile(*bytes);
    ASSERT_TRUE(kit) << "GWK.kan does not read back whole";
    for (const auto& s : kit->sprites) {
        ASSERT_TRUE(s);
        EXPECT_TRUE(IsUpper(s->name)) << s->name;
        CheckPictures("GWK.kan", *s);
    }
    for (const char* name : kFrameSprites) {
        SCOPED_TRACE(name);
        const SpriteDesc* s = Find(*kit, name);
        ASSERT_TRUE(s) << "kit sprite missing";
        ASSERT_GE(s->anims.size(), 9u);
        std::set<std::string> animNames;
        for (const auto& a : s->anims) animNames.insert(UpperAscii(a.first));
        EXPECT_EQ(animNames.size(), s->anims.size()) << "animation names must differ ignoring case";
        Image pieces[9];
        Vec2f keys[9];
        for (int i = 0; i < 9; ++i) {
            const AnimDesc& a = s->anims[size_t(i)].second;
            ASSERT_FALSE(a.layers.empty());
            ASSERT_TRUE(a.layers[0]);
            const LayerDesc& l = *a.layers[0];
            ASSERT_FALSE(l.pictures.empty());
            ASSERT_FALSE(l.positionKeys.empty());
            ASSERT_FALSE(l.frameTimes.empty());
            ASSERT_FALSE(l.positionTimes.empty());
            const PictureDesc& p = *l.pictures[0];
            auto img = ReadPicture(p.image);
            ASSERT_TRUE(img);
            pieces[i] = p.hasRect == 1 ? img->Crop(p.left, p.top, p.right - p.left + 1, p.bottom - p.top + 1) : *img;
            keys[i] = *l.positionKeys[0];
            EXPECT_FALSE(pieces[i].Empty()) << "piece " << i;
            EXPECT_FALSE(pieces[i].IsFlat()) << "piece " << i << " is one flat colour";
            if (i >= 4) {
                EXPECT_EQ(p.hasRect, 1u) << "edges and centre tile by their rectangle";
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
        const SpriteDesc* s = Find(*kit, name);
        ASSERT_TRUE(s);
        ASSERT_GE(s->anims.size(), 11u) << name << " needs its check and pressed marks";
        for (int m : {9, 10}) {
            const LayerDesc& l = *s->anims[size_t(m)].second.layers.at(0);
            auto img = ReadPicture(l.pictures.at(0)->image);
            ASSERT_TRUE(img);
            // Drawn at the box's centre: the key centres the mark.
            EXPECT_EQ(l.positionKeys.at(0)->x, float(-(img->width / 2)));
            EXPECT_EQ(l.positionKeys.at(0)->y, float(-(img->height / 2)));
        }
    }
    // The dialog frame catches clicks only where it has alpha.
    const SpriteDesc* dialog = Find(*kit, "DIALOG_001");
    ASSERT_TRUE(dialog);
    for (const auto& [n, a] : dialog->anims) {
        auto b = ReadGameFile(a.layers.at(0)->pictures.at(0)->image);
        ASSERT_TRUE(b);
        ASSERT_GT(b->size(), 17u);
        EXPECT_EQ((*b)[16], 32) << n << ": dialog pictures carry an alpha plane";
        EXPECT_EQ((*b)[17] & 15, 8) << n;
    }
}

TEST(ContentCheck, CursorsHaveTheirAnimations) {
    auto spr = ReadGameFile("data\\CURSOR.spr");
    ASSERT_TRUE(spr);
    auto cursor = DecodeSpriteFile(*spr);
    ASSERT_TRUE(cursor);
    EXPECT_GE(cursor->anims.size(), 2u) << "the normal and the over-a-button pointer";
    CheckPictures("CURSOR.spr", *cursor);

    auto kan = ReadGameFile("data\\MouseCursor.kan");
    ASSERT_TRUE(kan);
    auto mouse = DecodeCollectionFile(*kan);
    ASSERT_TRUE(mouse);
    ASSERT_FALSE(mouse->sprites.empty());
    ASSERT_TRUE(mouse->sprites[0]);
    EXPECT_TRUE(IsUpper(mouse->sprites[0]->name));
    EXPECT_FALSE(mouse->sprites[0]->anims.empty());
    CheckPictures("MouseCursor.kan", *mouse->sprites[0]);
}

TEST(ContentCheck, FontsMeasureAndDrawEveryByteTheGameWrites) {
    struct FontCase {
        const char* kvf;
        std::vector<const char*> sheets;
    };
    const FontCase fonts[] = {
        {"GWK\\Data\\NL.kvf", {"GWK\\Data\\Font_NL_B.gif", "GWK\\Data\\Font_NL_W.gif", "GWK\\Data\\Font_NL_White.gif",
                               "GWK\\Data\\Font_NL_Br.gif", "GWK\\Data\\Font_NL_Blue.gif"}},
        {"Data\\Font\\TOVA.kvf", {"Data\\Font\\TOVA_R.GIF", "Data\\Font\\TOVA_B.GIF", "Data\\Font\\TOVA_W.GIF"}},
        {"data\\Font\\FontCombo.kvf", {"data\\Font\\FontCombo.gif"}},
    };
    for (const FontCase& fc : fonts) {
        SCOPED_TRACE(fc.kvf);
        auto b = ReadGameFile(fc.kvf);
        ASSERT_TRUE(b);
        auto f = DecodeFontFile(*b);
        ASSERT_TRUE(f) << "metrics do not read back whole";
        EXPECT_GT(f->h[0], 0) << "line height";
        EXPECT_EQ(f->w[13], 0) << "CR is drawn but must not advance";
        EXPECT_EQ(f->w[10], 0);
        EXPECT_GT(f->w[32], 0) << "space";
        for (int c = 33; c <= 126; ++c) {
            EXPECT_GT(f->w[size_t(c)], 0) << "byte " << c;
            EXPECT_EQ(f->h[size_t(c)], f->h[0]) << "byte " << c;
            EXPECT_GE(f->x[size_t(c)], 0);
            EXPECT_LE(uint32_t(f->x[size_t(c)] + f->w[size_t(c)]), f->maskWidth) << "byte " << c;
            EXPECT_LE(uint32_t(f->y[size_t(c)] + f->h[size_t(c)]), f->maskHeight) << "byte " << c;
        }
        for (const char* sheetName : fc.sheets) {
            SCOPED_TRACE(sheetName);
            auto sheet = ReadPicture(sheetName);
            ASSERT_TRUE(sheet);
            ASSERT_EQ(uint32_t(sheet->width), f->maskWidth) << "all sheets share the metrics' layout";
            ASSERT_EQ(uint32_t(sheet->height), f->maskHeight);
            size_t glyphPixels = 0, hidden = 0, stray = 0;
            for (size_t i = 0; i < sheet->pixels.size(); ++i) {
                const bool black = ToRgb565(sheet->pixels[i]) == 0;  // the font key
                if (f->mask[i]) {
                    ++glyphPixels;
                    if (black) ++hidden;
                } else if (!black) {
                    ++stray;
                }
            }
            EXPECT_GT(glyphPixels, 0u) << "sheet is pure black";
            EXPECT_EQ(hidden, 0u) << "glyph pixels in RGB565 black draw nothing";
            EXPECT_EQ(stray, 0u) << "the background must be the black key";
        }
    }
    EXPECT_EQ(ReadGameFile("GWK\\Data\\Font_NL_W.gif"), ReadGameFile("GWK\\Data\\Font_NL_White.gif"));
}

TEST(ContentCheck, SoundCuesAndMusicArePlayableWaves) {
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
TEST(ContentCheck, GeneratorIsRepeatableAndLeavesOtherFilesAlone) {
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
