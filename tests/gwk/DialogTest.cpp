// Dialogs: dragging by the background, children first, swallowing every
// action on the background, image dialogs hit on their drawn pixels only.
#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "gwk/GwkTestSupport.h"

namespace {

using namespace gwktest;

const int kDialog = 5;
const int kChild = 6;

// Dialog at (100, 50), 200 x 100, with a button at local (10, 60).
struct DialogScene {
    DialogScene() {
        dialog = Add<Dialog>(&root, kDialog, 100, 50, 200, 100);
        button = Add<Button>(dialog, kChild, 10, 60, 50, 20);
    }
    RecordingRoot root;
    Dialog* dialog;
    Button* button;
    FrameDriver frames;
};

TEST(DialogDrag, PressMoveRelease) {
    DialogScene s;
    EXPECT_EQ(1, s.frames.Step(&s.root, {{kDown, 150, 80}}));
    EXPECT_EQ((std::vector<int>{MouseEnter, MouseDown, DialogDragStart}), s.root.Codes(kDialog));
    EXPECT_EQ((Event{kDialog, DialogDragStart, 150, 80}), s.root.events.back());
    EXPECT_TRUE(s.dialog->IsDragging());
    s.root.events.erase(s.root.events.begin(), s.root.events.end());

    const float buttonTimer = s.button->GetTimer();
    EXPECT_EQ(1, s.frames.Step(&s.root, {{kMove, 165, 76}}));
    EXPECT_EQ(1, s.frames.Step(&s.root));  // held still: still taken
    EXPECT_EQ(1, s.frames.Step(&s.root, {{kUp, 165, 76}}));
    EXPECT_TRUE(s.root.Codes(kDialog).empty());
    EXPECT_TRUE(s.root.Codes(kChild).empty());
    EXPECT_EQ(buttonTimer, s.button->GetTimer());  // children are not processed while dragging
    EXPECT_FALSE(s.dialog->IsDragging());
    EXPECT_EQ(115.0f, s.dialog->GetPosition().x);
    EXPECT_EQ(46.0f, s.dialog->GetPosition().y);

    // After the drag the children take part again.
    s.frames.Step(&s.root, {{kMove, 135, 120}});
    EXPECT_EQ((std::vector<int>{MouseEnter, MouseMove}), s.root.Codes(kChild));
}

TEST(DialogDrag, NotDraggableStillSwallowsTheBackground) {
    DialogScene s;
    s.dialog->SetDraggable(0);
    EXPECT_EQ(1, s.frames.Step(&s.root, {{kDown, 150, 80}}));
    EXPECT_EQ(1, s.frames.Step(&s.root, {{kMove, 170, 90}}));  // hover on the background too
    EXPECT_EQ(1, s.frames.Step(&s.root, {{kUp, 170, 90}}));
    EXPECT_EQ(0, s.root.Count(kDialog, DialogDragStart));
    EXPECT_EQ(100.0f, s.dialog->GetPosition().x);
    EXPECT_EQ(0, s.frames.Step(&s.root, {{kMove, 400, 10}}));  // outside: left alone
}

TEST(DialogDrag, PressOnAChildStartsNoDrag) {
    DialogScene s;
    EXPECT_EQ(1, s.frames.Step(&s.root, {{kDown, 120, 115}}));
    EXPECT_TRUE(s.button->IsPressed());
    EXPECT_FALSE(s.dialog->IsDragging());
    EXPECT_EQ(1, s.frames.Step(&s.root, {{kMove, 125, 118}}));
    EXPECT_EQ(1, s.frames.Step(&s.root, {{kUp, 125, 118}}));
    EXPECT_EQ(0, s.root.Count(kDialog, DialogDragStart));
    EXPECT_EQ(1, s.root.Count(kChild, ButtonClick));
    EXPECT_EQ(100.0f, s.dialog->GetPosition().x);
}

TEST(DialogDrag, HidingOrDisablingEndsTheDrag) {
    for (int hide = 0; hide < 2; ++hide) {
        DialogScene s;
        s.frames.Step(&s.root, {{kDown, 150, 80}});
        ASSERT_TRUE(s.dialog->IsDragging());
        if (hide)
            s.dialog->SetVisible(0);
        else
            s.dialog->SetEnabled(0);
        s.frames.Step(&s.root, {{kMove, 160, 80}});
        EXPECT_FALSE(s.dialog->IsDragging());
        EXPECT_EQ(100.0f, s.dialog->GetPosition().x);
    }
}

// The play scene's pop-ups: a press hides the dialog from its own drag-start
// handler, after which the dialog still marks its drag begun. Hidden, it
// lets go of it, so shown again it is not dragged by the next move.
TEST(DialogDrag, HiddenByItsOwnDragStartLetsGoOfTheDrag) {
    struct HidesOnDragStart : RecordingRoot {
        int OnEvent(int nId, int nCode, intptr_t x, intptr_t y) override {
            RecordingRoot::OnEvent(nId, nCode, x, y);
            if (nCode == DialogDragStart)
                dialog->SetVisible(0);
            return 1;
        }
        Dialog* dialog = nullptr;
    };
    // The press in the first frame after the dialog was added, or later.
    for (int settled = 0; settled < 2; ++settled) {
        SCOPED_TRACE(settled);
        HidesOnDragStart root;
        Dialog* dialog = Add<Dialog>(&root, kDialog, 100, 50, 200, 100);
        root.dialog = dialog;
        FrameDriver frames;
        if (settled)
            frames.Step(&root);
        frames.Step(&root, {{kDown, 150, 80}});
        EXPECT_EQ(1, root.Count(kDialog, DialogDragStart));
        frames.Step(&root, {{kMove, 160, 90}});
        frames.Step(&root, {{kMove, 170, 90}});
        dialog->SetVisible(1);
        frames.Step(&root, {{kMove, 180, 95}});
        EXPECT_FALSE(dialog->IsDragging());
        EXPECT_EQ(100.0f, dialog->GetPosition().x);
        EXPECT_EQ(50.0f, dialog->GetPosition().y);
    }
}

class ImageDialogTest : public KitTest {
protected:
    void SetUp() override {
        folder.Picture("pics\\disc.tga", Disc(40, 40, kRed));
        folder.Picture("pics\\small.tga", Solid(20, 10, kGreen));
        content::CollectionDesc c;
        content::SpriteDesc disc;
        disc.name = "DISC";
        disc.anims.push_back({"A", StillAnim("pics\\disc.tga", 0, 0)});
        c.sprites.push_back(disc);
        content::SpriteDesc two;
        two.name = "TWO_LAYERS";
        content::AnimDesc a = StillAnim("pics\\small.tga", 0, 0);
        a.layers.push_back(content::LayerDesc::Still("B", content::PictureDesc::Whole("pics\\disc.tga"), 10, 5));
        two.anims.push_back({"A", a});
        c.sprites.push_back(two);
        LoadCollection(c);
    }
};

TEST_F(ImageDialogTest, TransparentCornerReachesTheWidgetBehind) {
    RecordingRoot root;
    Button* behind = Add<Button>(&root, 1, 0, 0, 40, 40);
    ImageDialog* popup = Add<PopupAnimation>(&root, 2, 0, 0, 5, 5);
    popup->SetBackground(Find("DISC"));
    popup->FitToImage();
    EXPECT_EQ(40.0f, popup->GetSize().x);
    frames.Step(&root, {{kDown, 1, 1}});
    EXPECT_TRUE(behind->IsPressed());
    EXPECT_EQ(0, root.Count(2, DialogDragStart));
    frames.Step(&root, {{kUp, 1, 1}});
    frames.Step(&root, {{kDown, 20, 20}});
    EXPECT_FALSE(behind->IsPressed());
    EXPECT_EQ(1, root.Count(2, DialogDragStart));
}

TEST_F(ImageDialogTest, FitToImageTakesTheUnionOfLayers) {
    ImageDialog dialog;
    dialog.SetBackground(Find("TWO_LAYERS"));
    dialog.FitToImage();
    EXPECT_EQ(50.0f, dialog.GetSize().x);  // (0, 0)-(49, 44)
    EXPECT_EQ(45.0f, dialog.GetSize().y);
    dialog.SetBackground(nullptr);
    dialog.SetSize(Vec2(7, 7));
    dialog.FitToImage();
    EXPECT_EQ(7.0f, dialog.GetSize().x);
    EXPECT_TRUE(dialog.HitTest(Vec2(7, 7)));  // no background: the rectangle
}

TEST_F(ImageDialogTest, DialogsDrawUnclippedFrameAndChildren) {
    RecordingRoot root;
    Dialog* dialog = Add<Dialog>(&root, 1, 20, 20, 60, 40);
    Add<Button>(dialog, 2, 50, 30, 40, 20);  // hangs over the right and bottom edges
    screen.Clear();
    root.Draw(screen.Device());
    EXPECT_TRUE(screen.Device()->AreStacksEmpty());
    EXPECT_EQ(kCyan.To565(), screen.Pixel(20, 20));              // kit frame, outer edge at the rectangle
    EXPECT_EQ(kDialogCentre.To565(), screen.Pixel(40, 40));
    EXPECT_EQ(kButtonNormal.To565(), screen.Pixel(100, 60));     // child beyond the dialog
    EXPECT_EQ(0, screen.Pixel(19, 19));

    ImageDialog* image = Add<ImageDialog>(&root, 3, 120, 10, 10, 10);
    image->SetBackground(Find("DISC"));
    screen.Clear();
    root.Draw(screen.Device());
    EXPECT_EQ(kRed.To565(), screen.Pixel(140, 30));  // animation 0 beyond its 10 x 10
}

}  // namespace
