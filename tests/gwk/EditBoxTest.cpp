// Edit boxes: the editing codes and their width rule, selection and the
// clipboard, the listener's copy of the text, the caret and selection under
// the mouse, focus, and what the image edit box takes from its layout.
#include "gwk/Button.h"
#include "gwk/EditBox.h"
#include "gwk/GwkTestSupport.h"

#include <functional>

#include "engine/app/KeyMapping.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/SpriteLayer.h"
#include "platform/Clipboard.h"
#include "platform/headless/HeadlessDesktop.h"

namespace {

using namespace gwktest;

// Records the text each EditChanged / EditEnter carries; may rewrite it.
class TextRoot : public RecordingRoot {
public:
    int OnEvent(int nId, int nCode, intptr_t x, intptr_t y) override {
        RecordingRoot::OnEvent(nId, nCode, x, y);
        if (nCode == EditChanged || nCode == EditEnter) {
            String* text = reinterpret_cast<String*>(x);
            texts.push_back(text->GetData());
            if (rewrite)
                *text = rewrite(*text);
        }
        return 1;
    }
    std::vector<std::string> texts;
    std::function<String(const String&)> rewrite;
};

struct TestEditBox : EditBox {
    // As the keys leave them: the shown caret follows.
    void Select(int anchor, int caret) {
        m_nAnchor = anchor;
        m_nCaret = caret;
        m_nShownCaret = caret;
    }
};

// Processed after the boxes in front of it: the codes they left queued.
struct QueueProbe : Window {
    int Process(float, InputState& input, int*, const Vec2&) override {
        left.clear();
        for (int i = 0; i < input.charQueue.GetCount(); ++i)
            left.push_back(input.charQueue[i]);
        return 1;
    }
    std::vector<int> left;
};

std::string Clipboard() {
    std::string text;
    return platform::GetClipboardText(&text) ? text : "<none>";
}

void SetClipboard(const char* text) {
    if (text == nullptr)
        platform::headless::ClearClipboard();
    else
        platform::SetClipboardText(text);
}

class EditBoxTest : public KitTest {
protected:
    // At (10, 10), 59 x 20, with a frame of its own: the text rectangle is
    // (0, 0)-(59, 20), 60 wide, so nine 6-pixel characters fit and a tenth
    // would reach the width.
    TestEditBox* MakeBox(const char* text) {
        TestEditBox* box = Add<TestEditBox>(&root, 7, 10, 10, 59, 20);
        box->SetNormalSprite(GetGwkSprites()->Find("EDIT_001_N"));
        box->SetText(text);
        box->SetFocus(1);
        return box;
    }
    // A collection holding "FRAME": one 90 x 24 green picture.
    content::CollectionDesc FrameCollection() const {
        folder.Picture("pics\\frame.tga", Solid(90, 24, kGreen));
        content::CollectionDesc c;
        content::SpriteDesc frame;
        frame.name = "FRAME";
        frame.anims.push_back({"A", StillAnim("pics\\frame.tga", 0, 0)});
        c.sprites.push_back(frame);
        return c;
    }
    TextRoot root;
};

enum Mods { kNone = 0, kShift = 1, kCtrl = 2 };

struct KeyCase {
    const char* what;
    const char* text;
    int anchor, caret;
    std::vector<int> codes;
    int mods;
    const char* clipIn;  // null: the clipboard holds no text
    const char* textOut;
    int anchorOut, caretOut;
    int changes;
    const char* clipOut;  // "<none>" when it still holds none
    float caretTime;      // 0.1 when nothing set the clock (one 0.1 s frame)
};

TEST_F(EditBoxTest, EditingCodes) {
    const KeyCase cases[] = {
        {"typing replaces the selection", "abc", 1, 3, {'x'}, kNone, nullptr, "ax", 2, 2, 1, "<none>", 1.0f},
        {"left after typing", "ax", 2, 2, {kEditLeft}, kNone, nullptr, "ax", 1, 1, 0, "<none>", 1.0f},
        {"typing inserts at the caret", "ac", 1, 1, {'b'}, kNone, nullptr, "abc", 2, 2, 1, "<none>", 1.0f},
        {"codes in queue order", "", 0, 0, {'a', 'b', kEditLeft, 'c'}, kNone, nullptr, "acb", 2, 2, 3, "<none>", 1.0f},
        {"left collapses to the start", "abcd", 1, 3, {kEditLeft}, kNone, nullptr, "abcd", 1, 1, 0, "<none>", 1.0f},
        {"right collapses to the end", "abcd", 3, 1, {kEditRight}, kNone, nullptr, "abcd", 3, 3, 0, "<none>", 1.0f},
        {"shift+left at 0", "abc", 0, 0, {kEditLeft}, kShift, nullptr, "abc", 0, 0, 0, "<none>", 1.0f},
        {"shift+right at the end", "abc", 3, 3, {kEditRight}, kShift, nullptr, "abc", 3, 3, 0, "<none>", 1.0f},
        {"shift+home extends from the anchor", "abcd", 2, 2, {kEditHome}, kShift, nullptr, "abcd", 2, 0, 0, "<none>", 1.0f},
        {"shift+end extends from the anchor", "abcd", 2, 1, {kEditEnd}, kShift, nullptr, "abcd", 2, 4, 0, "<none>", 1.0f},
        {"home and end move both ends", "abcd", 1, 3, {kEditHome, kEditEnd}, kNone, nullptr, "abcd", 4, 4, 0, "<none>", 1.0f},
        {"backspace", "abc", 2, 2, {kEditBackspace}, kNone, nullptr, "ac", 1, 1, 1, "<none>", 1.0f},
        {"delete", "abc", 1, 1, {kEditDelete}, kNone, nullptr, "ac", 1, 1, 1, "<none>", 1.0f},
        {"backspace removes the selection", "abcd", 1, 3, {kEditBackspace}, kNone, nullptr, "ad", 1, 1, 1, "<none>", 1.0f},
        {"an empty box edits nothing", "", 0, 0, {kEditBackspace, kEditDelete, kEditLeft, kEditRight}, kNone, nullptr, "", 0, 0, 0, "<none>", 1.0f},
        {"copy and cut without a selection", "", 0, 0, {3, 24}, kCtrl, "keep", "", 0, 0, 0, "keep", 1.0f},
        {"a character reaching the width is refused", "abcdefghk", 9, 9, {'j'}, kNone, nullptr, "abcdefghk", 9, 9, 0, "<none>", 0.1f},
        {"a narrow character still fits", "abcdefghk", 9, 9, {'i'}, kNone, nullptr, "abcdefghki", 10, 10, 1, "<none>", 1.0f},
        {"a preset too wide keeps its characters", "abcdefghijkl", 12, 12, {kEditBackspace, kEditLeft, kEditDelete}, kNone, nullptr, "abcdefghijkl", 11, 11, 0, "<none>", 1.0f},
        {"a selected part of it can go", "abcdefghijkl", 0, 6, {kEditDelete}, kNone, nullptr, "ghijkl", 0, 0, 1, "<none>", 1.0f},
        {"select all and copy", "hello", 2, 2, {1, 3}, kCtrl, nullptr, "hello", 0, 5, 0, "hello", 1.0f},
        {"cut", "abc", 0, 2, {24}, kCtrl, nullptr, "c", 0, 0, 1, "ab", 1.0f},
        {"a cut too wide still copies", "abcdefghijkl", 0, 1, {24}, kCtrl, nullptr, "abcdefghijkl", 0, 1, 0, "a", 1.0f},
        {"shift+delete cuts", "abc", 1, 3, {kEditDelete}, kShift, nullptr, "a", 1, 1, 1, "bc", 1.0f},
        {"paste replaces the selection", "abcd", 1, 3, {22}, kCtrl, "XYZ", "aXYZd", 4, 4, 1, "XYZ", 1.0f},
        {"paste keeps a line break", "", 0, 0, {22}, kCtrl, "ab\ncd", "ab\ncd", 5, 5, 1, "ab\ncd", 1.0f},
        {"paste too wide is refused", "abcdefgh", 8, 8, {22}, kCtrl, "xy", "abcdefgh", 8, 8, 0, "xy", 1.0f},
        {"paste from an empty clipboard", "ab", 1, 1, {22}, kCtrl, nullptr, "ab", 1, 1, 0, "<none>", 1.0f},
        {"another letter with ctrl", "ab", 1, 1, {17}, kCtrl, nullptr, "ab", 1, 1, 0, "<none>", 1.0f},
        {"up, down and unknown codes", "ab", 1, 1, {kEditUp, kEditDown, 5000}, kNone, nullptr, "ab", 1, 1, 0, "<none>", 0.1f},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        root.DeleteChildren();
        root.events.clear();
        SetClipboard(c.clipIn);
        QueueProbe* probe = Add<QueueProbe>(&root, 99, 0, 0, 1, 1);
        TestEditBox* box = MakeBox(c.text);
        box->Select(c.anchor, c.caret);
        EXPECT_EQ(0, frames.Keys(&root, c.codes, c.mods & kShift, c.mods & kCtrl));
        EXPECT_STREQ(c.textOut, box->GetText().GetData());
        EXPECT_EQ(c.anchorOut, box->GetAnchor());
        EXPECT_EQ(c.caretOut, box->GetCaret());
        EXPECT_EQ(c.changes, root.Count(7, EditChanged));
        EXPECT_EQ(c.clipOut, Clipboard());
        EXPECT_FLOAT_EQ(c.caretTime, box->GetCaretTime());
        EXPECT_TRUE(probe->left.empty());  // the box takes every code, refused ones too
    }
    platform::headless::ClearClipboard();
}

std::string TextOf(const EditBox* box) {
    return std::string(box->GetText().GetData(), static_cast<size_t>(box->GetText().GetLength()));
}

TEST_F(EditBoxTest, ModifiersAreThoseHeldWhenTheCodeWasTyped) {
    SetClipboard(nullptr);
    TestEditBox* box = MakeBox("abc");
    InputState& in = frames.input;
    // All typed before the frame runs: Ctrl+A and Ctrl+C with Ctrl then
    // released, Shift+Left with Shift released, then 'x' with Ctrl pressed
    // after it and still held when the frame runs.
    ApplyKeyDown(in, 0x11);
    in.PushChar(1);
    in.PushChar(3);
    ApplyKeyUp(in, 0x11);
    ApplyKeyDown(in, 0x10);
    ApplyKeyDown(in, 0x25);
    ApplyKeyUp(in, 0x25);
    ApplyKeyUp(in, 0x10);
    in.PushChar('x');
    ApplyKeyDown(in, 0x11);
    frames.Step(&root);
    EXPECT_EQ("abc", Clipboard());
    EXPECT_EQ("xc", TextOf(box));  // "ab" selected, then replaced
    EXPECT_EQ(1, box->GetCaret());
    ApplyKeyUp(in, 0x11);

    // Ctrl+V whose Ctrl is up before the frame still pastes.
    ApplyKeyDown(in, 0x11);
    in.PushChar(22);
    ApplyKeyUp(in, 0x11);
    frames.Step(&root);
    EXPECT_EQ("xabcc", TextOf(box));
    EXPECT_EQ(4, box->GetCaret());
    EXPECT_EQ(2, root.Count(7, EditChanged));
    platform::headless::ClearClipboard();
}

TEST_F(EditBoxTest, ControlBytesAreNeverTyped) {
    TestEditBox* box = MakeBox("ab");
    box->Select(1, 1);
    // Codes below 32, DEL, and codes whose low byte is one of them: refused
    // like a character that does not fit, the caret clock left alone.
    frames.Keys(&root, {0, 1, 3, 9, 10, 13, 22, 24, 27, 31, 127, 256 + 10, 512 + 127});
    EXPECT_EQ("ab", TextOf(box));
    EXPECT_EQ(1, box->GetCaret());
    EXPECT_EQ(0, root.Count(7, EditChanged));
    EXPECT_FLOAT_EQ(0.1f, box->GetCaretTime());
    // Printable bytes, Thai bytes and the low byte of a larger code go in.
    frames.Keys(&root, {' ', '~', 0xA1, 256 + 'q'});
    EXPECT_EQ("a ~\xA1qb", TextOf(box));
    EXPECT_EQ(4, root.Count(7, EditChanged));
}

TEST_F(EditBoxTest, TextHoldsAtMost255Bytes) {
    // 1,200 pixels wide: the width rule never refuses here.
    TestEditBox* box = Add<TestEditBox>(&root, 7, 0, 0, 1200, 20);
    box->SetNormalSprite(GetGwkSprites()->Find("EDIT_001_N"));
    box->SetFocus(1);
    box->SetText(std::string(254, 'i').c_str());
    box->SelectAll();
    frames.Keys(&root, {kEditEnd, 'i', 'i'});
    EXPECT_EQ(std::string(255, 'i'), TextOf(box));
    SetClipboard("i");
    frames.Keys(&root, {22}, false, true);  // a paste past the bound is refused
    EXPECT_EQ(255, box->GetText().GetLength());
    frames.Keys(&root, {kEditBackspace, kEditBackspace});
    SetClipboard("WW");
    frames.Keys(&root, {22}, false, true);
    EXPECT_EQ(std::string(253, 'i') + "WW", TextOf(box));

    // Marks of no width fill the bound all the same.
    box->SetText(std::string(255, '\xE8').c_str());
    box->SelectAll();
    frames.Keys(&root, {kEditEnd, 0xE8});
    EXPECT_EQ(255, box->GetText().GetLength());

    // A longer preset keeps its length until a selection goes; then the box
    // takes text again.
    root.events.clear();
    box->SetText(std::string(300, 'i').c_str());
    box->SelectAll();
    frames.Keys(&root, {kEditEnd, kEditBackspace, kEditDelete, 'a'});
    EXPECT_EQ(300, box->GetText().GetLength());
    box->Select(0, 100);
    frames.Keys(&root, {kEditDelete, 'a'});
    EXPECT_EQ(std::string("a") + std::string(200, 'i'), TextOf(box));
    EXPECT_EQ(2, root.Count(7, EditChanged));
    platform::headless::ClearClipboard();
}

TEST_F(EditBoxTest, CaretUnderThePointerInTextsOfSeveralLines) {
    // The boundary under local x by the rule itself: the first character
    // whose middle, measured from the width of the text before it, lies
    // right of x.
    const BitmapFont* font = GetGwkFont(0);
    auto expected = [font](const EditBox* box, const String& text, float x) {
        Rect r;
        box->GetTextRect(r);
        Vec2 offset;
        box->GetTextOffset(offset);
        const float from = x - float((r.Width() - font->GetTextWidth(text)) / 2) - float(r.left);
        for (int i = 0; i < text.GetLength(); ++i) {
            const int middle = font->GetTextWidth(text.Left(i)) + font->GetTextWidth(String::FromChar(text.GetAt(i))) / 2;
            if (float(middle) + offset.x > from)
                return i;
        }
        return text.GetLength();
    };
    TestEditBox* box = MakeBox("");
    for (const char* text : {"abc", "ab\nWiW\ni", "W\n\niii\nWW", "a\xE8" "b\xD3W\n\xE8i"}) {
        box->SetText(text);
        for (int alignment : {15, 13, 2}) {
            box->SetAlignment(alignment);
            for (int x = -5; x <= 65; ++x) {
                SCOPED_TRACE(testing::Message() << text << ", alignment " << alignment << ", x " << x);
                EXPECT_EQ(expected(box, box->GetText(), float(x)), box->GetCharIndexAt(Vec2(float(10 + x), 15)));
            }
        }
    }
}

TEST_F(EditBoxTest, CopyAndPasteGiveBackTheGamesOwnBytes) {
    namespace headless = platform::headless;
    // Thai consonant, sara am and a tone mark, then bytes UTF-8 has no
    // character for.
    const std::string own = "\xA1\xD3\xE8\x80\xFC\xDB" "a";
    TestEditBox* box = MakeBox(own.c_str());
    box->SelectAll();
    frames.Keys(&root, {3}, false, true);
    EXPECT_EQ("\xE0\xB8\x81\xE0\xB8\xB3\xE0\xB9\x88" "a", headless::GetDesktopClipboard());
    box->SetText("");
    frames.Keys(&root, {22}, false, true);
    EXPECT_EQ(own, TextOf(box));

    // Another program's text is converted: what the game cannot show goes.
    headless::SetDesktopClipboard("\xE0\xB8\x82x\xC3\xA9\xF0\x9F\x98\x80\r\n\xE0\xB9\x9B");
    box->SetText("");
    frames.Keys(&root, {22}, false, true);
    EXPECT_EQ("\xA2x\r\n\xFB", TextOf(box));

    // A cut whose put fails still removes the selection.
    headless::FailClipboardPuts(true);
    box->SelectAll();
    frames.Keys(&root, {24}, false, true);
    headless::FailClipboardPuts(false);
    EXPECT_EQ("", TextOf(box));
    EXPECT_EQ("\xE0\xB8\x82x\xC3\xA9\xF0\x9F\x98\x80\r\n\xE0\xB9\x9B", headless::GetDesktopClipboard());
    headless::ClearClipboard();
}

// A copy or cut of bytes none of which has a UTF-8 character publishes
// nothing: the desktop keeps its text (or its emptiness), and a paste in the
// game gives the bytes back while it does.
TEST_F(EditBoxTest, BytesWithoutACharacterLeaveTheDesktopClipboardAlone) {
    namespace headless = platform::headless;
    struct Case {
        const char* what;
        const char* desktop;  // "" for none
        int command;          // Ctrl+C or Ctrl+X
        const char* left;     // the box's text after it
    } cases[] = {
        {"copy over another program's text", "\xE0\xB8\x81hello", 3, "\x80\xFC\xDB\xA0\xFF"},
        {"copy over an empty clipboard", "", 3, "\x80\xFC\xDB\xA0\xFF"},
        {"cut over another program's text", "\xE0\xB8\x81hello", 24, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless::SetDesktopClipboard(c.desktop);
        const std::string bytes = "\x80\xFC\xDB\xA0\xFF";
        TestEditBox* box = MakeBox(bytes.c_str());
        box->SelectAll();
        frames.Keys(&root, {c.command}, false, true);
        EXPECT_EQ(c.desktop, headless::GetDesktopClipboard());
        EXPECT_EQ(c.left, TextOf(box));
        box->SetText("");
        frames.Keys(&root, {22}, false, true);
        EXPECT_EQ(bytes, TextOf(box));
        // Another program copies: its text is what a paste gives now.
        headless::SetDesktopClipboard("\xE0\xB8\x82");
        box->SetText("");
        frames.Keys(&root, {22}, false, true);
        EXPECT_EQ("\xA2", TextOf(box));
        box->SetVisible(0);  // out of the next case's way
    }
    headless::ClearClipboard();
}

TEST_F(EditBoxTest, ListenerGetsACopyAndMayRewriteIt) {
    TestEditBox* box = MakeBox("ab");
    box->Select(2, 2);
    root.rewrite = [](const String& s) { return s.Upper(); };
    frames.Keys(&root, {'x'});
    EXPECT_EQ((std::vector<std::string>{"abx"}), root.texts);
    EXPECT_STREQ("ABX", box->GetText().GetData());
    // A shorter rewrite pulls the caret back into the text.
    root.rewrite = [](const String&) { return String("q"); };
    frames.Keys(&root, {'y'});
    EXPECT_STREQ("q", box->GetText().GetData());
    EXPECT_EQ(1, box->GetCaret());
    EXPECT_EQ(1, box->GetAnchor());

    // Enter sends the current text, also an empty one, and leaves the clock.
    root.rewrite = nullptr;
    root.texts.clear();
    box->SetText("");
    frames.Keys(&root, {kEditEnter});
    frames.Keys(&root, {'z', kEditEnter});
    EXPECT_EQ((std::vector<std::string>{"", "z", "z"}), root.texts);
    const std::vector<int> codes = root.Codes(7);
    EXPECT_EQ((std::vector<int>{EditEnter, EditChanged, EditEnter}), std::vector<int>(codes.end() - 3, codes.end()));
    frames.Keys(&root, {kEditEnter}, false, false, 0.25f);
    EXPECT_FLOAT_EQ(1.25f, box->GetCaretTime());
}

TEST_F(EditBoxTest, KeysReachOnlyAFocusedEnabledBoxNobodyPreempts) {
    QueueProbe* probe = Add<QueueProbe>(&root, 99, 0, 0, 1, 1);
    TestEditBox* back = MakeBox("");
    TestEditBox* front = MakeBox("");
    frames.Keys(&root, {'a'});  // the front-most focused box empties the queue
    EXPECT_STREQ("a", front->GetText().GetData());
    EXPECT_STREQ("", back->GetText().GetData());

    front->SetFocus(0);
    frames.Keys(&root, {'b'});
    EXPECT_STREQ("b", back->GetText().GetData());
    EXPECT_EQ(0.0f, front->GetCaretTime());  // held at 0 while unfocused

    EXPECT_TRUE(probe->left.empty());

    back->SetEnabled(0);
    frames.Keys(&root, {'c', kEditLeft});
    EXPECT_STREQ("b", back->GetText().GetData());
    EXPECT_EQ((std::vector<int>{'c', kEditLeft}), probe->left);  // left for others

    // A pressed button in front holds the action every frame: no keys.
    back->SetEnabled(1);
    Add<Button>(&root, 9, 150, 80, 20, 20);
    frames.Step(&root, {{kDown, 155, 85}});
    frames.Keys(&root, {'d'});
    EXPECT_STREQ("b", back->GetText().GetData());
}

TEST_F(EditBoxTest, CaretUnderThePointer) {
    struct Row {
        int alignment, localX, index;
    };
    // "abc" is 18 wide in a 60-wide text rectangle: centred it starts at 21,
    // its middles at 24, 30 and 36; left-aligned at 0; right-aligned at 42.
    const Row rows[] = {{15, 23, 0}, {15, 25, 1}, {15, 0, 0}, {15, 35, 2}, {15, 37, 3}, {15, 90, 3},
                        {13, 2, 0},  {13, 4, 1},  {13, 16, 3}, {1, 10, 2},  {2, 44, 0},  {2, 46, 1}};
    TestEditBox* box = MakeBox("abc");
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.alignment << " at " << row.localX);
        box->SetAlignment(row.alignment);
        EXPECT_EQ(row.index, box->GetCharIndexAt(Vec2(float(10 + row.localX), 15)));
    }
    box->SetText("");
    EXPECT_EQ(0, box->GetCharIndexAt(Vec2(60, 15)));
}

