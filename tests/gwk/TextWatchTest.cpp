// The text check as the kit meets it: while switched on, a caption whose ink
// lies outside its widget's client rectangle, or that a clip cuts, is noted
// with the widget and where its ink lies (its shadow is not measured); one
// inside is not; off, nothing is noted.
#include "gwk/Button.h"
#include "engine/sprite/TextWatch.h"
#include "gwk/Dialog.h"
#include "gwk/GwkTestSupport.h"

namespace {

using namespace gwktest;

class CaptionWatchTest : public KitTest {
protected:
    ~CaptionWatchTest() override { WatchTextSpills(nullptr); }

    // An image button without pictures (drawn unclipped, a black shadow two
    // pixels right and down, then blue) of w x h at (30, 40) inside an image
    // dialog at (50, 20): on the screen at (80, 60).
    ImageButton* Build(ImageDialog*& dialog, int w, int h, const char* caption) {
        dialog = Add<ImageDialog>(&root, 7, 50, 20, 150, 90);
        ImageButton* button = Add<ImageButton>(dialog, 0x10002, 30, 40, w, h);
        button->SetText(caption);
        return button;
    }

    RecordingRoot root;
};

TEST_F(CaptionWatchTest, ACaptionOutsideTheWidgetIsNotedWhereItWasDrawn) {
    struct Row {
        int w, h;
        const char* caption;
        bool spills;
    };
    // The test font: 6 x 10 a letter, 'W' 10 wide.
    const Row rows[] = {
        {20, 16, "AB", false},     // room to spare
        {12, 10, "AB", false},     // the text ends on the last column and row (its shadow beyond)
        {11, 10, "AB", true},      // a column short
        {30, 20, "ABCDEF", true},  // wider than the button: out on both sides
        {40, 9, "AB", true},       // a row short
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.caption) + " in " + std::to_string(row.w) + " x " + std::to_string(row.h));
        root.DeleteChildren();
        ImageDialog* dialog = nullptr;
        ImageButton* button = Build(dialog, row.w, row.h, row.caption);
        std::vector<TextSpill> spills;
        WatchTextSpills(&spills);
        screen.Clear();
        root.Draw(screen.Device());
        WatchTextSpills(nullptr);
        if (!row.spills) {
            EXPECT_TRUE(spills.empty()) << spills.size() << " noted";
            continue;
        }
        // One caption drawn in place, noted once, where it was painted; the
        // client rectangle is the button's on the screen.
        ASSERT_EQ(1u, spills.size());
        const TextSpill& s = spills[0];
        EXPECT_EQ(button, s.pOwner);
        EXPECT_EQ(0x10002, s.nId);
        EXPECT_STREQ(row.caption, s.sText.GetData());
        EXPECT_NE(std::string(s.sBox.GetData()).find("ImageButton"), std::string::npos) << s.sBox.GetData();
        EXPECT_EQ(80, s.box.left);
        EXPECT_EQ(60, s.box.top);
        EXPECT_EQ(80 + row.w, s.box.right);
        EXPECT_EQ(60 + row.h, s.box.bottom);
        // The test font fills its glyph boxes whole; blue is drawn last.
        Rect text;
        ASSERT_TRUE(screen.BoundsOf(kFontColour[3], &text));
        EXPECT_EQ(text.left, s.ink.left);
        EXPECT_EQ(text.top, s.ink.top);
        EXPECT_EQ(text.right + 1, s.ink.right);
        EXPECT_EQ(text.bottom + 1, s.ink.bottom);
    }
}

// A caption cut by a clip spills: a label too narrow for its text cuts it to
// its box (a profile name in a label 60 pixels wide), and a caption that
// runs off the screen is measured whole, where its ink lies.
TEST_F(CaptionWatchTest, ACaptionCutToItsBoxSpills) {
    Label* label = Add<Label>(&root, 3, 10, 10, 20, 10);
    label->SetText("ABCDEF");                                         // 36 wide: 2 to 38
    ImageButton* edge = Add<ImageButton>(&root, 4, 185, 60, 20, 20);  // the screen is 200 wide
    edge->SetText("ABCDEF");                                          // 177 to 213
    Label* fits = Add<Label>(&root, 5, 10, 100, 40, 10);
    fits->SetText("ABCDEF");
    std::vector<TextSpill> spills;
    WatchTextSpills(&spills);
    screen.Clear();
    root.Draw(screen.Device());
    WatchTextSpills(nullptr);
    ASSERT_EQ(2u, spills.size());
    EXPECT_EQ(3, spills[0].nId);
    EXPECT_EQ(label, spills[0].pOwner);
    EXPECT_EQ(2, spills[0].ink.left);
    EXPECT_EQ(38, spills[0].ink.right);
    EXPECT_EQ(10, spills[0].box.left);
    EXPECT_EQ(30, spills[0].box.right);
    EXPECT_EQ(4, spills[1].nId);
    EXPECT_EQ(177, spills[1].ink.left);
    EXPECT_EQ(213, spills[1].ink.right);
}

