// Scroll and slide bars: the thumb's place for a position, holding a button
// or the track, the repeat clock of the events, dragging the thumb, ranges
// below 1, and presses that the bar must leave alone.
#include "gwk/Button.h"
#include "gwk/GwkTestSupport.h"
#include "gwk/ScrollBar.h"

#include <cstdlib>

namespace {

using namespace gwktest;

struct TestScrollBar : ScrollBar {
    void SetPos(int position) {
        m_nPosition = position;
        PlaceThumb();
    }
};

// The bar at (50, 0) with its default children: up button 0..20, track
// 20..120, thumb 10 high on the track, down button 120..140 (screen y).
class ScrollBarTest : public ::testing::Test {
protected:
    ScrollBarTest() {
        bar = Add<TestScrollBar>(&root, 30, 50, 0, 20, 140);
    }
    int ThumbY() const { return int(bar->GetThumb()->GetPosition().y); }
    // Down at (x, y), `frames` - 1 event-less frames, then up; dt each.
    void Hold(int x, int y, int frames, float dt = 0.01f) {
        driver.Step(&root, {{kDown, x, y}}, dt);
        for (int i = 1; i < frames; ++i)
            driver.Step(&root, {}, dt);
        driver.Step(&root, {{kUp, x, y}}, dt);
    }
    RecordingRoot root;
    TestScrollBar* bar;
    FrameDriver driver;
};

TEST_F(ScrollBarTest, ThumbPlaceForAPosition) {
    struct Row {
        int range, position, y;
    };
    // Range 200 has the step 0.44999998: position 100 lands on 64, not 65.
    const Row rows[] = {{180, 0, 20}, {180, 90, 65}, {180, 180, 110}, {200, 100, 64}, {200, 200, 109}, {1, 1, 110}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.range << " / " << row.position);
        bar->SetRange(row.range);
        bar->SetPos(row.position);
        EXPECT_EQ(row.y, ThumbY());
        EXPECT_EQ(0.0f, bar->GetThumb()->GetPosition().x);
    }
    bar->SetRange(0);
    EXPECT_EQ(0, bar->GetScrollPosition());
    EXPECT_EQ(20, ThumbY());
}

TEST_F(ScrollBarTest, HoldingStepsEveryFrameAndReportsEveryTenthOfASecond) {
    bar->SetRange(180);
    // 30 frames at 100 a second: a step each, an event on frames 11 and 22.
    EXPECT_EQ(1, driver.Step(&root, {{kDown, 60, 130}}, 0.01f));
    for (int i = 1; i < 30; ++i)
        EXPECT_EQ(1, driver.Step(&root, {}, 0.01f));
    driver.Step(&root, {{kUp, 60, 130}}, 0.01f);
    EXPECT_EQ(30, bar->GetScrollPosition());
    EXPECT_EQ(35, ThumbY());
    EXPECT_EQ(2, root.Count(30, ScrollBarDown));
    EXPECT_EQ(0, bar->IsHolding());

    // One-frame clicks: a step each, an event only when the clock has passed 0.1 s.
    root.events.clear();
    Hold(60, 10, 1);
    EXPECT_EQ(29, bar->GetScrollPosition());
    EXPECT_EQ(0, root.Count(30, ScrollBarUp));
    driver.Step(&root, {}, 0.2f);
    Hold(60, 10, 1);
    EXPECT_EQ(28, bar->GetScrollPosition());
    EXPECT_EQ(1, root.Count(30, ScrollBarUp));
}

TEST_F(ScrollBarTest, HoldingTheTrackWalksTheThumbToThePointer) {
    bar->SetRange(180);
    bar->SetPos(90);  // thumb 65..75
    Hold(60, 100, 1);
    EXPECT_EQ(91, bar->GetScrollPosition());
    Hold(60, 30, 1);
    EXPECT_EQ(90, bar->GetScrollPosition());
    // Below the thumb it steps down until the thumb covers the pointer.
    Hold(60, 100, 100);
    EXPECT_EQ(140, bar->GetScrollPosition());
    EXPECT_EQ(90, ThumbY());
    EXPECT_EQ(0, bar->IsDragging());
}

TEST_F(ScrollBarTest, DraggingTheThumb) {
    bar->SetRange(200);
    EXPECT_EQ(1, driver.Step(&root, {{kDown, 60, 25}}));
    EXPECT_EQ(1, bar->IsDragging());
    EXPECT_EQ(0, root.Count(30, ScrollBarDrag));  // the position did not change
    EXPECT_EQ(1, driver.Step(&root, {{kMove, 60, 200}}));  // far below: the thumb stops at the bottom
    EXPECT_EQ(110, ThumbY());
    EXPECT_EQ(200, bar->GetScrollPosition());
    driver.Step(&root, {{kMove, 90, 75}});  // the thumb's centre under the pointer
    EXPECT_EQ(70, ThumbY());
    EXPECT_EQ(111, bar->GetScrollPosition());
    EXPECT_EQ(2, root.Count(30, ScrollBarDrag));
    EXPECT_EQ(1, driver.Step(&root, {{kUp, 90, 75}}));  // a release anywhere ends it
    EXPECT_EQ(0, bar->IsDragging());
    driver.Step(&root, {{kMove, 60, 200}});
    EXPECT_EQ(111, bar->GetScrollPosition());

    // The bottom of the track is the range exactly, whatever the rounding.
    for (int range : {7, 3, 999}) {
        SCOPED_TRACE(range);
        bar->SetRange(range);
        bar->SetPos(0);
        driver.Step(&root, {{kDown, 60, 25}});
        driver.Step(&root, {{kMove, 60, 139}});
        driver.Step(&root, {{kUp, 60, 139}});
        EXPECT_EQ(range, bar->GetScrollPosition());
    }
}