TEST_F(EditBoxTest, MouseSelectsAndFocuses) {
    TestEditBox* box = MakeBox("abc");
    box->SetFocus(0);
    // Press between a and b, drag left out of the box, then right past the end.
    EXPECT_EQ(1, frames.Step(&root, {{kDown, 35, 15}}));
    EXPECT_EQ(1, box->GetFocus());
    EXPECT_EQ(1, box->GetAnchor());
    EXPECT_EQ(1, box->GetCaret());
    EXPECT_EQ(1, frames.Step(&root, {{kMove, 2, 15}}));
    EXPECT_EQ(0, box->GetCaret());
    EXPECT_EQ(1, frames.Step(&root, {{kMove, 150, 90}}));
    EXPECT_EQ(3, box->GetCaret());
    EXPECT_EQ(1, frames.Step(&root, {{kUp, 150, 90}}));
    EXPECT_EQ(0, box->IsSelecting());
    EXPECT_EQ(0, frames.Step(&root, {{kMove, 20, 15}}));  // hovering takes nothing
    EXPECT_EQ(3, box->GetCaret());
    EXPECT_FLOAT_EQ(0.4f, box->GetCaretTime());  // runs from the focusing press

    // A press outside drops the focus and keeps the selection.
    EXPECT_EQ(0, frames.Step(&root, {{kDown, 150, 90}}));
    EXPECT_EQ(0, box->GetFocus());
    EXPECT_EQ(1, box->GetAnchor());
    EXPECT_EQ(3, box->GetCaret());

    // A disabled box takes the press under it and stays unfocused.
    box->SetEnabled(0);
    EXPECT_EQ(1, frames.Step(&root, {{kDown, 35, 15}}));
    EXPECT_EQ(0, box->GetFocus());
}

