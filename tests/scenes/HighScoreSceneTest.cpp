// The high-score scene: qualifying entries, the name dialog, blinking,
// reset, and the save on leaving.
#include "SceneTestSupport.h"

#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "engine/core/FormatThousands.h"
#include "engine/gfx/Gf2D.h"
#include "engine/gfx/ImageCache.h"
#include "engine/gfx/Surface.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteLayer.h"
#include "gwk/EditBox.h"
#include "scenes/HighScoreScene.h"
#include "scenes/HighScoreTable.h"

namespace {

using scenetest::GameFolder;
using scenetest::TestGame;
using H = HighScoreScene;

struct HighScoreFixture : ::testing::Test {
    GameFolder folder;
    TestGame game;
    HighScoreScene* scene = nullptr;

    void Start(int mode, int score, int pending) {
        game.share->m_nGameMode = mode;
        game.share->m_nLastTotalScore = score;
        game.share->m_bHighScorePending = pending;
        scene = game.Add<HighScoreScene>(H::kSceneName);
        game.Add<HighScoreScene>("SCENE_MAIN_MENU");
        game.Start(H::kSceneName);
    }
    void Click(int id) { scene->OnEvent(id, ButtonClick, 0, 0); }
};

TEST(HighScoreScene, WhenTheNameDialogOpens) {
    const struct {
        int mode, score, pending, shown, row;
    } cases[] = {
        {0, 5000000, 1, 1, 4}, {0, 5000001, 1, 1, 3}, {2, 100000, 1, 0, -1},
        {2, 100001, 1, 1, 4},  {1, 99999999, 1, 0, -1}, {0, 99999999, 0, 0, -1},
    };
    for (const auto& c : cases) {
        GameFolder f;
        TestGame g;
        g.share->m_nGameMode = c.mode;
        g.share->m_nLastTotalScore = c.score;
        g.share->m_bHighScorePending = c.pending;
        HighScoreScene* s = g.Add<HighScoreScene>(H::kSceneName);
        g.Start(H::kSceneName);
        EXPECT_EQ(s->GetNameDialog()->IsVisible(), c.shown) << c.mode << " " << c.score;
        EXPECT_EQ(s->GetNewRow(), c.row) << c.mode << " " << c.score;
    }
}

TEST_F(HighScoreFixture, OkInsertsTheEntryMakesItBlinkAndLeavingSavesIt) {
    Start(0, 5000001, 1);
    const int clicks = game.CueCalls(1);
    Click(H::kNameOkId);  // empty: stays open
    EXPECT_EQ(game.CueCalls(1), clicks + 1);
    EXPECT_TRUE(scene->GetNameDialog()->IsVisible());
    EXPECT_EQ(scene->GetTables().classic.scores[3], 5000000);

    scene->GetNameEdit()->SetText("Mo");
    Click(H::kNameOkId);
    EXPECT_FALSE(scene->GetNameDialog()->IsVisible());
    EXPECT_TRUE(scene->IsBlinking());
    EXPECT_STREQ(scene->GetTables().classic.names[3].GetData(), "Mo");
    EXPECT_STREQ(scene->GetTables().classic.names[4].GetData(), "DDD");

    // Hidden in the first half of every second, shown in the second.
    const struct {
        float until;
        int shown;
    } clock[] = {{0.25f, 0}, {0.75f, 1}, {1.25f, 0}, {1.75f, 1}};
    float t = 0.0f;
    for (const auto& c : clock) {
        game.Frame(c.until - t);
        t = c.until;
        EXPECT_EQ(scene->IsRowShown(0, 3), c.shown) << c.until;
        EXPECT_EQ(scene->IsRowShown(0, 2), 1);
        EXPECT_EQ(scene->IsRowShown(2, 3), 1);
    }

    Click(H::kBackId);
    game.Frame();
    EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
    HighScoreTables saved;
    ASSERT_EQ(saved.Load(), 1);
    EXPECT_STREQ(saved.classic.names[3].GetData(), "Mo");
    EXPECT_EQ(saved.classic.scores[3], 5000001);
}

TEST_F(HighScoreFixture, ResetDuringTheNameEntryInsertsIntoTheDefaultsWithoutBlinking) {
    HighScoreTables old;
    old.Reset();
    old.Insert(2, 900000, "Old");
    ASSERT_EQ(old.Save(), 1);
    Start(2, 600000, 1);
    EXPECT_EQ(scene->GetNewRow(), 2);
    Click(H::kResetId);
    EXPECT_TRUE(scene->GetResetDialog()->IsVisible());
    EXPECT_FALSE(scene->GetBackButton()->IsEnabled());
    EXPECT_FALSE(scene->GetResetButton()->IsEnabled());
    Click(H::kYesId);
    EXPECT_FALSE(scene->GetResetDialog()->IsVisible());
    EXPECT_TRUE(scene->GetBackButton()->IsEnabled());
    EXPECT_EQ(scene->GetNewRow(), -1);
    scene->GetNameEdit()->SetText("New");
    Click(H::kNameOkId);
    EXPECT_STREQ(scene->GetTables().shortGame.names[1].GetData(), "New");  // beats 500,000
    EXPECT_STREQ(scene->GetTables().shortGame.names[0].GetData(), "AAA");
    for (int r = 0; r < 5; ++r) EXPECT_EQ(scene->IsRowShown(2, r), 1);
}

TEST_F(HighScoreFixture, ADamagedFileShowsTheDefaultsAndIsMendedOnLeaving) {
    folder.Write(folder.AsFound("data/hscore.dat"), std::string("\x07\x00\x00\x00garbage", 11));
    Start(0, 0, 0);
    ASSERT_EQ(scene->GetTables().classic.GetCount(), 5);
    EXPECT_EQ(scene->GetTables().classic.scores[0], 40000000);
    Click(H::kNoId);  // a stray No changes nothing
    EXPECT_FALSE(scene->GetResetDialog()->IsVisible());
    EXPECT_TRUE(scene->GetBackButton()->IsEnabled());
    EXPECT_TRUE(scene->GetResetButton()->IsEnabled());
    EXPECT_EQ(scene->GetTables().classic.scores[0], 40000000);
    EXPECT_EQ(game.Current(), H::kSceneName);
    Click(H::kBackId);
    game.Frame();
    EXPECT_EQ(folder.Read(folder.AsFound("data/hscore.dat")).size(), 8u + 80u + 30u);
}

// Bytes after the tables do not make the file damaged: the stored scores
// are shown and written back, not the defaults.
TEST_F(HighScoreFixture, BytesAfterTheTablesKeepTheStoredScores) {
    HighScoreTables old;
    old.Reset();
    old.Insert(0, 90000000, "Top");
    ASSERT_EQ(old.Save(), 1);
    const std::string stored = folder.Read("data/hscore.dat");
    folder.Write("data/hscore.dat", stored + std::string("\x05\x00\x00\x00tail", 8));
    Start(0, 0, 0);
    ASSERT_EQ(scene->GetTables().classic.GetCount(), 5);
    EXPECT_STREQ(scene->GetTables().classic.names[0].GetData(), "Top");
    EXPECT_EQ(scene->GetTables().classic.scores[0], 90000000);
    Click(H::kBackId);
    game.Frame();
    EXPECT_EQ(folder.Read("data/hscore.dat"), stored);
}

TEST_F(HighScoreFixture, WithoutTheDataFolderTheSaveFailsAndTheGameGoesOn) {
    GameFolder bare(false);  // no "data" folder: nothing to draw, nowhere to save
    TestGame g;
    g.share->m_nGameMode = 0;
    g.share->m_nLastTotalScore = 50000000;
    g.share->m_bHighScorePending = 1;
    HighScoreScene* s = g.Add<HighScoreScene>(H::kSceneName);
    g.Add<HighScoreScene>("SCENE_MAIN_MENU");
    g.Start(H::kSceneName);
    s->GetNameEdit()->SetText("Mo");
    s->OnEvent(H::kNameOkId, ButtonClick, 0, 0);
    EXPECT_STREQ(s->GetTables().classic.names[0].GetData(), "Mo");
    EXPECT_EQ(s->SaveScores(), 0);
    s->OnEvent(H::kBackId, ButtonClick, 0, 0);
    EXPECT_EQ(g.Frame(), 1);
    EXPECT_EQ(g.Current(), "SCENE_MAIN_MENU");
    EXPECT_FALSE(bare.Exists("data"));
}

// The drawn score of the new row: light text right-aligned on the layout's
// score rectangle, starting where the measured width of the grouped number
// puts it, with a dark copy one pixel down and right. The row blinks, so a
// frame that hides it shows no text there at all.
TEST_F(HighScoreFixture, ScoresAreDrawnRightAlignedWithSeparatorsAndAShadow) {
    Start(0, 45000000, 1);
    scene->GetNameEdit()->SetText("Zed");
    Click(H::kNameOkId);
    ASSERT_EQ(scene->GetNewRow(), 0);
    ASSERT_EQ(scene->GetTables().classic.scores[0], 45000000);

    SpriteCollection layout;
    layout.SetImageCache(&game.share->m_imageCache);
    ASSERT_TRUE(layout.LoadFromFile("data\\high.kan"));
    const Sprite* table = layout.Find("HIGH_SCORE");
    ASSERT_NE(table, nullptr);
    Rect rect;
    ASSERT_TRUE(table->FindAnim("SCORE_POS_MODE1")->GetLayer(5)->GetBounds(&rect, 0.0f));
    BitmapFont font;
    ASSERT_TRUE(font.LoadFromFile("GWK\\Data\\NL.kvf"));
    int grouped = 0, plain = 0, height = 0;
    font.MeasureText("45,000,000", &grouped, &height);
    font.MeasureText("45000000", &plain, &height);
    ASSERT_GT(grouped, plain);

    // Frames that hide and show the row (hidden while trunc(2 * clock) is
    // even): the row's ink is where they differ.
    const Surface* back = game.share->m_gf2d.GetBackBuffer();
    auto frameWithRow = [&](bool shown) {
        game.Frame();
        for (int i = 0; i < 60 && (scene->IsRowShown(0, 0) == 1) != shown; ++i) game.Frame();
        EXPECT_EQ(scene->IsRowShown(0, 0) == 1, shown);
        std::vector<Color> pixels;
        for (int y = 0; y < back->GetHeight(); ++y)
            for (int x = 0; x < back->GetWidth(); ++x) pixels.push_back(back->GetPixel(x, y));
        return pixels;
    };
    const std::vector<Color> hidden = frameWithRow(false);
    const std::vector<Color> shown = frameWithRow(true);
    const int w = back->GetWidth();
    auto at = [&](int x, int y) { return static_cast<size_t>(y) * w + x; };
    auto dark = [](const Color& c) { return c.GetRed() <= 40 && c.GetGreen() <= 40 && c.GetBlue() <= 40; };
    int lightRight = -1, inkRight = -1, inkTop = 1 << 20, cornerX = -1, cornerY = -1;
    for (int y = 0; y < back->GetHeight(); ++y) {
        for (int x = 0; x < w; ++x) {
            if (shown[at(x, y)] == hidden[at(x, y)]) continue;
            inkRight = std::max(inkRight, x);
            inkTop = std::min(inkTop, y);
            if (dark(shown[at(x, y)])) continue;
            lightRight = std::max(lightRight, x);
            if (x + y > cornerX + cornerY) cornerX = x, cornerY = y;
        }
    }
    ASSERT_GE(lightRight, 0) << "no text drawn";
    EXPECT_GE(inkTop, rect.top);
    // The score's light text: right-aligned, as wide as the grouped number.
    EXPECT_LT(lightRight, rect.right);
    EXPECT_GE(lightRight, rect.right - 3);
    int scoreLeft = w;
    for (int y = rect.top; y <= rect.top + height; ++y)
        for (int x = rect.right - grouped - 4; x < rect.right; ++x)
            if (!(shown[at(x, y)] == hidden[at(x, y)]) && !dark(shown[at(x, y)])) scoreLeft = std::min(scoreLeft, x);
    EXPECT_GE(scoreLeft, rect.right - grouped);
    EXPECT_LT(scoreLeft, rect.right - plain);  // wider than the ungrouped digits
    // The dark copy one pixel down and right.
    EXPECT_EQ(inkRight, lightRight + 1);
    EXPECT_TRUE(dark(shown[at(cornerX + 1, cornerY + 1)]));
}

// The screen the scene draws over tables of these rows (Classic's five
// names, then Short Game's), with no entry pending.
std::vector<uint16_t> DrawnTables(const std::vector<String>& rowNames, const int32_t classic[5],
                                  const int32_t shortGame[5]) {
    GameFolder f;
    HighScoreTables tables;
    for (int r = 0; r < 5; ++r) {
        tables.classic.Add(rowNames[r], classic[r]);
        tables.shortGame.Add(rowNames[5 + r], shortGame[r]);
    }
    EXPECT_EQ(tables.Save(), 1);
    TestGame g;
    g.share->m_bHighScorePending = 0;
    g.Add<HighScoreScene>(H::kSceneName);
    g.Start(H::kSceneName);
    g.Frame();
    const Surface* back = g.share->m_gf2d.GetBackBuffer();
    std::vector<uint16_t> pixels;
    for (int y = 0; y < back->GetHeight(); ++y)
        for (int x = 0; x < back->GetWidth(); ++x) pixels.push_back(back->GetPixels()[y * back->GetPitch() + x]);
    return pixels;
}

// The tables' layout and the kit font their names are drawn in, read from
// the game's content.
struct TablesLayout {
    GameFolder folder;
    ImageCache cache;
    SpriteCollection layout;
    BitmapFont font;
    bool Load() {
        layout.SetImageCache(&cache);
        return layout.LoadFromFile("data\\high.kan") && font.LoadFromFile("GWK\\Data\\NL.kvf");
    }
};

// Where each row is drawn (Classic's five rows, then Short Game's): its
// name layer, and the column its score's text begins at. Empty where the
// layout misses a row.
struct RowPlace {
    Rect name;
    int scoreLeft;
};
std::vector<RowPlace> RowPlaces(const SpriteCollection& layout, BitmapFont& font, const int32_t classic[5],
                                const int32_t shortGame[5]) {
    std::vector<RowPlace> places;
    const struct {
        const char* anim;
        const int32_t* scores;
    } boards[2] = {{"SCORE_POS_MODE1", classic}, {"SCORE_POS_MODE2", shortGame}};
    for (const auto& b : boards) {
        const Sprite* sprite = layout.Find("HIGH_SCORE");
        const SpriteAnim* rows = sprite != nullptr ? sprite->FindAnim(b.anim) : nullptr;
        for (int r = 0; r < 5; ++r) {
            Rect name, score;
            if (rows == nullptr || rows->GetLayer(r) == nullptr || rows->GetLayer(5 + r) == nullptr ||
                !rows->GetLayer(r)->GetBounds(&name, 0.0f) || !rows->GetLayer(5 + r)->GetBounds(&score, 0.0f))
                return {};
            places.push_back({name, score.right - font.GetTextWidth(FormatThousands(b.scores[r]))});
        }
    }
    return places;
}

// Each row's name room on the screen: from its name layer's left edge to two
// columns short of its score's text, over one line.
std::vector<Rect> NameRooms(const SpriteCollection& layout, BitmapFont& font, const int32_t classic[5],
                            const int32_t shortGame[5]) {
    std::vector<Rect> rooms;
    for (const RowPlace& p : RowPlaces(layout, font, classic, shortGame))
        rooms.push_back(Rect(p.name.left, p.name.top, std::min(p.name.right, p.scoreLeft - 2),
                             p.name.top + font.GetLineHeight()));
    return rooms;
}

// Names as wide as the name box lets a player type (14 'W' or 'M'), and one
// from an older file, never reach the score: each is cut at least a column
// before its score's text begins, whatever the score's width. Drawn against
// the same tables with empty names, the names change no pixel outside their
// rows' room.
TEST(HighScoreScene, WideNamesEndBeforeTheirScores) {
    const char* names[5] = {"WWWWWWWWWWWWWW", "MMMMMMMMMMMMMM", "WWWWWWWW", "MMMMMMMM", "WWWWWWWWWWWWWWWWWWWWWWWW"};
    const int32_t classic[5] = {2147483647, 40000000, 10000000, 5000000, 100};
    const int32_t shortGame[5] = {1000000, -2147483647 - 1, 300000, 200000, 100000};
    auto draw = [&](bool withNames) {
        std::vector<String> rowNames;
        for (int k = 0; k < 10; ++k) rowNames.push_back(withNames ? String(names[k % 5]) : String());
        return DrawnTables(rowNames, classic, shortGame);
    };
    const std::vector<uint16_t> empty = draw(false);
    const std::vector<uint16_t> named = draw(true);

    TablesLayout tables;
    ASSERT_TRUE(tables.Load());
    const SpriteCollection& layout = tables.layout;
    BitmapFont& font = tables.font;
    // Each row's room, over the name's line and its shadow.
    struct Room {
        Rect r;
        int changed = 0;
    };
    std::vector<Room> rooms;
    for (const Rect& r : NameRooms(layout, font, classic, shortGame)) rooms.push_back({r});
    ASSERT_EQ(rooms.size(), 10u);
    const int w = 640;
    int strays = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            if (named[i] == empty[i]) continue;
            bool placed = false;
            for (Room& room : rooms)
                if (x >= room.r.left && x <= room.r.right && y >= room.r.top && y <= room.r.bottom) {
                    ++room.changed;
                    placed = true;
                }
            strays += placed ? 0 : 1;
        }
    EXPECT_EQ(strays, 0);
    for (size_t k = 0; k < rooms.size(); ++k)
        EXPECT_GT(rooms[k].changed, 0) << "row " << k;
}

