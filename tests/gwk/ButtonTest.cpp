// Buttons and labels: the press state machine and its accept flags, the
// image button's hit test and sizing from its picture, and which kit font
// draws each caption copy.
#include "gwk/Button.h"
#include "gwk/GwkTestSupport.h"

#include "engine/sprite/SpriteLayer.h"

namespace {

using namespace gwktest;

// Drives gwk buttons and labels through scripted mouse frames and draws them onto a test device.
// FrameDriver::Step delivers one frame of mouse events to a RecordingRoot and answers whether the
// frame's action was taken. The root records each event with its widget id, so clicks can be
// counted and ordered. The image-button cases load a collection of still sprites in SetUp. They
// then find each caption copy by the bounding box of its kit font colour and compare it with the
// centred caption rectangle.
struct ButtonFrame {
    // Mouse events of the frame, in order; an empty list is a frame with no events.
    std::vector<MouseAt> mouse;
    // The answer Step must give for the frame.
    int accepted;
    int down;  // m_bDown after the frame
    // Passed to SetEnabled before the frame runs, so a script can disable the button in the middle
    // of a press.
    int enabledBefore = 1;
};

struct ButtonScript {
    const char* what;
    std::vector<ButtonFrame> frames;
    // Expected number of ButtonClick events from id 1 after the whole script.
    int clicks;
};

// The button covers (10, 10)-(50, 30).
TEST(ButtonPress, FrameScripts) {
    // 20 and 25 are inside and 70 is outside. A release outside answers 0 and ends the press
    // without a click. A move outside before that release keeps the frame accepted but still gives
    // no click. A disabled button under the pointer accepts the press but never goes down.
    const ButtonScript scripts[] = {
        {"press in, out, back in, release",
         {{{{kDown, 20, 20}}, 1, 1}, {{{kMove, 70, 20}}, 1, 0}, {{{kMove, 25, 20}}, 1, 1}, {{{kUp, 25, 20}}, 1, 0}},
         1},
        {"held through event-less frames", {{{{kDown, 20, 20}}, 1, 1}, {{}, 1, 1}, {{}, 1, 1}, {{{kUp, 20, 20}}, 1, 0}}, 1},
        {"press and release in one frame", {{{{kDown, 20, 20}, {kUp, 20, 20}}, 1, 0}}, 1},
        {"release outside is left to others", {{{{kDown, 20, 20}}, 1, 1}, {{{kUp, 70, 20}}, 0, 0}, {{}, 0, 0}}, 0},
        {"release outside with a move", {{{{kDown, 20, 20}}, 1, 1}, {{{kMove, 70, 20}, {kUp, 70, 20}}, 1, 0}}, 0},
        {"press outside, release inside",
         {{{{kDown, 70, 20}}, 0, 0}, {{{kMove, 20, 20}}, 0, 0}, {{{kUp, 20, 20}}, 0, 0}},
         0},
        {"hover never takes the action", {{{{kMove, 20, 20}}, 0, 0}, {{}, 0, 0}}, 0},
        {"disabling drops the press",
         {{{{kDown, 20, 20}}, 1, 1}, {{{kMove, 70, 70}}, 0, 0, 0}, {{{kUp, 20, 20}}, 0, 0, 1}},
         0},
        {"disabled under the pointer", {{{{kDown, 20, 20}}, 1, 0, 0}, {{{kUp, 20, 20}}, 1, 0, 0}}, 0},
    };
    for (const ButtonScript& script : scripts) {
        SCOPED_TRACE(script.what);
        RecordingRoot root;
        Button* button = Add<Button>(&root, 1, 10, 10, 40, 20);
        FrameDriver frames;
        for (size_t i = 0; i < script.frames.size(); ++i) {
            SCOPED_TRACE(i);
            const ButtonFrame& f = script.frames[i];
            // The enabled state is set before each frame, so that frame's expectations already see
            // the new state.
            button->SetEnabled(f.enabledBefore);
            EXPECT_EQ(f.accepted, frames.Step(&root, f.mouse));
            EXPECT_EQ(f.down, button->IsDown());
        }
        EXPECT_EQ(script.clicks, root.Count(1, ButtonClick));
        // Whatever the script, the button must end up not pressed.
        EXPECT_FALSE(button->IsPressed());
    }
}

TEST(ButtonPress, ClickComesAfterMouseUpWithTheReleasePoint) {
    RecordingRoot root;
    Add<Button>(&root, 0x20001, 10, 10, 40, 20);  // an id equal to an event code
    FrameDriver frames;
    // The press frame's events are cleared, so only the release frame is checked.
    frames.Step(&root, {{kDown, 20, 20}});
    root.events.clear();
    frames.Step(&root, {{kUp, 33, 24}});
    ASSERT_EQ(3u, root.events.size());
    EXPECT_EQ((Event{0, MouseUp, 33, 24}), root.events[0]);  // the root's own, first
    EXPECT_EQ((Event{0x20001, MouseUp, 33, 24}), root.events[1]);
    // The click follows the button's own MouseUp and carries the release point (33, 24), not the
    // press point.
    EXPECT_EQ((Event{0x20001, ButtonClick, 33, 24}), root.events[2]);
}

class ImageButtonTest : public KitTest {
protected:
    void SetUp() override {
        // A 20 x 20 disc whose corners are transparent, and solid blocks of 128 x 48, 20 x 10 and
        // 20 x 20.
        folder.Picture("pics\\disc.tga", Disc(20, 20, kRed));
        folder.Picture("pics\\wide.tga", Solid(128, 48, kCyan));
        folder.Picture("pics\\small.tga", Solid(20, 10, kGreen));
        folder.Picture("pics\\big.tga", Solid(20, 20, kYellow));
        content::CollectionDesc c;
        auto one = [](const char* name, content::AnimDesc a) {
            content::SpriteDesc s;
            s.name = name;
            s.anims.push_back({"A", a});
            return s;
        };
        c.sprites.push_back(one("DISC", StillAnim("pics\\disc.tga", 0, 0)));
        // Part of wide.tga from (0, 0) to (119, 39), inclusive, so the WIDE sprite is 120 x 40 out
        // of the 128 x 48 picture.
        const int part[4] = {0, 0, 119, 39};
        c.sprites.push_back(one("WIDE", StillAnim("pics\\wide.tga", 0, 0, part)));
        content::AnimDesc two = StillAnim("pics\\small.tga", 0, 0);
        // TWO_LAYERS adds the 20 x 20 picture as a second layer at (10, 5) over the 20 x 10 one.
        two.layers.push_back(content::LayerDesc::Still("B", content::PictureDesc::Whole("pics\\big.tga"), 10, 5));
        c.sprites.push_back(one("TWO_LAYERS", two));
        // UNPLACED is built by hand from one picture and one frame time rather than with
        // StillAnim.
        content::AnimDesc unplaced;
        content::LayerDesc l;
        l.pictures.push_back(content::PictureDesc::Whole("pics\\small.tga"));
        l.frameTimes.push_back(0);
        unplaced.layers.push_back(l);
        c.sprites.push_back(one("UNPLACED", unplaced));
        content::SpriteDesc layout;
        layout.name = "POSITION";
        // POSITION places its picture at (33, 44), which the frame tests read back.
        layout.anims.push_back({"A", StillAnim("pics\\small.tga", 33, 44)});
        c.sprites.push_back(layout);
        LoadCollection(c);
    }
};

TEST_F(ImageButtonTest, HitOnPictureOrRectangle) {
    ImageButton button;
    button.SetSize(Vec2(20, 20));
    button.SetNormalSprite(Find("DISC"));
    EXPECT_TRUE(button.HitTest(Vec2(10, 10)));
    EXPECT_TRUE(button.HitTest(Vec2(0, 0)));  // transparent corner: the rectangle decides
    button.SetSize(Vec2(10, 10));
    // With a 10 x 10 rectangle, the disc is still hit where it is opaque outside the rectangle.
    EXPECT_TRUE(button.HitTest(Vec2(15, 10)));   // picture beyond the rectangle
    EXPECT_FALSE(button.HitTest(Vec2(19, 19)));  // beyond the rectangle, transparent
    button.SetNormalSprite(nullptr);
    // Without a sprite, only the rectangle counts.
    EXPECT_FALSE(button.HitTest(Vec2(15, 10)));
    EXPECT_TRUE(button.HitTest(Vec2(10, 10)));
}

TEST_F(ImageButtonTest, SizeAndPositionFromSprites) {
    ImageButton button;
    button.SetNormalSprite(Find("WIDE"));
    // FitToImage sizes the button to the first layer's bounds; with no bounds or no sprite, the
    // size falls back to 1 x 1.
    EXPECT_EQ(1, button.FitToImage());
    EXPECT_EQ(120.0f, button.GetSize().x);
    EXPECT_EQ(40.0f, button.GetSize().y);
    button.SetNormalSprite(Find("TWO_LAYERS"));  // layer 0 only
    button.FitToImage();
    EXPECT_EQ(20.0f, button.GetSize().x);
    EXPECT_EQ(10.0f, button.GetSize().y);
    button.SetNormalSprite(Find("UNPLACED"));  // no bounds at time 0
    button.FitToImage();
    EXPECT_EQ(1.0f, button.GetSize().x);
    EXPECT_EQ(1.0f, button.GetSize().y);
    button.SetNormalSprite(nullptr);
    button.FitToImage();
    EXPECT_EQ(1.0f, button.GetSize().x);

    const SpriteLayer* frame = Find("POSITION")->GetAnim(0)->GetLayer(0);
    // A null frame is refused with 0.
    EXPECT_EQ(0, button.SetPositionFromFrame(nullptr));
    EXPECT_EQ(1, button.SetPositionFromFrame(frame));
    EXPECT_EQ(33.0f, button.GetPosition().x);
    EXPECT_EQ(44.0f, button.GetPosition().y);

    Label label;
    // A label takes both position and size from the frame: (33, 44) and the 20 x 10 picture.
    EXPECT_EQ(1, label.SetRectFromFrame(frame));
    EXPECT_EQ(33.0f, label.GetPosition().x);
    EXPECT_EQ(44.0f, label.GetPosition().y);
    EXPECT_EQ(20.0f, label.GetSize().x);
    EXPECT_EQ(10.0f, label.GetSize().y);
    // A frame without bounds still answers 1, giving position 0 and size 1.
    EXPECT_EQ(1, label.SetRectFromFrame(Find("UNPLACED")->GetAnim(0)->GetLayer(0)));
    EXPECT_EQ(0.0f, label.GetPosition().x);
    EXPECT_EQ(1.0f, label.GetSize().x);
}

// Caption "AB" (12 x 10) centred in a 60 x 20 widget at (20, 20) lies at
// (44, 25)-(55, 34).
const Rect kText(44, 25, 55, 34);

// Shifts all four edges by the same offset, which keeps the size.
Rect Moved(const Rect& r, int dx, int dy) { return Rect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy); }