TEST_F(EditBoxTest, AQuickTapIsAWholeClickAndTakesNoLaterPress) {
    TestEditBox* box = MakeBox("abc");
    box->SetFocus(0);
    // Press and release latched in the same frame: focused, caret placed,
    // and not left selecting.
    EXPECT_EQ(1, frames.Step(&root, {{kDown, 35, 15}, {kUp, 35, 15}}));
    EXPECT_EQ(1, box->GetFocus());
    EXPECT_EQ(1, box->GetCaret());
    EXPECT_EQ(0, box->IsSelecting());
    // So the next press elsewhere (on a button beside the box) is not taken,
    // and moving the pointer does not drag the caret.
    EXPECT_EQ(0, frames.Step(&root, {{kDown, 150, 90}}));
    EXPECT_EQ(0, frames.Step(&root, {{kMove, 2, 15}, {kUp, 150, 90}}));
    EXPECT_EQ(1, box->GetCaret());
}

// Frames of mouse events, in the order they came within each frame, over a
// box "abc" at (10, 10) with a button behind it at (10, 40) and a disabled
// window in front at (100, 10) that swallows what lands on it. Character
// boundaries: x 35 lies between a and b (1), x 41 between b and c (2).
TEST_F(EditBoxTest, PressesAndReleasesTakeTheOrderTheyCameIn) {
    struct Row {
        std::vector<MouseAt> events;
        int selecting;
        int anchor, caret;  // -1: not checked
    };
    struct Case {
        const char* what;
        std::vector<Row> frames;
        int clicks;  // on the button behind, after the last frame
    };
    const Case cases[] = {
        {"a box left selecting by a release the front took ends it with a quick tap",
         {{{{kDown, 35, 15}}, 1, 1, 1},
          {{{kUp, 110, 15}}, 1, -1, -1},
          {{{kDown, 35, 15}, {kUp, 35, 15}}, 0, 1, 1},
          {{{kDown, 20, 50}}, 0, 1, 1},
          {{{kUp, 20, 50}}, 0, 1, 1}},
         1},
        {"an earlier release, then a press in the box: the drag selects",
         {{{{kDown, 200, 200}}, 0, 0, 0},
          {{{kUp, 200, 200}, {kDown, 35, 15}}, 1, 1, 1},
          {{{kMove, 2, 15}}, 1, 1, 0},
          {{{kUp, 2, 15}}, 0, 1, 0}},
         0},
        {"while selecting, the release and then a new press start a new drag",
         {{{{kDown, 35, 15}}, 1, 1, 1},
          {{{kMove, 150, 90}, {kUp, 150, 90}, {kDown, 41, 15}}, 1, 2, 2},
          {{{kMove, 2, 15}}, 1, 2, 0},
          {{{kUp, 2, 15}}, 0, 2, 0},
          {{{kDown, 20, 50}}, 0, 2, 0},
          {{{kUp, 20, 50}}, 0, 2, 0}},
         1},
        {"a press, a move and the release in one frame are a whole click",
         {{{{kDown, 41, 15}, {kMove, 35, 15}, {kUp, 35, 15}}, 0, 1, 1},
          {{{kMove, 2, 15}}, 0, 1, 1},
          {{{kDown, 20, 50}}, 0, 1, 1},
          {{{kUp, 20, 50}}, 0, 1, 1}},
         1},
    };
    for (const Case& c : cases) {
        TextRoot caseRoot;
        Add<Button>(&caseRoot, 5, 10, 40, 40, 20);
        TestEditBox* box = Add<TestEditBox>(&caseRoot, 7, 10, 10, 59, 20);
        box->SetNormalSprite(GetGwkSprites()->Find("EDIT_001_N"));
        box->SetText("abc");
        Add<Window>(&caseRoot, 9, 100, 10, 30, 20)->SetEnabled(0);
        FrameDriver driver;
        int n = 0;
        for (const Row& row : c.frames) {
            SCOPED_TRACE(std::string(c.what) + ", frame " + std::to_string(n++));
            driver.Step(&caseRoot, row.events);
            EXPECT_EQ(row.selecting, box->IsSelecting());
            if (row.anchor >= 0) {
                EXPECT_EQ(row.anchor, box->GetAnchor());
                EXPECT_EQ(row.caret, box->GetCaret());
            }
        }
        EXPECT_EQ(c.clicks, caseRoot.Count(5, ButtonClick)) << c.what;
    }
}

