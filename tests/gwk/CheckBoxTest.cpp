// Check boxes: flips on a release inside after a press inside, the event
// after the flip, the press kept outside and while disabled, and the layer
// order of the marks and pictures.
#include "gwk/CheckBox.h"
#include "gwk/GwkTestSupport.h"

namespace {

using namespace gwktest;

// Records the box's state as the receiver sees it with each toggle.
struct ToggleRoot : RecordingRoot {
    int OnEvent(int nId, int nCode, intptr_t x, intptr_t y) override {
        if (nCode == CheckBoxToggle && box != nullptr)
            seen.push_back(box->m_bChecked);
        return RecordingRoot::OnEvent(nId, nCode, x, y);
    }
    CheckBox* box = nullptr;
    std::vector<int> seen;
};

TEST(CheckBoxToggle, Sequence) {
    ToggleRoot root;
    root.box = Add<CheckBox>(&root, 3, 10, 10, 20, 20);
    FrameDriver frames;

    EXPECT_EQ(std::make_pair(1, 1), frames.Click(&root, 15, 15));
    EXPECT_EQ(1, root.box->m_bChecked);
    EXPECT_EQ((Event{3, CheckBoxToggle, 15, 15}), root.events.back());
    frames.Click(&root, 16, 16);
    EXPECT_EQ(0, root.box->m_bChecked);
    EXPECT_EQ((std::vector<int>{1, 0}), root.seen);

    // Press, move out, release out: no flip; the pressed mark stays outside.
    EXPECT_EQ(1, frames.Step(&root, {{kDown, 15, 15}}));
    EXPECT_EQ(1, frames.Step(&root, {{kMove, 60, 60}}));
    EXPECT_TRUE(root.box->IsPressing());
    EXPECT_EQ(1, frames.Step(&root));
    EXPECT_EQ(0, frames.Step(&root, {{kUp, 60, 60}}));
    EXPECT_FALSE(root.box->IsPressing());
    EXPECT_EQ(0, root.box->m_bChecked);
    EXPECT_EQ(2u, root.seen.size());

    root.box->m_bChecked = 5;  // any value but 0 flips to 0
    frames.Click(&root, 15, 15);
    EXPECT_EQ(0, root.box->m_bChecked);

    // Disabled under the pointer: taken, no toggle.
    root.box->SetEnabled(0);
    EXPECT_EQ(std::make_pair(1, 1), frames.Click(&root, 15, 15));
    EXPECT_EQ(3u, root.seen.size());
}

TEST(CheckBoxToggle, PressSurvivesDisabling) {
    ToggleRoot root;
    root.box = Add<CheckBox>(&root, 3, 10, 10, 20, 20);
    FrameDriver frames;
    frames.Step(&root, {{kDown, 15, 15}});
    root.box->SetEnabled(0);
    EXPECT_EQ(1, frames.Step(&root, {{kMove, 60, 60}}));  // still pressed: taken
    EXPECT_TRUE(root.box->IsPressed());
    root.box->SetEnabled(1);
    frames.Step(&root, {{kUp, 15, 15}});
    EXPECT_EQ(1, root.box->m_bChecked);
}

class CheckBoxDrawTest : public KitTest {
protected:
    void SetUp() override {
        folder.Picture("pics\\normal.tga", Solid(40, 20, kGrey));
        folder.Picture("pics\\checked.tga", Solid(40, 20, kGreen));
        folder.Picture("pics\\pressed.tga", Solid(8, 8, kRed));
        content::CollectionDesc c;
        const std::pair<const char*, const char*> sprites[] = {
            {"NORMAL", "pics\\normal.tga"}, {"CHECKED", "pics\\checked.tga"}, {"PRESSED", "pics\\pressed.tga"}};
        for (const auto& entry : sprites) {
            content::SpriteDesc s;
            s.name = entry.first;
            s.anims.push_back({"A", StillAnim(entry.second, 0, 0)});
            c.sprites.push_back(s);
        }
        LoadCollection(c);
    }
};

TEST_F(CheckBoxDrawTest, PlainBoxMarksOverTheFrame) {
    RecordingRoot root;
    CheckBox* box = Add<CheckBox>(&root, 1, 20, 20, 30, 30);
    root.Draw(screen.Device());
    EXPECT_EQ(kCheckNormal.To565(), screen.Pixel(35, 35));
    EXPECT_EQ(kMagentaish.To565(), screen.Pixel(20, 20));

    frames.Step(&root, {{kDown, 35, 35}});
    box->m_bChecked = 1;
    screen.Clear();
    root.Draw(screen.Device());
    EXPECT_EQ(kCheckMark.To565(), screen.Pixel(35, 35));    // check mark on top (32..37)
    EXPECT_EQ(kPressedMark.To565(), screen.Pixel(30, 30));  // pressed mark under it (30..39)
    EXPECT_EQ(kCheckNormal.To565(), screen.Pixel(28, 28));

    box->SetEnabled(0);
    screen.Clear();
    root.Draw(screen.Device());
    EXPECT_EQ(kCheckDisabled.To565(), screen.Pixel(28, 28));
    EXPECT_TRUE(screen.Device()->AreStacksEmpty());
}

TEST_F(CheckBoxDrawTest, ImageBoxLayerOrder) {
    RecordingRoot root;
    ImageCheckBox* box = Add<ImageCheckBox>(&root, 1, 20, 20, 1, 1);
    box->SetNormalSprite(Find("NORMAL"));
    box->SetCheckedSprite(Find("CHECKED"));
    box->SetPressedSprite(Find("PRESSED"));
    box->FitToImage();
    EXPECT_EQ(40.0f, box->GetSize().x);
    box->SetText("AB");  // 12 x 10, centred at (34, 25)-(45, 34)

    root.Draw(screen.Device());
    Rect r;
    EXPECT_EQ(kGrey.To565(), screen.Pixel(22, 22));
    ASSERT_TRUE(screen.BoundsOf(kFontColour[0], &r));
    EXPECT_EQ(34, r.left);

    box->m_bChecked = 1;
    frames.Step(&root, {{kDown, 30, 30}});
    ASSERT_TRUE(box->IsPressing());
    screen.Clear();
    root.Draw(screen.Device());
    EXPECT_EQ(kGreen.To565(), screen.Pixel(50, 30));  // checked picture
    EXPECT_EQ(kRed.To565(), screen.Pixel(22, 22));    // pressed picture over it
    ASSERT_TRUE(screen.BoundsOf(kFontColour[3], &r));  // blue caption last, over the white one
    EXPECT_EQ(34, r.left);
    EXPECT_EQ(25, r.top);
    EXPECT_FALSE(screen.BoundsOf(kFontColour[1], &r));

    frames.Step(&root, {{kUp, 30, 30}});  // toggles off
    screen.Clear();
    root.Draw(screen.Device());
    EXPECT_EQ(kGrey.To565(), screen.Pixel(50, 30));
    EXPECT_FALSE(screen.BoundsOf(kFontColour[3], &r));

    box->m_bChecked = 1;
    box->SetVisible(0);  // hidden: nothing drawn
    screen.Clear();
    root.Draw(screen.Device());
    EXPECT_TRUE(screen.AllDrawnInside(Rect(0, 0, 0, 0)) && screen.Pixel(0, 0) == 0);
}

TEST_F(CheckBoxDrawTest, ImageBoxHitsPictureOrRectangle) {
    ImageCheckBox box;
    box.SetSize(Vec2(10, 10));
    box.SetNormalSprite(Find("NORMAL"));
    EXPECT_TRUE(box.HitTest(Vec2(30, 15)));  // on the picture beyond the rectangle
    EXPECT_FALSE(box.HitTest(Vec2(41, 5)));
    EXPECT_TRUE(box.HitTest(Vec2(10, 10)));
}

}  // namespace
