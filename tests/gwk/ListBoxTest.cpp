// List boxes: the scroll list's layout from its sprite, the bar's range
// following the rows, scrolling by the bar, selection and hover by the
// mouse, item changes, icons, and the plain list's rows and bars.
#include "gwk/GwkTestSupport.h"
#include "gwk/ListBox.h"

#include <functional>

#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/GwkResources.h"
#include "engine/sprite/SpriteLayer.h"

namespace {

using namespace gwktest;

// The layout sprite's frames: up button (110, 0) 20 x 20, down button
// (110, 100) 20 x 20, track (110, 20) 20 x 80, text area (5, 5) 100 x 99,
// background (0, 0) 135 x 120. The box stands at (10, 10): the rows'
// rectangle is (15, 15)-(115, 114) on the screen, the bar's up button
// (120, 10), its track from y 30, its down button from y 110.
class ScrollListTest : public KitTest {
protected:
    void SetUp() override {
        const struct {
            const char* file;
            int w, h;
            Rgb c;
        } pictures[] = {{"bg", 135, 120, kNavy}, {"text", 100, 99, kTeal}, {"track", 20, 80, kGrey},
                        {"button", 20, 20, kOrange}, {"thumb", 20, 10, kYellow}, {"icon", 16, 40, kRed}};
        for (const auto& p : pictures)
            folder.Picture(std::string("pics\\") + p.file + ".tga", Solid(p.w, p.h, p.c));
        content::CollectionDesc c;
        content::SpriteDesc layout;
        layout.name = "LAYOUT";
        content::AnimDesc a;
        const struct {
            const char* file;
            float x, y;
        } frames[] = {{"button", 110, 0}, {"button", 110, 100}, {"track", 110, 20}, {"text", 5, 5}, {"bg", 0, 0}};
        for (const auto& f : frames)
            a.layers.push_back(content::LayerDesc::Still(
                "F", content::PictureDesc::Whole(std::string("pics\\") + f.file + ".tga"), f.x, f.y));
        layout.anims.push_back({"A", a});
        c.sprites.push_back(layout);
        const char* parts[12] = {"track", "thumb", "thumb", "thumb", "button", "button",
                                 "button", "button", "button", "button", "button", "bg"};
        for (int k = 0; k < 12; ++k) {
            content::SpriteDesc s;
            s.name = "S" + std::to_string(k + 1);
            s.anims.push_back({"A", StillAnim(std::string("pics\\") + parts[k] + ".tga", 0, 0)});
            c.sprites.push_back(s);
        }
        content::SpriteDesc icon;
        icon.name = "ICON";
        icon.anims.push_back({"A", StillAnim("pics\\icon.tga", 0, 0)});
        c.sprites.push_back(icon);
        LoadCollection(c);

        box = new ScrollListBox();
        box->m_nId = 50;
        box->SetSprites(&sprites);
        box->ApplyLayout();
        box->SetPosition(Vec2(10, 10));
        box->GetList()->m_nItemHeight = 30;
        box->SetTextColours(1, 2, 0);
        box->SetEnabled(1);
        root.AddChild(box);
        box->Clear();
    }
    void AddItems(int n) {
        for (int i = 0; i < n; ++i)
            box->AddItem(String::FromInt(i, 10), nullptr);
    }
    ImageListBox* List() const { return box->GetList(); }
    ScrollBar* Bar() const { return box->GetScrollBar(); }