TEST_F(EditBoxTest, TextRectangles) {
    // Without a frame of its own: the box less the kit button frame's insets
    // (key 0 of piece 0 at (-4, -4); piece 3's 8 x 8 picture at (0, 0)).
    EditBox plain;
    plain.SetSize(Vec2(60, 20));
    Rect r;
    plain.GetTextRect(r);
    EXPECT_EQ(4, r.left);
    EXPECT_EQ(4, r.top);
    EXPECT_EQ(52, r.right);
    EXPECT_EQ(12, r.bottom);

    // The image box's rectangle is (0, 0, 0, 0) until set: one pixel wide,
    // so every insertion is refused.
    TextRoot images;
    ImageEditBox* image = Add<ImageEditBox>(&images, 7, 0, 0, 60, 20);
    image->SetFocus(1);
    frames.Keys(&images, {'a', 'i'});
    EXPECT_STREQ("", image->GetText().GetData());
    EXPECT_EQ(0, images.Count(7, EditChanged));
}

TEST_F(EditBoxTest, ImageBoxTakesItsPlaceFromTheLayout) {
    content::CollectionDesc c = FrameCollection();
    folder.Picture("pics\\text.tga", Solid(50, 12, kRed));
    content::SpriteDesc layout;
    layout.name = "LAYOUT";
    content::AnimDesc a = StillAnim("pics\\frame.tga", 33, 44);
    a.layers.push_back(content::LayerDesc::Still("T", content::PictureDesc::Whole("pics\\text.tga"), 28, 50));
    layout.anims.push_back({"A", a});
    c.sprites.push_back(layout);
    LoadCollection(c);

    ImageEditBox box;
    const SpriteAnim* anim = Find("LAYOUT")->GetAnim(0);
    EXPECT_EQ(0, box.SetRectsFromFrames(anim->GetLayer(0), nullptr));
    EXPECT_EQ(1, box.SetRectsFromFrames(anim->GetLayer(0), anim->GetLayer(1)));
    EXPECT_EQ(33.0f, box.GetPosition().x);
    EXPECT_EQ(44.0f, box.GetPosition().y);
    Rect r;
    box.GetTextRect(r);  // left of the position frame: the distance still counts
    EXPECT_EQ(5, r.left);
    EXPECT_EQ(6, r.top);
    EXPECT_EQ(55, r.right);
    EXPECT_EQ(18, r.bottom);

    box.FitToImage();  // no sprite: unchanged
    EXPECT_EQ(1000.0f, box.GetSize().x);
    box.SetNormalSprite(Find("FRAME"));
    EXPECT_EQ(nullptr, box.GetDisabledSprite());
    box.FitToImage();
    EXPECT_EQ(90.0f, box.GetSize().x);
    EXPECT_EQ(24.0f, box.GetSize().y);
    EXPECT_TRUE(box.HitTest(Vec2(89, 23)));
    EXPECT_FALSE(box.HitTest(Vec2(95, 10)));
}

