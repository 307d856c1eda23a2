// Drawing: the nine-slice painter's regions, tiling and adjust, caption
// alignment, a window confined to its rectangle, and every widget in every
// state leaving the drawing stacks as they were.
#include "gwk/Button.h"
#include "gwk/CheckBox.h"
#include "gwk/Dialog.h"
#include "gwk/EditBox.h"
#include "gwk/GwkTestSupport.h"
#include "gwk/ListBox.h"
#include "gwk/ScrollBar.h"

#include <functional>

namespace {

using namespace gwktest;

const Rgb kPiece[9] = {kRed, kGreen, kBlue, kYellow, kCyan, kMagentaish, kGrey, kOrange, kTeal};
const Rgb kSeam = kWhite;  // the first row of the left edge picture

class NineSliceTest : public KitTest {
protected:
    // Corners 8 x 8 outside the inner rectangle; left edge 8 x 10 (step 9)
    // whose first row is kSeam; top edge 10 x 8; centre 10 x 10. Piece 3's
    // picture is 12 x 12 with an 8 x 8 source rectangle (adjust reads the
    // surface). leftEdgeRect replaces the left edge's source rectangle.
    content::SpriteDesc NineColours(const char* name, int pieces = 9, const int* leftEdgeRect = nullptr) {
        content::SpriteDesc s;
        s.name = name;
        for (int i = 0; i < 9; ++i) {
            const std::string file = "pics\\piece" + std::to_string(i) + ".tga";
            content::Image img = Solid(i == 3 ? 12 : 10, i == 3 ? 12 : 10, kPiece[i]);
            if (i == 4)
                for (int x = 0; x < img.width; ++x) img.At(x, 0) = content::Rgba{kSeam.r, kSeam.g, kSeam.b, 255};
            folder.Picture(file, img);
        }
        const int corner[4] = {0, 0, 7, 7};
        const int left[4] = {0, 0, 7, 9};
        const int top[4] = {0, 0, 9, 7};
        const int centre[4] = {0, 0, 9, 9};
        const float at[9][2] = {{-8, -8}, {0, -8}, {-8, 0}, {0, 0}, {-8, 0}, {0, -8}, {0, 0}, {0, 0}, {0, 0}};
        const int* rects[9] = {corner, corner, corner, corner, leftEdgeRect ? leftEdgeRect : left, top, left, top, centre};
        for (int i = 0; i < pieces; ++i)
            s.anims.push_back({std::to_string(i), StillAnim("pics\\piece" + std::to_string(i) + ".tga", at[i][0],
                                                             at[i][1], rects[i])});
        return s;
    }
    void SetUp() override {
        const Gf2D* g = screen.Device();
        m_clip = Rect();
        m_clip.left = g->GetClipLeft();
        m_clip.top = g->GetClipTop();
        m_clip.right = g->GetClipRight();
        m_clip.bottom = g->GetClipBottom();
    }
    void ExpectUntouchedState() {
        const Gf2D* g = screen.Device();
        EXPECT_TRUE(g->AreStacksEmpty());
        EXPECT_EQ(0.0f, g->GetOrigin().x);
        EXPECT_EQ(0.0f, g->GetOrigin().y);
        EXPECT_EQ(m_clip.left, g->GetClipLeft());
        EXPECT_EQ(m_clip.top, g->GetClipTop());
        EXPECT_EQ(m_clip.right, g->GetClipRight());
        EXPECT_EQ(m_clip.bottom, g->GetClipBottom());
    }
    Rect m_clip;
};

TEST_F(NineSliceTest, RegionsAndLeftEdgeTiling) {
    LoadCollection({{NineColours("NINE")}});
    EXPECT_EQ(1, DrawNineSlice(screen.Device(), Find("NINE"), 20, 20, 120, 80, 0.0f, 0));
    ExpectUntouchedState();
    const int probes[9][2] = {{15, 15}, {122, 15}, {15, 82}, {122, 82}, {15, 50},
                              {50, 15}, {122, 50}, {50, 82},  {50, 50}};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kPiece[i].To565(), screen.Pixel(probes[i][0], probes[i][1]));
    }
    // Left edge tiles at 0, 9, ..., 54 (seven): each tile's first row shows.
    for (int y = 20; y < 80; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(((y - 20) % 9 == 0 ? kSeam : kPiece[4]).To565(), screen.Pixel(15, y));
    }
    // Regions are half-open: the edge stops at the inner rectangle's bottom.
    EXPECT_EQ(kPiece[2].To565(), screen.Pixel(15, 80));
}

TEST_F(NineSliceTest, AdjustMovesTheRectangleIn) {
    LoadCollection({{NineColours("NINE")}});
    DrawNineSlice(screen.Device(), Find("NINE"), 20, 20, 120, 80, 0.0f, 0);
    const Surface* s = screen.Device()->GetBackBuffer();
    const std::vector<uint16_t> plain(s->GetPixels(), s->GetPixels() + s->GetPitch() * s->GetHeight());
    screen.Clear();
    // Outer edge (12, 12)-(132, 92): in by piece 0's key (8) and by piece 3's
    // surface (12, not its 8-pixel source rectangle) plus its key (0).
    DrawNineSlice(screen.Device(), Find("NINE"), 12, 12, 132, 92, 0.0f, 1);
    const std::vector<uint16_t> adjusted(s->GetPixels(), s->GetPixels() + s->GetPitch() * s->GetHeight());
    EXPECT_TRUE(plain == adjusted);
    ExpectUntouchedState();
}