    RecordingRoot root;
    ScrollListBox* box = nullptr;
};

TEST_F(ScrollListTest, LayoutFromTheSprite) {
    EXPECT_EQ(135.0f, box->GetSize().x);
    EXPECT_EQ(120.0f, box->GetSize().y);
    EXPECT_EQ(135.0f, List()->GetSize().x);
    Rect text;
    List()->GetTextRect(text);
    EXPECT_EQ(5, text.left);
    EXPECT_EQ(5, text.top);
    EXPECT_EQ(105, text.right);
    EXPECT_EQ(104, text.bottom);  // 100 high: one more than the frame
    EXPECT_EQ(110.0f, Bar()->GetPosition().x);
    EXPECT_EQ(0.0f, Bar()->GetPosition().y);
    EXPECT_EQ(20.0f, Bar()->GetSize().x);
    EXPECT_EQ(120.0f, Bar()->GetSize().y);  // reaches the down button's bottom
    EXPECT_EQ(20.0f, Bar()->GetTrack()->GetPosition().y);
    EXPECT_EQ(80.0f, Bar()->GetTrack()->GetSize().y);
    EXPECT_EQ(100.0f, Bar()->GetDownButton()->GetPosition().y);
    EXPECT_EQ(10.0f, Bar()->GetThumb()->GetSize().y);
    EXPECT_EQ(Find("S2"), Bar()->GetThumb()->GetNormalSprite());
    EXPECT_EQ(Find("S12"), List()->GetDisabledSprite());
    EXPECT_EQ(Find("LAYOUT"), List()->GetNormalSprite());
}

TEST_F(ScrollListTest, RangeFollowsTheRowsAndTheBarScrollsThem) {
    AddItems(3);  // 90 of 100 pixels: no overflow
    EXPECT_EQ(0, Bar()->GetRange());
    EXPECT_EQ(0, Bar()->GetThumb()->IsVisible());
    List()->ScrollDown(1);
    EXPECT_EQ(0.0f, List()->GetScroll().y);

    AddItems(7);  // 300 pixels of rows
    EXPECT_EQ(200, Bar()->GetRange());
    EXPECT_EQ(1, Bar()->GetThumb()->IsVisible());
    // Drag the thumb (on the track at y 30) to the bottom.
    FrameDriver& f = frames;  // the thumb lies on the track's top at first
    f.Step(&root, {{kDown, 130, 34}});
    f.Step(&root, {{kMove, 130, 200}});
    f.Step(&root, {{kUp, 130, 200}});
    EXPECT_EQ(200, Bar()->GetScrollPosition());
    EXPECT_EQ(-200.0f, List()->GetScroll().y);  // the last row ends at the rectangle's height
    List()->ScrollDown(1);
    EXPECT_EQ(-200.0f, List()->GetScroll().y);
    List()->ScrollUp(50);
    EXPECT_EQ(-150.0f, List()->GetScroll().y);
    List()->ScrollUp(151);
    EXPECT_EQ(-150.0f, List()->GetScroll().y);

    // Holding the up button: the rows follow with each event the bar sends.
    f.Step(&root, {{kDown, 130, 20}}, 0.2f);
    f.Step(&root, {{kUp, 130, 20}}, 0.2f);
    EXPECT_EQ(199, Bar()->GetScrollPosition());
    EXPECT_EQ(-199.0f, List()->GetScroll().y);
    EXPECT_EQ(-1, box->SelectedIndex());  // the bar took the presses

    box->Clear();
    EXPECT_EQ(0, Bar()->GetRange());
    EXPECT_EQ(0, Bar()->GetScrollPosition());
    EXPECT_EQ(0.0f, List()->GetScroll().y);
    EXPECT_EQ(0, List()->GetItemCount());
    EXPECT_EQ(0, List()->m_aIcons.GetCount());
}

TEST_F(ScrollListTest, PressesSelectRowsAndTheBoxPassesThemOn) {
    // An empty list: the press still reports, with no selection.
    EXPECT_EQ(1, frames.Step(&root, {{kDown, 50, 50}}));
    EXPECT_EQ(1, root.Count(50, ListSelect));
    EXPECT_EQ(-1, box->SelectedIndex());

    AddItems(3);
    frames.Step(&root, {{kDown, 50, 50}});  // row 1: y 45..74
    EXPECT_EQ(1, box->SelectedIndex());
    EXPECT_EQ((Event{50, ListSelect, 50, 50}), root.events.back());
    frames.Step(&root, {{kDown, 50, 110}});  // below the last row: kept, still reported
    EXPECT_EQ(1, box->SelectedIndex());
    EXPECT_EQ(3, root.Count(50, ListSelect));
    EXPECT_EQ(0, frames.Step(&root, {{kDown, 12, 50}}));  // in the list, outside the rows
    EXPECT_EQ(3, root.Count(50, ListSelect));
    EXPECT_EQ(0, root.Count(ScrollListBox::kListId, ListSelect));  // only under the box's id

    // Hover: rows under moves; -1 past the last row or outside the rows;
    // kept when the pointer leaves the list.
    const struct {
        int x, y, hover;
    } moves[] = {{50, 80, 2}, {50, 110, -1}, {50, 20, 0}, {12, 20, -1}, {50, 20, 0}, {300, 20, 0}};
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.x << ", " << m.y);
        frames.Step(&root, {{kMove, m.x, m.y}});
        EXPECT_EQ(m.hover, List()->GetHoverIndex());
    }
}