TEST_F(EditBoxTest, DrawsSelectionAndBlinkingCaret) {
    TestEditBox* box = MakeBox("abc");
    box->SetFocus(0);
    box->Select(1, 3);
    root.Draw(screen.Device());
    EXPECT_TRUE(screen.Device()->AreStacksEmpty());
    // "bc" in font 1 at 21 + 6 past the box's left, on a black box over
    // their cells, "a" beside it untouched; the text rectangle is 21 high,
    // so the 10-pixel glyphs start 5 down.
    Rect white;
    ASSERT_TRUE(screen.BoundsOf(kFontColour[1], &white));
    EXPECT_EQ(37, white.left);
    EXPECT_EQ(15, white.top);
    EXPECT_EQ(48, white.right);
    EXPECT_EQ(24, white.bottom);
    EXPECT_EQ(kFontColour[0].To565(), screen.Pixel(36, 20));
    EXPECT_EQ(kFontColour[0].To565(), screen.Pixel(31, 20));  // "a"

    // An empty focused box: the caret alone, centred, shown for the first
    // half of each second of its clock.
    box->SetText("");
    box->SetFocus(1);
    frames.Step(&root);  // clock 0.1
    screen.Clear();
    root.Draw(screen.Device());
    Rect caret;
    ASSERT_TRUE(screen.BoundsOf(kFontColour[0], &caret));
    EXPECT_EQ(37, caret.left);
    EXPECT_EQ(42, caret.right);
    frames.Step(&root, {}, 0.5f);  // clock 0.6
    screen.Clear();
    root.Draw(screen.Device());
    EXPECT_FALSE(screen.BoundsOf(kFontColour[0], &caret));
}