struct Copies {
    // Bounding box of the pixels drawn in each of the four kit font colours.
    Rect font[4];
    // False when no pixel of that colour was drawn; font[i] is then not checked.
    bool has[4];
};

// Scans the screen once per font colour, so each copy of the caption shows up as the box of its
// colour.
Copies CaptionCopies(const TestDevice& screen) {
    Copies c;
    for (int i = 0; i < 4; ++i)
        c.has[i] = screen.BoundsOf(kFontColour[i], &c.font[i]);
    return c;
}

// Fails at once if the font drew nothing, then compares the box edge by edge.
void ExpectBox(const Copies& c, int font, const Rect& r) {
    SCOPED_TRACE(font);
    ASSERT_TRUE(c.has[font]);
    EXPECT_EQ(r.left, c.font[font].left);
    EXPECT_EQ(r.top, c.font[font].top);
    EXPECT_EQ(r.right, c.font[font].right);
    EXPECT_EQ(r.bottom, c.font[font].bottom);
}

TEST_F(ImageButtonTest, CaptionCopiesByState) {
    RecordingRoot root;
    Button* plain = Add<Button>(&root, 1, 20, 20, 60, 20);
    plain->SetText("AB");
    auto draw = [&]() {
        screen.Clear();
        root.Draw(screen.Device());
        EXPECT_TRUE(screen.Device()->AreStacksEmpty());
        return CaptionCopies(screen);
    };

    // (60 - 12) / 2 = 24 gives left 44 and right 55 inclusive, and (20 - 10) / 2 = 5 gives top 25
    // and bottom 34.
    Copies c = draw();
    ExpectBox(c, 0, kText);
    EXPECT_FALSE(c.has[3]);
    // A plain button draws one caption copy in font 0 over the normal face colour.
    EXPECT_EQ(kButtonNormal.To565(), screen.Pixel(25, 30));

    // Hovering switches the caption to font 3 and the face to the highlight colour.
    frames.Step(&root, {{kMove, 30, 30}});
    c = draw();
    ExpectBox(c, 3, kText);
    EXPECT_FALSE(c.has[0]);
    EXPECT_EQ(kButtonHighlight.To565(), screen.Pixel(25, 30));

    frames.Step(&root, {{kDown, 30, 30}});
    c = draw();
    ExpectBox(c, 3, Moved(kText, 1, 1));                         // content pushed by (1, 1)
    EXPECT_EQ(kButtonPressed.To565(), screen.Pixel(24, 24));     // the frame stays in place
    EXPECT_EQ(kMagentaish.To565(), screen.Pixel(20, 20));
    // (80, 40) lies just past the 60 x 20 button and must stay black.
    EXPECT_EQ(0, screen.Pixel(80, 40));
    frames.Step(&root, {{kUp, 30, 30}});

    // A disabled plain button draws two copies: font 2 in place and font 1 shifted by (1, 1).
    plain->SetEnabled(0);
    c = draw();
    ExpectBox(c, 2, kText);
    ExpectBox(c, 1, Moved(kText, 1, 1));
    EXPECT_FALSE(c.has[0]);

    // The image button: a black shadow at (2, 2) under every state.
    root.DeleteChildren();
    // The image button adds a font 0 shadow at (2, 2) behind its caption.
    ImageButton* image = Add<ImageButton>(&root, 2, 20, 20, 60, 20);
    image->SetText("AB");
    c = draw();
    ExpectBox(c, 3, kText);
    ExpectBox(c, 0, Moved(kText, 2, 2));

    frames.Step(&root, {{kMove, 30, 30}});
    c = draw();
    // When hovered, the caption is font 1, and font 0 serves both the outline and the shadow. Its
    // box runs from 44 - 1 = 43 to 55 + 2 = 57 across and from 25 - 1 = 24 to 34 + 2 = 36 down.
    ExpectBox(c, 1, kText);
    ExpectBox(c, 0, Rect(43, 24, 57, 36));  // outline at (-1, -1) and shadow at (2, 2)

    // Disabled without a picture, the image button draws its caption as when hovered.
    image->SetEnabled(0);
    c = draw();
    ExpectBox(c, 1, kText);
    ExpectBox(c, 0, Rect(43, 24, 57, 36));
    EXPECT_FALSE(c.has[2]);

    // Disabled over a picture, the caption switches to font 2 with only the shadow.
    image->SetNormalSprite(Find("WIDE"));
    c = draw();
    ExpectBox(c, 2, kText);
    ExpectBox(c, 0, Moved(kText, 2, 2));
    EXPECT_FALSE(c.has[1]);
    // Unclipped: the picture (120 x 40) reaches past the 60 x 20 button.
    EXPECT_EQ(kCyan.To565(), screen.Pixel(130, 50));
}