TEST_F(ScrollListTest, ItemChanges) {
    AddItems(4);
    box->SetSelectedIndex(2);
    box->RemoveItem(2);  // the selected one
    EXPECT_EQ(-1, box->SelectedIndex());
    box->SetSelectedIndex(2);
    box->RemoveItem(0);  // one above it
    EXPECT_EQ(-1, box->SelectedIndex());
    EXPECT_STREQ("1", box->ItemText(0).GetData());
    EXPECT_STREQ("3", box->ItemText(1).GetData());
    box->SetSelectedIndex(1);
    box->RemoveItem(2);
    box->RemoveItem(-1);
    EXPECT_EQ(2, List()->GetItemCount());
    EXPECT_EQ(1, box->SelectedIndex());
    EXPECT_STREQ("", box->ItemText(5).GetData());

    box->InsertItem("x", 0, nullptr);
    box->InsertItem("y", 3, nullptr);  // at the end
    box->InsertItem("z", 9, nullptr);  // past it: nothing
    box->InsertItem("w", -1, nullptr);
    ASSERT_EQ(4, List()->GetItemCount());
    const char* expected[4] = {"x", "1", "3", "y"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(expected[i], box->ItemText(i).GetData());
    EXPECT_EQ(4, List()->m_aIcons.GetCount());
    EXPECT_EQ(20, Bar()->GetRange());  // 4 x 30 - 100

    // A taller icon raises every row and widens the icon column.
    SpriteAnim* icon = Find("ICON")->GetAnim(0);
    box->InsertItem("i", 1, icon);
    EXPECT_EQ(40, List()->m_nItemHeight);
    EXPECT_EQ(16.0f, List()->m_vIconSize.x);
    EXPECT_EQ(icon, List()->m_aIcons[1]);
    EXPECT_EQ(nullptr, List()->m_aIcons[0]);
}

TEST_F(ScrollListTest, RowsOfNoHeightHoldNoItemAndBadIndicesNoText) {
    AddItems(3);
    List()->m_nItemHeight = 0;
    // At the rows' top edge: 0 / 0 is no row, nor is any point below it.
    frames.Step(&root, {{kDown, 50, 15}});
    frames.Step(&root, {{kDown, 50, 60}});
    EXPECT_EQ(-1, box->SelectedIndex());
    EXPECT_EQ(2, root.Count(50, ListSelect));
    frames.Step(&root, {{kMove, 50, 15}});
    EXPECT_EQ(-1, List()->GetHoverIndex());
    root.Draw(screen.Device());
    EXPECT_TRUE(screen.Device()->AreStacksEmpty());

    // A stale selection reads an empty text, and writing to it changes no item.
    for (int index : {-1, 3, 1 << 30}) {
        box->ItemText(index) = "stale";
        EXPECT_STREQ("", box->ItemText(index).GetData()) << index;
    }
    EXPECT_STREQ("2", box->ItemText(2).GetData());
}

TEST_F(ScrollListTest, ABoxOfItsOwnListenerDoesNotAnswerItself) {
    ScrollListBox* alone = new ScrollListBox();
    alone->m_nId = ScrollListBox::kListId;  // the same id as its list
    alone->SetSprites(&sprites);
    alone->ApplyLayout();
    alone->AddItem("a", nullptr);
    frames.Step(alone, {{kDown, 50, 10}});
    EXPECT_EQ(0, alone->SelectedIndex());
    delete alone;
}

TEST_F(ScrollListTest, DrawsBarsUnderTheRows) {
    AddItems(3);
    box->SetSelectedIndex(1);
    frames.Step(&root, {{kMove, 50, 20}});  // hover row 0
    root.Draw(screen.Device());
    EXPECT_TRUE(screen.Device()->AreStacksEmpty());
    EXPECT_EQ(kGrey.To565(), screen.Pixel(16, 20));
    EXPECT_EQ(kGreen.To565(), screen.Pixel(16, 50));
    EXPECT_EQ(kNavy.To565(), screen.Pixel(12, 50));  // the background around the rows
}

// Rows wider than the text area ((15, 15)-(115, 114) on the screen, the
// clip ending before column 115) show their start and end around "...":
// whole letters only, so two texts that differ only in their last letter
// still draw differently, and a text that fits is drawn whole.
TEST_F(ScrollListTest, WideRowsKeepWholeLettersAndTheirEnds) {
    // 'W' 10 wide, 'i' 2, other letters and '.' 6 (the kit fonts of the test).
    box->SetAlignment(13);
    box->AddItem(String("WWWWWWWWWWWWWWWWWWWii"), nullptr);  // 194 wide
    box->AddItem(String("WWWWWWWWWWWWWWWWWWWW"), nullptr);   // 200 wide
    box->AddItem(String("WWWWWWWWWi"), nullptr);             // 92 wide: fits
    root.Draw(screen.Device());
    EXPECT_TRUE(screen.Device()->AreStacksEmpty());
    // The white text's extent on the middle line of each row.
    auto rowExtent = [&](int row) {
        const int y = 15 + 30 * row + 15;
        int left = -1, right = -1;
        for (int x = 0; x < 200; ++x)
            if (screen.Pixel(x, y) == kFontColour[1].To565()) {
                if (left < 0) left = x;
                right = x;
            }
        return std::make_pair(left, right);
    };
    // From the rows' left edge: "WWWW...WWWii" (40 + 18 + 34 wide) and
    // "WWWW...WWWW" (40 + 18 + 40), both ending before the clip; the third
    // row whole.
    EXPECT_EQ(std::make_pair(15, 15 + 92 - 1), rowExtent(0));
    EXPECT_EQ(std::make_pair(15, 15 + 98 - 1), rowExtent(1));
    EXPECT_EQ(std::make_pair(15, 15 + 92 - 1), rowExtent(2));
    // Only the drawing is shortened: the item keeps its text.
    EXPECT_STREQ("WWWWWWWWWWWWWWWWWWWii", box->ItemText(0).GetData());
}

// Centred rows: a text exactly as wide as the 100 columns the clip shows
// (15 to 114) is drawn whole, its last column included; narrower texts stay
// centred in the row as before.
TEST_F(ScrollListTest, ACentredRowAsWideAsItsColumnsIsDrawnWhole) {
    const struct {
        const char* text;
        int left, right;  // the white text's columns on the screen
    } rows[] = {
        {"WWWWWWWWWW", 15, 114},   // 100 wide
        {"WWWWWWWWWa", 18, 113},   // 96 wide: (102 - 96) / 2 in
        {"WWWWWWWWWi", 20, 111},   // 92 wide
    };
    for (const auto& r : rows) box->AddItem(String(r.text), nullptr);
    root.Draw(screen.Device());
    EXPECT_TRUE(screen.Device()->AreStacksEmpty());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].text);
        const int y = 15 + 30 * i + 15;
        int left = -1, right = -1;
        for (int x = 0; x < 200; ++x)
            if (screen.Pixel(x, y) == kFontColour[1].To565()) {
                if (left < 0) left = x;
                right = x;
            }
        EXPECT_EQ(rows[i].left, left);
        EXPECT_EQ(rows[i].right, right);
    }
}