// The caret's cell is centred on its boundary as the text is drawn, the
// odd pixel of an odd-width bar going to the left: the same place whatever
// the parities of the text's and the rectangle's widths.
TEST_F(EditBoxTest, TheCaretStandsOnItsBoundaryLeaningLeft) {
    content::FontDesc font;  // the kit's test metrics with a 5-pixel bar
    font.name = "NL";
    for (int b = 32; b < 127; ++b) {
        font.w[b] = 6;
        font.h[b] = 10;
    }
    font.w['|'] = 5;
    font.h[0] = 10;
    folder.WriteBytes("GWK/Data/NL.kvf", content::EncodeFontFile(font));
    LoadGwkResources();
    const struct {
        int boxWidth;  // the text rectangle is one wider
        const char* text;
    } cases[] = {{59, "ab"}, {60, "ab"}, {59, "a|"}, {60, "a|"}, {60, "abc"}};
    for (const auto& c : cases) {
        for (bool atEnd : {false, true}) {
            SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.boxWidth) + (atEnd ? " at the end" : ""));
            root.DeleteChildren();
            TestEditBox* box = MakeBox(c.text);
            box->SetSize(Vec2(float(c.boxWidth), 20.0f));
            const int length = box->GetText().GetLength();
            box->Select(atEnd ? length : 0, atEnd ? length : 0);
            const int textWidth = GetGwkFont(0)->GetTextWidth(box->GetText());
            const int textLeft = 10 + (c.boxWidth + 1 - textWidth) / 2;
            const int cellLeft = textLeft + (atEnd ? textWidth : 0) - 3;
            auto font0 = [&](float clock) {
                frames.Step(&root, {}, clock);
                screen.Clear();
                root.Draw(screen.Device());
                std::vector<bool> drawn;
                for (int x = 0; x < 120; ++x) drawn.push_back(screen.Pixel(x, 20) == kFontColour[0].To565());
                return drawn;
            };
            const std::vector<bool> shown = font0(0.1f);   // clock 0.1: the caret shows
            const std::vector<bool> hidden = font0(0.5f);  // clock 0.6: it does not
            int left = -1, right = -1;
            for (int x = 0; x < 120; ++x)
                if (shown[x] && !hidden[x]) {
                    if (left < 0) left = x;
                    right = x;
                }
            // Where the caret's cell overlaps the text nothing changes: at the
            // start its left part shows, at the end its right part.
            if (atEnd)
                EXPECT_EQ(cellLeft + 4, right);
            else
                EXPECT_EQ(cellLeft, left);
        }
    }
}