TEST_F(ScrollBarTest, RangesBelowOneAndShrinkingRanges) {
    bar->SetRange(180);
    bar->SetPos(150);
    bar->SetRange(100);  // not lowered: the thumb goes below the track
    EXPECT_EQ(150, bar->GetScrollPosition());
    EXPECT_EQ(154, ThumbY());  // 150 x 0.89999998 = 134.99...
    Hold(60, 130, 1);
    EXPECT_EQ(100, bar->GetScrollPosition());

    bar->SetRange(0);
    Hold(60, 130, 5);
    Hold(60, 10, 5);
    EXPECT_EQ(0, bar->GetScrollPosition());
    driver.Step(&root, {{kDown, 60, 25}});
    driver.Step(&root, {{kMove, 60, 139}});
    driver.Step(&root, {{kUp, 60, 139}});
    EXPECT_EQ(0, bar->GetScrollPosition());

    bar->SetEnabled(1);  // range 0: the thumb stays hidden
    EXPECT_EQ(0, bar->GetThumb()->IsVisible());
    bar->SetRange(5);
    bar->SetEnabled(1);
    EXPECT_EQ(1, bar->GetThumb()->IsVisible());
    bar->SetEnabled(0);
    EXPECT_EQ(0, bar->GetThumb()->IsVisible());
}

TEST_F(ScrollBarTest, PressesTakenElsewhereStartNothing) {
    bar->SetRange(100);
    // The pointer rests on the thumb, which is then hidden: its flag is
    // stale, and a press elsewhere must not start a drag.
    driver.Step(&root, {{kMove, 60, 25}});
    ASSERT_EQ(1, bar->GetThumb()->IsMouseOver());
    bar->GetThumb()->SetVisible(0);
    driver.Step(&root, {{kDown, 150, 100}});
    EXPECT_EQ(0, bar->IsDragging());
    EXPECT_EQ(0, bar->IsHolding());
    driver.Step(&root, {{kUp, 150, 100}});

    // A button in front of the down button takes the press.
    bar->GetThumb()->SetVisible(1);
    Add<Button>(&root, 40, 40, 115, 40, 30);
    driver.Step(&root, {{kMove, 60, 130}});
    ASSERT_EQ(1, bar->GetDownButton()->IsMouseOver());
    driver.Step(&root, {{kDown, 60, 130}});
    driver.Step(&root, {{kUp, 60, 130}});
    EXPECT_EQ(0, bar->GetScrollPosition());
    EXPECT_EQ(1, root.Count(40, ButtonClick));
}

// Takes every release, wherever it is, as a widget in front that ends a
// drag of its own does.
struct TakesReleases : Window {
    int Process(float, InputState& input, int* bAcceptAction, const Vec2&) override {
        if (input.leftUp.flag)
            *bAcceptAction = 1;
        return 1;
    }
};

TEST_F(ScrollBarTest, AReleaseTakenInFrontStillEndsHolding) {
    // The down button, the up button, the track below the thumb.
    for (int y : {130, 10, 100}) {
        SCOPED_TRACE(y);
        root.DeleteChildren();
        bar = Add<TestScrollBar>(&root, 30, 50, 0, 20, 140);
        bar->SetRange(180);
        bar->SetPos(50);
        Add<TakesReleases>(&root, 41, 0, 0, 1, 1);
        driver.Step(&root, {{kDown, 60, y}}, 0.01f);
        driver.Step(&root, {}, 0.01f);
        EXPECT_EQ(2, std::abs(bar->GetScrollPosition() - 50));
        driver.Step(&root, {{kUp, 60, y}}, 0.01f);
        EXPECT_EQ(0, bar->IsHolding());
        for (int i = 0; i < 10; ++i)
            driver.Step(&root, {}, 0.01f);
        EXPECT_EQ(2, std::abs(bar->GetScrollPosition() - 50));
    }
}

TEST(SlideBar, TakesPressesInsideAndReportsThemTwice) {
    RecordingRoot root;
    SlideBar* slide = Add<SlideBar>(&root, 5, 10, 10, 50, 20);
    FrameDriver driver;
    EXPECT_EQ(0, driver.Step(&root, {{kMove, 30, 20}}));
    EXPECT_EQ(1, driver.Step(&root, {{kDown, 30, 20}}));
    EXPECT_EQ((std::vector<int>{MouseEnter, MouseMove, MouseDown, MouseDown}), root.Codes(5));
    EXPECT_EQ(0, driver.Step(&root, {{kUp, 30, 20}}));
    EXPECT_EQ(0, driver.Step(&root, {{kDown, 90, 20}}));
    slide->SetEnabled(0);
    root.events.clear();
    EXPECT_EQ(1, driver.Step(&root, {{kDown, 30, 20}}));  // as every disabled window
    EXPECT_TRUE(root.Codes(5).empty());
}

}  // namespace