// Ordinary long names beside ten-digit scores are shortened between whole
// letters, their start and end around "...": each row shows exactly what a
// table holding one such shortening (one that fits before the score) shows,
// and never the name cut mid-letter.
TEST(HighScoreScene, LongNamesAreShortenedBetweenWholeLetters) {
    const char* names[5] = {"Christophe Lemaire-Dubois", "Wojciech Mazurkiewicz", "Anne-Sophie Vanderberghe",
                            "Maximilian Oberhofer", "Bartholomew Fitzgerald"};
    const int32_t classic[5] = {2147483647, 1987654321, 1234567890, 1000000000, 999999999};
    const int32_t shortGame[5] = {1234567890, 45000000, 3000000, 250000, 100000};
    auto draw = [&](const std::vector<String>& rowNames) { return DrawnTables(rowNames, classic, shortGame); };

    TablesLayout tables;
    ASSERT_TRUE(tables.Load());
    const SpriteCollection& layout = tables.layout;
    BitmapFont& font = tables.font;
    // Each row's name room, up to two columns short of its score's text, and
    // the distinct shortenings of its name that fit there, widest last.
    struct Row {
        Rect room;
        std::vector<String> shortenings;
    };
    std::vector<Row> rows;
    const std::vector<Rect> rooms = NameRooms(layout, font, classic, shortGame);
    ASSERT_EQ(rooms.size(), 10u);
    for (size_t k = 0; k < rooms.size(); ++k) {
        Row row{rooms[k], {}};
        const String full = names[k % 5];
        ASSERT_GT(font.GetTextWidth(full) + 1, row.room.right - row.room.left) << full.GetData() << " fits whole";
        for (int width = 0; width <= row.room.right - row.room.left - 1; ++width) {
            const String s = font.ShortenToWidth(full, width);
            if (!s.IsEmpty() && (row.shortenings.empty() || !(row.shortenings.back() == s)))
                row.shortenings.push_back(s);
        }
        ASSERT_FALSE(row.shortenings.empty());
        rows.push_back(row);
    }
    auto region = [](const std::vector<uint16_t>& px, const Rect& r) {
        std::vector<uint16_t> part;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) part.push_back(px[static_cast<size_t>(y) * 640 + x]);
        return part;
    };

    std::vector<String> full;
    for (int k = 0; k < 10; ++k) full.push_back(names[k % 5]);
    const std::vector<uint16_t> shown = draw(full);
    std::vector<int> matched(10, 0);
    size_t most = 0;
    for (const Row& row : rows) most = std::max(most, row.shortenings.size());
    for (size_t j = 0; j < most; ++j) {
        std::vector<String> candidate;
        for (const Row& row : rows) candidate.push_back(row.shortenings[std::min(j, row.shortenings.size() - 1)]);
        const std::vector<uint16_t> drawn = draw(candidate);
        for (size_t k = 0; k < rows.size(); ++k)
            if (region(drawn, rows[k].room) == region(shown, rows[k].room)) matched[k] = 1;
    }
    for (size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(matched[k], 1) << "row " << k << ": " << names[k % 5] << " is not shown shortened at a whole letter";
}

