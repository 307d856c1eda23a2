// The caption check: while switched on, a caption that shows outside its
// widget's client rectangle on the screen is noted with the widget and the
// place it was drawn (its shadow is not measured, a clip that cuts it is);
// one inside is not; off, nothing is noted.
#include "gwk/Button.h"
#include "gwk/CaptionWatch.h"
#include "gwk/Dialog.h"
#include "gwk/GwkTestSupport.h"

namespace {

using namespace gwktest;

class CaptionWatchTest : public KitTest {
protected:
    ~CaptionWatchTest() override { WatchCaptionSpills(nullptr); }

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
        std::vector<CaptionSpill> spills;
        WatchCaptionSpills(&spills);
        screen.Clear();
        root.Draw(screen.Device());
        WatchCaptionSpills(nullptr);
        if (!row.spills) {
            EXPECT_TRUE(spills.empty()) << spills.size() << " noted";
            continue;
        }
        // One caption drawn in place, noted once, where it was painted; the
        // client rectangle is the button's on the screen.
        ASSERT_EQ(1u, spills.size());
        const CaptionSpill& s = spills[0];
        EXPECT_EQ(button, s.pWindow);
        EXPECT_EQ(0x10002, s.nId);
        EXPECT_STREQ(row.caption, s.sCaption.GetData());
        EXPECT_NE(std::string(s.pszClass).find("ImageButton"), std::string::npos) << s.pszClass;
        EXPECT_EQ(80, s.client.left);
        EXPECT_EQ(60, s.client.top);
        EXPECT_EQ(80 + row.w, s.client.right);
        EXPECT_EQ(60 + row.h, s.client.bottom);
        // The test font fills its glyph boxes whole; blue is drawn last.
        Rect text;
        ASSERT_TRUE(screen.BoundsOf(kFontColour[3], &text));
        EXPECT_EQ(text.left, s.drawn.left);
        EXPECT_EQ(text.top, s.drawn.top);
        EXPECT_EQ(text.right + 1, s.drawn.right);
        EXPECT_EQ(text.bottom + 1, s.drawn.bottom);
    }
}

// What is measured is what shows: a label cuts its caption to its own box
// (no spill), and of a caption that runs off the screen the part on it.
TEST_F(CaptionWatchTest, OnlyWhatShowsOfACaptionIsMeasured) {
    Label* label = Add<Label>(&root, 3, 10, 10, 20, 10);
    label->SetText("ABCDEF");
    ImageButton* edge = Add<ImageButton>(&root, 4, 185, 60, 20, 20);  // the screen is 200 wide
    edge->SetText("ABCDEF");                                          // 36 wide: 177 to 213
    std::vector<CaptionSpill> spills;
    WatchCaptionSpills(&spills);
    screen.Clear();
    root.Draw(screen.Device());
    WatchCaptionSpills(nullptr);
    ASSERT_EQ(1u, spills.size());
    EXPECT_EQ(4, spills[0].nId);
    Rect text;
    ASSERT_TRUE(screen.BoundsOf(kFontColour[3], &text));
    EXPECT_EQ(177, text.left);
    EXPECT_EQ(text.left, spills[0].drawn.left);
    EXPECT_EQ(200, spills[0].drawn.right);
    EXPECT_EQ(text.right + 1, spills[0].drawn.right);
}

// A pushed button's caption moves by the press offset (1, 1) inside a box
// that stays: a caption that ends on the last column and row of its box
// spills then.
TEST_F(CaptionWatchTest, APushedButtonsCaptionMovesInABoxThatStays) {
    ImageDialog* dialog = nullptr;
    Build(dialog, 12, 10, "AB");
    std::vector<CaptionSpill> spills;
    WatchCaptionSpills(&spills);
    root.Draw(screen.Device());
    EXPECT_TRUE(spills.empty());
    frames.Step(&root, {{kDown, 85, 65}});
    root.Draw(screen.Device());
    WatchCaptionSpills(nullptr);
    ASSERT_EQ(1u, spills.size());
    EXPECT_EQ(81, spills[0].drawn.left);
    EXPECT_EQ(93, spills[0].drawn.right);
    EXPECT_EQ(80, spills[0].client.left);
    EXPECT_EQ(92, spills[0].client.right);
}

TEST_F(CaptionWatchTest, SwitchedOffNothingIsNoted) {
    ImageDialog* dialog = nullptr;
    Build(dialog, 10, 10, "WWWW");
    std::vector<CaptionSpill> spills;
    WatchCaptionSpills(&spills);
    root.Draw(screen.Device());
    const size_t noted = spills.size();
    EXPECT_GT(noted, 0u);
    WatchCaptionSpills(nullptr);
    root.Draw(screen.Device());
    EXPECT_EQ(noted, spills.size());
}

}  // namespace