// The screen's edges are no clip: a button standing half off the screen
// (sliding in) with its caption inside it does not spill. A clip that cuts
// a caption inside its box does.
TEST_F(CaptionWatchTest, TheClipSpillsACaptionTheScreenEdgeDoesNot) {
    Label* label = Add<Label>(&root, 3, 10, 10, 30, 10);
    label->SetText("AB");                                               // 12 wide: 19 to 31
    ImageButton* sliding = Add<ImageButton>(&root, 4, 190, 60, 30, 20);  // the screen is 200 wide
    sliding->SetText("AB");                                             // 199 to 211
    std::vector<TextSpill> spills;
    WatchTextSpills(&spills);
    root.Draw(screen.Device());
    EXPECT_TRUE(spills.empty()) << spills.size() << " noted";
    screen.Device()->SetClipRight(25);
    root.Draw(screen.Device());
    WatchTextSpills(nullptr);
    ASSERT_FALSE(spills.empty());
    EXPECT_EQ(label, spills[0].pOwner);
    EXPECT_EQ(19, spills[0].ink.left);
    EXPECT_EQ(31, spills[0].ink.right);
    EXPECT_EQ(25, spills[0].clip.right);
}

// Mid-slide the device's origin is fractional: a label just as wide as its
// caption is measured where the device puts both, and fits.
TEST_F(CaptionWatchTest, AFractionalOriginPlacesTheBoxWithItsText) {
    Label* label = Add<Label>(&root, 3, 10, 10, 12, 10);
    label->SetText("AB");  // 12 wide
    std::vector<TextSpill> spills;
    WatchTextSpills(&spills);
    screen.Device()->SetOrigin(Vec2(-0.5f, 0.0f), 0);
    root.Draw(screen.Device());
    screen.Device()->SetOrigin(Vec2(-1.0f, 0.0f), 0);
    label->SetSize(Vec2(11.0f, 10.0f));
    root.Draw(screen.Device());
    WatchTextSpills(nullptr);
    // Only the label a column too narrow spills.
    ASSERT_EQ(1u, spills.size());
    EXPECT_EQ(9, spills[0].box.left);
    EXPECT_EQ(20, spills[0].box.right);
}

// A pushed button's caption moves by the press offset (1, 1) inside a box
// that stays: a caption that ends on the last column and row of its box
// spills then.
TEST_F(CaptionWatchTest, APushedButtonsCaptionMovesInABoxThatStays) {
    ImageDialog* dialog = nullptr;
    Build(dialog, 12, 10, "AB");
    std::vector<TextSpill> spills;
    WatchTextSpills(&spills);
    root.Draw(screen.Device());
    EXPECT_TRUE(spills.empty());
    frames.Step(&root, {{kDown, 85, 65}});
    root.Draw(screen.Device());
    WatchTextSpills(nullptr);
    ASSERT_EQ(1u, spills.size());
    EXPECT_EQ(81, spills[0].ink.left);
    EXPECT_EQ(93, spills[0].ink.right);
    EXPECT_EQ(80, spills[0].box.left);
    EXPECT_EQ(92, spills[0].box.right);
}

TEST_F(CaptionWatchTest, SwitchedOffNothingIsNoted) {
    ImageDialog* dialog = nullptr;
    Build(dialog, 10, 10, "WWWW");
    std::vector<TextSpill> spills;
    WatchTextSpills(&spills);
    root.Draw(screen.Device());
    const size_t noted = spills.size();
    EXPECT_GT(noted, 0u);
    WatchTextSpills(nullptr);
    root.Draw(screen.Device());
    EXPECT_EQ(noted, spills.size());
}

}  // namespace