// A text the program set wider than the box (the 60-wide rectangle's clip
// shows 59 columns) is drawn in whole letters only: from two columns inside
// the left edge while the caret is in view there, else ending two columns
// inside the right edge; the letter the edge would cut is left out.
TEST_F(EditBoxTest, ATextWiderThanTheBoxShowsWholeLettersAtTheCaretsEnd) {
    const struct {
        int caret;
        int left, right;  // the text's drawn columns on the screen
    } cases[] = {
        // "abcdefghjkmn" (72 wide) from x 12: "abcdefghj" (cells 12..65), the
        // tenth letter would pass the clip's last column (68).
        {0, 12, 65},
        {9, 12, 65},
        // Ending at 67: the text starts at -5, "defghjkmn" from 13 to 66.
        {12, 13, 66},
        {10, 13, 66},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caret);
        root.DeleteChildren();
        TestEditBox* box = MakeBox("");
        box->SetText("abcdefghjkmn");
        box->Select(c.caret, c.caret);
        box->SetFocus(0);  // no caret drawn
        screen.Clear();
        root.Draw(screen.Device());
        EXPECT_TRUE(screen.Device()->AreStacksEmpty());
        Rect text;
        ASSERT_TRUE(screen.BoundsOf(kFontColour[0], &text));
        EXPECT_EQ(c.left, text.left);
        EXPECT_EQ(c.right, text.right);
    }
}

// A selection between letters boxes the selected letters alone: the letters
// beside it (the test font inks every column of its 6-pixel cells) keep every
// pixel they have without a selection. "Tyler" is 30 wide, centred in the
// 60-wide rectangle from x 25.
TEST_F(EditBoxTest, TheSelectionBoxLeavesTheLettersBesideItAlone) {
    const struct {
        int anchor, caret;
        std::vector<int> untouched;  // the letters whose cells must not change
    } cases[] = {
        {0, 1, {1, 2, 3, 4}},  // "T": the "y" after it
        {1, 2, {0, 2, 3, 4}},  // "y": the "T" before and the "l" after
        {2, 4, {0, 1, 4}},     // "le"
        {4, 5, {0, 1, 2, 3}},  // "r", to the end
    };
    TestEditBox* box = MakeBox("Tyler");
    box->SetFocus(0);  // no caret
    auto draw = [&](int anchor, int caret) {
        box->Select(anchor, caret);
        screen.Clear();
        root.Draw(screen.Device());
        EXPECT_TRUE(screen.Device()->AreStacksEmpty());
        std::vector<uint16_t> px;
        for (int y = 10; y < 31; ++y)
            for (int x = 0; x < 80; ++x) px.push_back(screen.Pixel(x, y));
        return px;
    };
    const std::vector<uint16_t> plain = draw(0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.anchor) + ".." + std::to_string(c.caret));
        const std::vector<uint16_t> selected = draw(c.anchor, c.caret);
        for (int letter : c.untouched)
            for (int y = 0; y < 21; ++y)
                for (int x = 25 + 6 * letter; x < 25 + 6 * letter + 6; ++x)
                    ASSERT_EQ(plain[size_t(y * 80 + x)], selected[size_t(y * 80 + x)])
                        << "letter " << letter << " at x " << x << ", y " << 10 + y;
        // The selected letters themselves are drawn on the box.
        EXPECT_NE(plain, selected);
    }
}

