// The caption check: while switched on, a caption that lands outside its
// widget's client rectangle on the screen (its moved copies included) is
// noted with the widget and the place it was drawn; one inside is not; off,
// nothing is noted.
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

TEST_F(CaptionWatchTest, ACaptionOrItsShadowOutsideTheWidgetIsNotedWhereItWasDrawn) {
    struct Row {
        int w, h;
        const char* caption;
        bool spills;
    };
    // The test font: 6 x 10 a letter, 'W' 10 wide.
    const Row rows[] = {
        {20, 16, "AB", false},   // room for the shadow too
        {15, 13, "AB", false},   // the shadow ends on the last column and row
        {13, 13, "AB", true},    // the text fits, its shadow does not
        {30, 20, "ABCDEF", true},  // wider than the button: out on both sides
        {40, 11, "AB", true},    // the shadow one row below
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
        ASSERT_FALSE(spills.empty());
        // What was painted, the shadow and the text together, against what
        // the check says it drew; the client rectangle is the button's on
        // the screen.
        Rect shadow, text;
        ASSERT_TRUE(screen.BoundsOf(kFontColour[0], &shadow));
        ASSERT_TRUE(screen.BoundsOf(kFontColour[3], &text));
        Rect drawn = spills[0].drawn;
        for (const CaptionSpill& s : spills) {
            EXPECT_EQ(button, s.pWindow);
            EXPECT_EQ(0x10002, s.nId);
            EXPECT_STREQ(row.caption, s.sCaption.GetData());
            EXPECT_NE(std::string(s.pszClass).find("ImageButton"), std::string::npos) << s.pszClass;
            EXPECT_EQ(80, s.client.left);
            EXPECT_EQ(60, s.client.top);
            EXPECT_EQ(80 + row.w, s.client.right);
            EXPECT_EQ(60 + row.h, s.client.bottom);
            drawn.left = std::min(drawn.left, s.drawn.left);
            drawn.top = std::min(drawn.top, s.drawn.top);
            drawn.right = std::max(drawn.right, s.drawn.right);
            drawn.bottom = std::max(drawn.bottom, s.drawn.bottom);
        }
        // The glyph boxes are filled whole by the test font.
        const Rect painted(std::min(shadow.left, text.left), std::min(shadow.top, text.top),
                           std::max(shadow.right, text.right) + 1, std::max(shadow.bottom, text.bottom) + 1);
        if (spills.size() == 2) {
            EXPECT_EQ(painted.left, drawn.left);
            EXPECT_EQ(painted.top, drawn.top);
            EXPECT_EQ(painted.right, drawn.right);
            EXPECT_EQ(painted.bottom, drawn.bottom);
        } else {
            // Only the shadow spilt: it is the copy noted.
            ASSERT_EQ(1u, spills.size());
            EXPECT_EQ(shadow.left, drawn.left);
            EXPECT_EQ(shadow.top, drawn.top);
            EXPECT_EQ(shadow.right + 1, drawn.right);
            EXPECT_EQ(shadow.bottom + 1, drawn.bottom);
        }
    }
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