// The plain list: rows 3 pixels inside, its own hover rule.
TEST_F(ScrollListTest, PlainListRowsAndBars) {
    RecordingRoot plain;
    ListBox* list = Add<ListBox>(&plain, 8, 10, 10, 100, 60);
    for (const char* t : {"a", "b", "c"})
        list->m_aItems.Add(t);
    EXPECT_EQ(1, frames.Step(&plain, {{kDown, 50, 30}}));  // local y 20: row 1
    EXPECT_EQ(1, list->m_nSelectedIndex);
    EXPECT_EQ(1, plain.Count(8, ListSelect));
    EXPECT_EQ(1, frames.Step(&plain, {{kMove, 50, 15}}));
    EXPECT_EQ(0, list->GetHoverIndex());
    EXPECT_EQ(0, frames.Step(&plain, {{kMove, 200, 15}}));  // leaving the list clears it
    EXPECT_EQ(-1, list->GetHoverIndex());
    EXPECT_EQ(0, frames.Step(&plain, {{kUp, 50, 15}}));  // a release alone does nothing

    frames.Step(&plain, {{kMove, 50, 15}});
    screen.Clear();
    plain.Draw(screen.Device());
    EXPECT_TRUE(screen.Device()->AreStacksEmpty());
    EXPECT_EQ(kGrey.To565(), screen.Pixel(14, 20));             // hover row 0: y 13..27
    EXPECT_EQ(kGreen.To565(), screen.Pixel(14, 35));    // selected row 1: y 28..42
    EXPECT_NE(kGrey.To565(), screen.Pixel(12, 20));             // the bars are clipped 3 in

    // A point above the first row is no row, whatever the row height.
    list->m_nItemHeight = 1;
    frames.Step(&plain, {{kDown, 50, 10}});  // local y 0: (0 - 3) / 1
    EXPECT_EQ(1, list->m_nSelectedIndex);
    list->ScrollDown(10);  // rows end 3 + 3 pixels down: not allowed
    EXPECT_EQ(0.0f, list->GetScroll().y);
}