// A name of the font's letters exactly `width` columns wide, ending in
// `last`; empty where none is.
String NameOfWidth(const BitmapFont& font, int width, char last) {
    const auto widthOf = [&](char c) {
        const char text[2] = {c, 0};
        return font.GetTextWidth(String(text));
    };
    const int lastWidth = widthOf(last);
    if (lastWidth <= 0 || width < lastWidth)
        return String();
    // first[w]: the letter that begins a name of width w ending in last.
    std::vector<char> first(static_cast<size_t>(width) + 1, 0);
    first[static_cast<size_t>(lastWidth)] = last;
    for (int w = lastWidth; w <= width; ++w) {
        if (first[static_cast<size_t>(w)] == 0)
            continue;
        for (const char* c = "WMHNOAaeonmw"; *c != 0; ++c) {
            const int next = w + widthOf(*c);
            if (next <= width && first[static_cast<size_t>(next)] == 0)
                first[static_cast<size_t>(next)] = *c;
        }
    }
    if (first[static_cast<size_t>(width)] == 0)
        return String();
    std::string name;
    for (int w = width; w > lastWidth; w -= widthOf(name.back()))
        name += first[static_cast<size_t>(w)];
    name += last;
    return String(name.c_str());
}

// Three columns before a score's text stay empty, the name's shadow kept
// out of them too: a name that, shadow included, would end in the first of
// them is shortened, and those columns show what they show beside an empty
// name.
TEST(HighScoreScene, ThreeColumnsBeforeAScoreStayEmpty) {
    const int32_t classic[5] = {2147483647, 40000000, 1234567, 5000, 100};
    const int32_t shortGame[5] = {1000000, -2147483647 - 1, 300000, 20000, 10};
    TablesLayout tables;
    ASSERT_TRUE(tables.Load());
    const SpriteCollection& layout = tables.layout;
    BitmapFont& font = tables.font;
    const std::vector<RowPlace> places = RowPlaces(layout, font, classic, shortGame);
    ASSERT_EQ(places.size(), 10u);
    const std::vector<uint16_t> empty = DrawnTables(std::vector<String>(10), classic, shortGame);
    // Letters whose shadow reaches the last column of their width.
    for (const char last : {'A', 'V', 'y'}) {
        SCOPED_TRACE(std::string("names ending in ") + last);
        std::vector<String> names;
        for (const RowPlace& p : places) {
            // Drawn at the layer's left edge, its shadow one column further.
            const String name = NameOfWidth(font, p.scoreLeft - 3 - p.name.left, last);
            ASSERT_FALSE(name.IsEmpty());
            ASSERT_EQ(font.GetTextWidth(name), p.scoreLeft - 3 - p.name.left);
            names.push_back(name);
        }
        const std::vector<uint16_t> named = DrawnTables(names, classic, shortGame);
        for (size_t k = 0; k < places.size(); ++k) {
            const RowPlace& p = places[k];
            int changedInGap = 0, changedInRoom = 0;
            for (int y = p.name.top; y <= p.name.top + font.GetLineHeight(); ++y)
                for (int x = p.name.left; x < p.scoreLeft; ++x) {
                    const size_t i = static_cast<size_t>(y) * 640 + static_cast<size_t>(x);
                    if (named[i] == empty[i])
                        continue;
                    (x >= p.scoreLeft - 3 ? changedInGap : changedInRoom) += 1;
                }
            EXPECT_EQ(changedInGap, 0) << "row " << k << ": " << names[k].GetData();
            EXPECT_GT(changedInRoom, 0) << "row " << k << ": no name drawn";
        }
    }
}

}  // namespace