TEST_F(NineSliceTest, MissingPiecesAndDegenerateSteps) {
    const int thin[4] = {0, 0, 7, 0};  // one pixel high: a step of 0
    content::CollectionDesc c;
    c.sprites.push_back(NineColours("FIVE", 5));
    c.sprites.push_back(NineColours("THIN", 9, thin));
    LoadCollection(c);
    DrawNineSlice(screen.Device(), Find("FIVE"), 20, 20, 120, 80, 0.0f, 0);
    EXPECT_EQ(kPiece[4].To565(), screen.Pixel(15, 50));
    EXPECT_EQ(0, screen.Pixel(50, 50));  // no centre
    EXPECT_EQ(0, screen.Pixel(50, 15));  // no top edge
    ExpectUntouchedState();
    screen.Clear();
    DrawNineSlice(screen.Device(), Find("THIN"), 20, 20, 120, 80, 0.0f, 0);  // comes to an end
    EXPECT_EQ(kSeam.To565(), screen.Pixel(15, 20));                         // one tile at 0
    EXPECT_EQ(0, screen.Pixel(15, 21));
    EXPECT_EQ(1, DrawNineSlice(screen.Device(), nullptr, 0, 0, 10, 10, 0.0f, 1));
    ExpectUntouchedState();
}

// A window whose frame reaches far beyond its rectangle.
struct OverdrawWindow : Window {
    const Sprite* frame = nullptr;
    int OnDraw(Gf2D* g) override {
        DrawFrame(g, frame, -30, -30, 90, 60, 0.0f, 0);
        return 1;
    }
};

TEST_F(NineSliceTest, WindowDrawsOnlyInsideItsRectangle) {
    LoadCollection({{NineColours("NINE")}});
    RecordingRoot root;
    OverdrawWindow* w = Add<OverdrawWindow>(&root, 1, 100, 40, 50, 20);
    w->frame = Find("NINE");
    root.Draw(screen.Device());
    ExpectUntouchedState();
    EXPECT_TRUE(screen.AllDrawnInside(Rect(100, 40, 149, 59)));
    EXPECT_NE(0, screen.Pixel(100, 40));
    EXPECT_NE(0, screen.Pixel(149, 59));
}

TEST_F(NineSliceTest, CaptionAlignment) {
    struct Row {
        int bits, x, y;
    };
    // "AB" is 12 x 10 in a 60 x 20 label at (20, 20).
    const Row rows[] = {{0, 20, 20},  {1, 20, 20},  {2, 68, 20}, {3, 44, 20},
                        {8, 20, 30},  {12, 20, 25}, {15, 44, 25}, {AlignRight | AlignBottom, 68, 30}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bits);
        RecordingRoot root;
        Label* label = Add<Label>(&root, 1, 20, 20, 60, 20);
        label->SetTextColours(3, 3, 3);
        label->SetText("AB");
        label->SetAlignment(row.bits);
        screen.Clear();
        root.Draw(screen.Device());
        Rect r;
        ASSERT_TRUE(screen.BoundsOf(kFontColour[3], &r));
        EXPECT_EQ(row.x, r.left);
        EXPECT_EQ(row.y, r.top);
    }
    // An explicit area (inclusive edges) and a font outside the kit (font 0).
    Window w;
    w.SetSize(Vec2(100, 100));
    const Rect area(10, 10, 29, 19);  // 20 x 10
    const String text("i");           // 2 wide
    const int bits = 15;
    screen.Clear();
    w.DrawText(screen.Device(), text, 9, &bits, &area);
    Rect r;
    ASSERT_TRUE(screen.BoundsOf(kFontColour[0], &r));
    EXPECT_EQ(19, r.left);
    EXPECT_EQ(10, r.top);
    EXPECT_EQ(20, r.right);
}