// The rows as drawing every row each frame gives them: each text shortened
// afresh, its shadow and the text, also the rows far outside the clip.
class EveryRowList : public ImageListBox {
public:
    int OnDraw(Gf2D* gf2d) override {
        gf2d->SetClip(m_rcText.left, m_rcText.top, m_rcText.right, m_rcText.bottom);
        gf2d->PushState();
        const int font = IsEnabled() ? m_nNormalFont : m_nDisabledFont;
        const BitmapFont* metrics = GetGwkFont(font) != nullptr ? GetGwkFont(font) : GetGwkFont(kGwkFontBlack);
        for (int i = 0; i < m_aItems.GetCount(); ++i) {
            const float y = static_cast<float>(m_rcText.top + i * m_nItemHeight) + m_vScroll.y;
            Rect row;
            row.SetXYWH(m_rcText.left, static_cast<int>(y), m_rcText.Width(), m_nItemHeight);
            const int shown = m_rcText.right - row.left;
            const String text = metrics->ShortenToWidth(m_aItems[i], shown);
            if (metrics->GetTextWidth(text) >= shown)
                row.right = row.left + shown - 1;
            gf2d->PushOrigin();
            gf2d->Translate(Vec2(2.0f, 2.0f), 0);
            DrawText(gf2d, text, kGwkFontBlack, &m_nRowAlign, &row);
            gf2d->PopOrigin();
            DrawText(gf2d, text, font, &m_nRowAlign, &row);
        }
        gf2d->PopState();
        return 1;
    }
};