// A caption the player typed may be wider than its button: clipped, every
// copy of it (shadow and outline included) stays inside the rectangle in
// every state, while the button's picture still reaches past it.
TEST_F(ImageButtonTest, AClippedCaptionStaysInsideItsRectangle) {
    // Rect corners are inclusive here, so 79 and 39 are the last column and row of the button.
    const Rect box(20, 20, 79, 39);  // a 60 x 20 button at (20, 20)
    struct State {
        const char* what;
        int enabled;
        bool hovered;
        const char* sprite;
    };
    const State states[] = {
        {"enabled", 1, false, nullptr},
        {"hovered", 1, true, nullptr},
        {"disabled over a picture", 0, false, "WIDE"},
        {"disabled without a picture", 0, false, nullptr},
    };
    for (const State& st : states) {
        SCOPED_TRACE(st.what);
        for (int clipped = 0; clipped < 2; ++clipped) {
            RecordingRoot root;
            ImageButton* button = Add<ImageButton>(&root, 2, box.left, box.top, 60, 20);
            button->SetText("WWWWWWWWWW");  // 100 wide, centred from x 0
            button->SetNormalSprite(st.sprite != nullptr ? Find(st.sprite) : nullptr);
            // With clipping off, the too-wide caption must spill past the box; with it on, every
            // copy must stay inside.
            button->SetCaptionClipped(clipped);
            if (st.hovered)
                frames.Step(&root, {{kMove, 30, 30}});
            // Hover is applied first and disabling last, so the disabled state holds when drawing.
            button->SetEnabled(st.enabled);
            screen.Clear();
            root.Draw(screen.Device());
            EXPECT_TRUE(screen.Device()->AreStacksEmpty());
            const Copies c = CaptionCopies(screen);
            bool outside = false;
            // A copy counts as outside when either corner of its box leaves the button rectangle.
            for (int font = 0; font < 4; ++font)
                outside = outside || (c.has[font] && !(box.Contains(Point(c.font[font].left, c.font[font].top)) &&
                                                       box.Contains(Point(c.font[font].right, c.font[font].bottom))));
            EXPECT_EQ(clipped == 0, outside) << "clipped " << clipped;
            ASSERT_TRUE(c.has[0]);  // the shadow is drawn in every state
            if (st.sprite != nullptr) {
                EXPECT_EQ(kCyan.To565(), screen.Pixel(130, 50));  // the picture is never clipped
            }
        }
    }
}

TEST_F(ImageButtonTest, LabelShadowAndColours) {
    RecordingRoot root;
    Label* label = Add<Label>(&root, 1, 20, 20, 60, 20);
    label->SetText("AB");
    // The label draws normal text in font 3 and disabled text in font 2; the third colour, 1, is
    // never drawn.
    label->SetTextColours(3, 2, 1);
    screen.Clear();
    root.Draw(screen.Device());
    Copies c = CaptionCopies(screen);
    ExpectBox(c, 3, kText);
    ExpectBox(c, 0, Moved(kText, 2, 2));
    label->SetEnabled(0);
    screen.Clear();
    root.Draw(screen.Device());
    c = CaptionCopies(screen);
    ExpectBox(c, 2, kText);
    EXPECT_FALSE(c.has[3]);
    EXPECT_FALSE(c.has[1]);  // the third colour is never drawn
    // Only a disabled label takes the action.
    EXPECT_EQ(1, frames.Step(&root, {{kDown, 30, 30}}));
    label->SetEnabled(1);
    // An enabled label lets the press through, so Step answers 0.
    EXPECT_EQ(0, frames.Step(&root, {{kDown, 30, 30}}));
}

}  // namespace