// Every widget in every state, with and without sprites of its own, leaves
// the stacks empty and the origin and clip as they were.
TEST_F(NineSliceTest, EveryWidgetInEveryStateKeepsTheStacksBalanced) {
    LoadCollection({{NineColours("NINE")}});
    Sprite* own = Find("NINE");
    using Build = std::function<Window*(WindowContainer*)>;
    const std::pair<const char*, Build> widgets[] = {
        {"window", [](WindowContainer* p) { return Add<Window>(p, 1, 30, 20, 60, 30); }},
        {"container", [](WindowContainer* p) { return Add<WindowContainer>(p, 1, 0, 0, 60, 30); }},
        {"dialog", [](WindowContainer* p) { return Add<Dialog>(p, 1, 30, 20, 60, 30); }},
        {"dialog with background", [own](WindowContainer* p) {
             Dialog* d = Add<Dialog>(p, 1, 30, 20, 60, 30);
             d->SetBackground(own);
             Add<Button>(d, 2, 5, 5, 20, 10);
             return d;
         }},
        {"image dialog", [own](WindowContainer* p) {
             ImageDialog* d = Add<PopupAnimation>(p, 1, 30, 20, 60, 30);
             d->SetBackground(own);
             Add<Label>(d, 2, 5, 5, 20, 10)->SetText("A");
             return d;
         }},
        {"button", [](WindowContainer* p) { return Add<Button>(p, 1, 30, 20, 60, 30); }},
        {"button with sprites", [own](WindowContainer* p) {
             Button* b = Add<Button>(p, 1, 30, 20, 60, 30);
             b->SetNormalSprite(own);
             b->SetHighlightSprite(own);
             b->SetPressedSprite(own);
             return b;
         }},
        {"image button", [own](WindowContainer* p) {
             ImageButton* b = Add<SceneImageButton>(p, 1, 30, 20, 60, 30);
             b->SetNormalSprite(own);
             b->SetHighlightSprite(own);
             b->SetPressedSprite(own);
             return b;
         }},
        {"bare image button", [](WindowContainer* p) { return Add<ImageButton>(p, 1, 30, 20, 60, 30); }},
        {"label", [](WindowContainer* p) { return Add<Label>(p, 1, 30, 20, 60, 30); }},
        {"check box", [](WindowContainer* p) { return Add<CheckBox>(p, 1, 30, 20, 60, 30); }},
        {"image check box", [own](WindowContainer* p) {
             ImageCheckBox* b = Add<ImageCheckBox>(p, 1, 30, 20, 60, 30);
             b->SetNormalSprite(own);
             b->SetPressedSprite(own);
             b->SetCheckedSprite(own);
             return b;
         }},
        {"bare image check box", [](WindowContainer* p) { return Add<ImageCheckBox>(p, 1, 30, 20, 60, 30); }},
        {"edit box", [](WindowContainer* p) {
             EditBox* e = Add<EditBox>(p, 1, 30, 20, 60, 30);
             e->SetText("abc");
             e->SetFocus(1);
             e->SelectAll();
             return e;
         }},
        {"image edit box", [own](WindowContainer* p) {
             ImageEditBox* e = Add<ImageEditBox>(p, 1, 30, 20, 60, 30);
             e->SetNormalSprite(own);
             e->SetText("abcdefghijklmnop");  // wider than its text rectangle
             e->SetFocus(1);
             return e;
         }},
        {"list box", [](WindowContainer* p) {
             ListBox* l = Add<ListBox>(p, 1, 30, 20, 60, 30);
             for (const char* t : {"a", "b", "c"}) l->m_aItems.Add(t);
             l->m_nSelectedIndex = 1;
             return l;
         }},
        {"scroll list box", [own](WindowContainer* p) {
             ScrollListBox* l = Add<ScrollListBox>(p, 1, 30, 20, 60, 30);
             l->GetList()->SetNormalSprite(own);
             l->GetScrollBar()->GetTrack()->SetNormalSprite(own);
             for (int i = 0; i < 20; ++i) l->AddItem("row", nullptr);
             l->GetList()->m_aIcons[0] = own->GetAnim(0);
             return l;
         }},
        {"scroll bar", [](WindowContainer* p) { return Add<ScrollBar>(p, 1, 30, 20, 20, 80); }},
        {"slide bar", [](WindowContainer* p) { return Add<SlideBar>(p, 1, 30, 20, 60, 30); }},
    };
    using State = std::function<void(Window*, RecordingRoot*, FrameDriver*)>;
    const std::pair<const char*, State> states[] = {
        {"idle", [](Window*, RecordingRoot*, FrameDriver*) {}},
        {"hovered", [](Window*, RecordingRoot* r, FrameDriver* f) { f->Step(r, {{kMove, 40, 30}}); }},
        {"pressed", [](Window*, RecordingRoot* r, FrameDriver* f) { f->Step(r, {{kDown, 40, 30}}); }},
        {"pressed outside", [](Window*, RecordingRoot* r, FrameDriver* f) {
             f->Step(r, {{kDown, 40, 30}});
             f->Step(r, {{kMove, 150, 100}});
         }},
        {"disabled", [](Window* w, RecordingRoot*, FrameDriver*) { w->SetEnabled(0); }},
        {"hidden", [](Window* w, RecordingRoot*, FrameDriver*) { w->SetVisible(0); }},
        {"checked and pressed", [](Window* w, RecordingRoot* r, FrameDriver* f) {
             if (CheckBox* b = dynamic_cast<CheckBox*>(w)) b->m_bChecked = 1;
             f->Step(r, {{kDown, 40, 30}});
         }},
    };
    for (const auto& widget : widgets) {
        for (const auto& state : states) {
            SCOPED_TRACE(std::string(widget.first) + ", " + state.first);
            RecordingRoot root;
            FrameDriver driver;
            Window* w = widget.second(&root);
            state.second(w, &root, &driver);
            screen.Clear();
            EXPECT_EQ(1, root.Draw(screen.Device()));
            ExpectUntouchedState();
        }
    }
}

}  // namespace