// A list of many rows, kept from frame to frame, draws the same pixels as
// one that draws every row and works out every shortened text afresh: at
// scroll positions that leave rows cut at either edge, in row heights below
// and above the text's, and after the changes that make a kept text stale
// (a row's text, the font, the rectangle's width, rows moving up).
TEST(ListRows, AKeptListDrawsWhatDrawingEveryRowDraws) {
    GwkFolder folder;
    WriteKitData(folder);
    LoadGwkResources();
    {
        TestDevice kept, fresh;
        RecordingRoot keptRoot, freshRoot;
        ImageListBox* lists[2] = {Add<ImageListBox>(&keptRoot, 1, 10, 4, 150, 112),
                                  Add<EveryRowList>(&freshRoot, 1, 10, 4, 150, 112)};
        for (ImageListBox* l : lists) {
            l->SetTextRect(Rect(5, 6, 104, 105));
            l->SetTextColours(1, 2, 0);
            l->m_nItemHeight = 30;
            for (int i = 0; i < 80; ++i)  // every third too wide for the rows
                l->m_aItems.Add(i % 3 == 0 ? "WWWWWWWWWWWW row " + String::FromInt(i, 10) : "row " + String::FromInt(i, 10));
        }
        const struct {
            const char* what;
            std::function<void(ImageListBox*)> change;
        } steps[] = {
            {"at the top", [](ImageListBox*) {}},
            {"scrolled 7", [](ImageListBox* l) { l->ScrollDown(7); }},
            {"scrolled 45", [](ImageListBox* l) { l->ScrollDown(38); }},
            {"scrolled 1111", [](ImageListBox* l) { l->ScrollDown(1066); }},
            // Rows lower than their text: the long row 21 starts at the clip's
            // bottom, its centred text reaching one line above it; then the
            // long row 6 ends at the clip's top, its text reaching below it.
            {"rows 7 high, scrolled 48", [](ImageListBox* l) {
                 l->m_nItemHeight = 7;
                 l->ResetScroll();
                 l->ScrollDown(48);
             }},
            {"rows 7 high, aligned top, scrolled 49", [](ImageListBox* l) {
                 l->m_nRowAlign = AlignLeft | AlignTop;
                 l->ScrollDown(1);
             }},
            {"rows 7 high, aligned bottom", [](ImageListBox* l) { l->m_nRowAlign = AlignRight | AlignBottom; }},
            {"rows 23 high", [](ImageListBox* l) { l->m_nItemHeight = 23; }},
            {"a shown row's text", [](ImageListBox* l) { l->m_aItems[4] = "WWWWWWWWWWWWWWWWWWWW"; }},
            {"another font", [](ImageListBox* l) { l->SetTextColours(3, 2, 0); }},
            {"disabled", [](ImageListBox* l) { l->SetEnabled(0); }},
            {"a narrower rectangle", [](ImageListBox* l) { l->SetTextRect(Rect(5, 6, 74, 105)); }},
            {"rows moved up by one", [](ImageListBox* l) { l->m_aItems.RemoveRange(0, 1); }},
            {"back at the top", [](ImageListBox* l) { l->ResetScroll(); }},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            for (ImageListBox* l : lists)
                step.change(l);
            TestDevice* devices[2] = {&kept, &fresh};
            RecordingRoot* roots[2] = {&keptRoot, &freshRoot};
            int inked = 0, differ = 0;
            for (int k = 0; k < 2; ++k) {
                devices[k]->Clear();
                roots[k]->Draw(devices[k]->Device());
            }
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 200; ++x) {
                    inked += fresh.Pixel(x, y) != 0;
                    differ += kept.Pixel(x, y) != fresh.Pixel(x, y);
                }
            EXPECT_GT(inked, 0);
            EXPECT_EQ(0, differ);
        }
    }
    ReleaseGwkResources();
}

}  // namespace