// A text wider than the box stays where it is while the mouse drags a
// selection across it and past the box's edges, and after the release; a
// key then brings the caret's end into view.
TEST_F(EditBoxTest, ATextWiderThanTheBoxStaysStillWhileDragged) {
    const struct {
        const char* what;
        int caret;           // where the keys left it
        int pressX, dragX;   // screen columns
        float offset;        // the text's offset throughout
        int dragged;         // the caret where the drag ends
    } cases[] = {
        {"shown from its start, dragged right past the end", 0, 20, 150, 8.0f, 12},
        // Its first letter is cut away: the boundary after it is the first
        // the pointer reaches.
        {"shown to its end, dragged left past the start", 12, 60, 0, -9.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        root.DeleteChildren();
        TestEditBox* box = MakeBox("");
        box->SetText("abcdefghjkmn");  // 72 wide in a 60-wide rectangle
        box->Select(c.caret, c.caret);
        auto offset = [&]() {
            Vec2 o;
            box->GetTextOffset(o);
            return o.x;
        };
        ASSERT_FLOAT_EQ(c.offset, offset());
        frames.Step(&root, {{kDown, c.pressX, 15}});
        EXPECT_FLOAT_EQ(c.offset, offset());
        for (int x = c.pressX; x != c.dragX; x += c.dragX > c.pressX ? 10 : -10) {
            frames.Step(&root, {{kMove, x, 15}});
            EXPECT_FLOAT_EQ(c.offset, offset()) << "at x " << x;
        }
        frames.Step(&root, {{kMove, c.dragX, 15}});
        EXPECT_EQ(c.dragged, box->GetCaret());
        EXPECT_FLOAT_EQ(c.offset, offset());
        frames.Step(&root, {{kUp, c.dragX, 15}});
        EXPECT_FLOAT_EQ(c.offset, offset());
        // End or Home moves the caret by a key: the view follows it.
        frames.Keys(&root, {c.caret == 0 ? kEditEnd : kEditHome});
        EXPECT_FLOAT_EQ(c.caret == 0 ? -9.0f : 8.0f, offset());
    }
}

TEST_F(EditBoxTest, ImageBoxDrawsShadowedTextInItsOwnFonts) {
    LoadCollection(FrameCollection());

    struct Box : ImageEditBox {
        void Select(int anchor, int caret) {
            m_nAnchor = anchor;
            m_nCaret = caret;
        }
        void SetTextRect(const Rect& r) { m_rcText = r; }
    };
    Box* box = Add<Box>(&root, 7, 10, 10, 90, 24);
    box->SetNormalSprite(Find("FRAME"));
    box->SetDisabledSprite(Find("FRAME"));
    box->SetTextRect(Rect(5, 2, 65, 21));  // 61 x 20
    box->SetTextColours(3, 1, 2);  // shadow blue, text white, "disabled" brown
    const Rgb blue = kFontColour[3], white = kFontColour[1], brown = kFontColour[2];
    const Rgb frameColour = kGreen;

    struct Drawn {
        Rect blue, white, brown;
        bool hasBlue, hasWhite, hasBrown, hasFont0;
    };
    auto draw = [&]() {
        screen.Clear();
        root.Draw(screen.Device());
        EXPECT_TRUE(screen.Device()->AreStacksEmpty());
        Drawn d;
        Rect unusedRect;
        d.hasBlue = screen.BoundsOf(blue, &d.blue);
        d.hasWhite = screen.BoundsOf(white, &d.white);
        d.hasBrown = screen.BoundsOf(brown, &d.brown);
        d.hasFont0 = screen.BoundsOf(kFontColour[0], &unusedRect);
        return d;
    };
    auto shifted = [](const Rect& r) { return Rect(r.left + 1, r.top + 1, r.right + 1, r.bottom + 1); };
    auto same = [](const Rect& a, const Rect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };

    // Enabled: "ab" in the normal font over its shadow one pixel down and right.
    box->SetText("ab");
    Drawn d = draw();
    ASSERT_TRUE(d.hasWhite);
    const Rect text = d.white;
    EXPECT_EQ(11, text.right - text.left);  // two 6-pixel glyphs
    EXPECT_EQ(9, text.bottom - text.top);
    ASSERT_TRUE(d.hasBlue);
    EXPECT_TRUE(same(shifted(text), d.blue));
    EXPECT_FALSE(d.hasBrown);
    EXPECT_FALSE(d.hasFont0);

    // Disabled: the disabled font.
    box->SetEnabled(0);
    d = draw();
    EXPECT_FALSE(d.hasWhite);
    ASSERT_TRUE(d.hasBrown);
    EXPECT_TRUE(same(text, d.brown));
    EXPECT_TRUE(same(shifted(text), d.blue));

    // A selection swaps the two: the disabled font while enabled, on a black
    // box that reaches three pixels past either end of the text (the whole
    // text is selected), its shadow's column included...
    box->SetEnabled(1);
    box->Select(0, 2);
    d = draw();
    EXPECT_FALSE(d.hasWhite);
    ASSERT_TRUE(d.hasBrown);
    EXPECT_TRUE(same(text, d.brown));
    EXPECT_TRUE(same(shifted(text), d.blue));
    EXPECT_EQ(0, screen.Pixel(text.left - 3, text.top + 4));
    EXPECT_EQ(frameColour.To565(), screen.Pixel(text.left - 4, text.top + 4));
    EXPECT_EQ(0, screen.Pixel(text.right + 3, text.top + 4));
    EXPECT_EQ(frameColour.To565(), screen.Pixel(text.right + 4, text.top + 4));
    // Within a text the box covers the selected letters' cells alone.
    box->SetText("abc");
    box->Select(1, 2);
    draw();
    // "abc" starts 3 further left: "b" covers text.left + 3 .. + 8; "a"
    // keeps its last column and "c" its first, with b's shadow between them
    // as the text itself draws it.
    EXPECT_EQ(white.To565(), screen.Pixel(text.left + 2, text.top + 4));
    EXPECT_EQ(blue.To565(), screen.Pixel(text.left + 9, text.top + 4));
    EXPECT_EQ(white.To565(), screen.Pixel(text.left + 10, text.top + 4));
    box->SetText("ab");
    box->Select(0, 2);
    // ... and the normal font while disabled, on a grey box.
    box->SetEnabled(0);
    d = draw();
    EXPECT_FALSE(d.hasBrown);
    ASSERT_TRUE(d.hasWhite);
    EXPECT_TRUE(same(text, d.white));
    EXPECT_EQ((Rgb{64, 64, 64}).To565(), screen.Pixel(text.left - 1, text.top + 4));

    // The caret, at clock 0: with a selection in the disabled font, its
    // centre on the boundary at the caret (0: 6 left of the text's centre).
    box->SetEnabled(1);
    box->SetFocus(1);
    box->Select(2, 0);
    d = draw();
    ASSERT_TRUE(d.hasBrown);
    EXPECT_EQ(text.left - 3, d.brown.left);
    EXPECT_EQ(text.right, d.brown.right);
    EXPECT_EQ(text.left - 2, d.blue.left);  // its shadow
    // Without one, in the shadow font over its shadow: nothing else drawn.
    box->SetText("");
    d = draw();
    EXPECT_FALSE(d.hasWhite);
    EXPECT_FALSE(d.hasBrown);
    ASSERT_TRUE(d.hasBlue);
    EXPECT_EQ(6, d.blue.right - d.blue.left);  // 6 wide and its shadow
    EXPECT_EQ(10, d.blue.bottom - d.blue.top);
    EXPECT_EQ(text.left + 3, d.blue.left);  // centred where the text was
}

}  // namespace
