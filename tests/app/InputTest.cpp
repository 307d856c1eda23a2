#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/InputState.h"
#include "engine/app/KeyMapping.h"

namespace {

std::vector<int> Drain(InputState& in) {
    std::vector<int> codes;
    int c;
    while (in.PopChar(&c))
        codes.push_back(c);
    return codes;
}

TEST(KeyMapping, IndicesOfKeys) {
    struct Case {
        int vk, primary, letter, action, edit;
    };
    const Case cases[] = {
        {0x01, 24, -1, -1, 0},     {0x08, 28, -1, -1, 10001}, {0x09, 29, -1, -1, 0},
        {0x0C, 30, -1, -1, 0},     {0x0D, 31, -1, 10, 10013}, {0x10, 32, -1, -1, 0},
        {0x11, 33, -1, -1, 0},     {0x1B, 37, -1, -1, 0},     {0x20, 42, -1, -1, 0},
        {0x23, 45, -1, -1, 10002}, {0x24, 46, -1, -1, 10003}, {0x25, 47, -1, 8, 10004},
        {0x26, 48, -1, 6, 10005},  {0x27, 49, -1, 9, 10006},  {0x28, 50, -1, 7, 10007},
        {0x2E, 56, -1, -1, 10000}, {0x2F, 57, -1, -1, 0},     {0x5B, 58, -1, -1, 0},
        {0x60, 61, -1, 11, 0},     {0x65, 66, -1, 16, 0},     {0x6A, 71, -1, 21, 0},
        {0x6B, 72, -1, -1, 0},     {0x70, 77, -1, -1, 0},     {0x87, 100, -1, -1, 0},
        {0x90, 101, -1, -1, 0},    {0xA5, 108, -1, -1, 0},    {0x41, -1, 109, 18, 0},
        {0x5A, -1, 134, 21, 0},    {0x57, -1, 131, 16, 0},    {0x31, -1, -1, 12, 0},
        {0x30, -1, -1, -1, 0},     {0xBD, -1, -1, 0, 0},      {0xDE, -1, -1, 5, 0},
        {0xBC, -1, -1, -1, 0},     {0x05, -1, -1, -1, 0},     {0x88, -1, -1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(PrimaryKeyIndex(c.vk), c.primary);
        EXPECT_EQ(LetterKeyIndex(c.vk), c.letter);
        EXPECT_EQ(ActionKeyIndex(c.vk), c.action);
        EXPECT_EQ(EditCodeOfKey(c.vk), c.edit);
    }
}

TEST(KeyMapping, EnterPressAndRelease) {
    InputState in;
    ApplyKeyDown(in, 0x0D);
    EXPECT_EQ(in.keyDown[31], 1);
    EXPECT_EQ(in.keyDown[10], 1);
    EXPECT_EQ(Drain(in), std::vector<int>({10013}));
    in.EndFrame();  // held across a frame
    ApplyKeyUp(in, 0x0D);
    EXPECT_EQ(in.keyDown[31], 0);
    EXPECT_EQ(in.keyDown[10], 0);
    EXPECT_EQ(in.keyReleased[31], 1);
    EXPECT_EQ(in.keyReleased[10], 1);
}

TEST(KeyMapping, SharedActionIndexAndKeypad) {
    InputState in;
    ApplyKeyDown(in, 0x57);  // W
    ApplyKeyDown(in, 0x65);  // keypad 5
    EXPECT_EQ(in.keyDown[131], 1);
    EXPECT_EQ(in.keyDown[66], 1);
    EXPECT_EQ(in.keyDown[16], 1);
    in.EndFrame();
    ApplyKeyUp(in, 0x65);
    EXPECT_EQ(in.keyDown[66], 0);
    EXPECT_EQ(in.keyDown[16], 0);  // shared with W, which is still held
    EXPECT_EQ(in.keyDown[131], 1);
    EXPECT_TRUE(Drain(in).empty());  // characters come from text events
}

TEST(KeyMapping, TabEscapeAndTypingKeysQueueNoEditCode) {
    InputState in;
    for (int vk : {0x09, 0x1B, 0x20, 0x41, 0x10})
        ApplyKeyDown(in, vk);
    EXPECT_TRUE(Drain(in).empty());
    EXPECT_EQ(in.keyDown[29], 1);
    EXPECT_EQ(in.keyDown[37], 1);
    EXPECT_EQ(in.keyDown[42], 1);
}

TEST(InputState, QueueLatchesAndEndFrame) {
    InputState in;
    in.PushChar(65);
    in.PushChar(98);
    in.PushChar(10001);
    int c = -1;
    EXPECT_EQ(in.PopChar(&c), 1);
    EXPECT_EQ(c, 65);
    EXPECT_EQ(in.PopChar(nullptr), 1);
    EXPECT_EQ(in.charQueue.GetCount(), 1);
    EXPECT_EQ(in.charQueue[0], 10001);

    in.leftDown = {1, Point(1, 2)};
    in.leftDown = {1, Point(5, 6)};  // second press in the frame: the last position
    in.leftUp = {1, Point(7, 8)};
    in.move = {1, Point(9, 9)};
    in.rightDown = {1, Point(3, 3)};
    in.SetKeyDown(37);
    in.SetKeyUp(37);
    in.SetKeyDown(200);  // out of range: ignored
    in.SetKeyUp(-1);
    in.EndFrame();

    EXPECT_EQ(in.PopChar(&c), 0);
    EXPECT_EQ(in.charQueue.GetCapacity(), 0);
    EXPECT_EQ(in.leftDown.flag, 0);
    EXPECT_EQ(in.leftDown.pos.x, 5);
    EXPECT_EQ(in.leftUp.flag, 0);
    EXPECT_EQ(in.move.flag, 0);
    EXPECT_EQ(in.rightDown.flag, 1);
    EXPECT_EQ(in.keyReleased[37], 1);  // stays until a consumer clears it
}

// Frames of Enter presses and releases ('D' down, 'U' up, 'R' a repeated
// key-down, in the order they came between two frames): whether Enter (both
// its indices) is held while the frame runs and after the frame has ended,
// and whether its release shows.
TEST(InputState, AKeyTapShorterThanAFrameIsHeldForThatFrame) {
    struct Frame {
        const char* keys;
        int heldInFrame, heldAfter, released;
    };
    struct Case {
        const char* what;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"a tap within one frame", {{"DU", 1, 0, 1}, {"", 0, 0, 1}}},
        {"held across frames", {{"D", 1, 1, 0}, {"", 1, 1, 0}, {"U", 0, 0, 1}}},
        {"a repeat then the release of a held key", {{"D", 1, 1, 0}, {"RU", 0, 0, 1}}},
        {"released and pressed again", {{"D", 1, 1, 0}, {"UD", 1, 1, 1}, {"U", 0, 0, 1}}},
        {"a tap, then pressed again", {{"DUD", 1, 1, 1}, {"", 1, 1, 1}, {"U", 0, 0, 1}}},
        {"two taps in one frame", {{"DUDU", 1, 0, 1}, {"", 0, 0, 1}}},
        {"a tap with repeats", {{"DRRU", 1, 0, 1}}},
    };
    for (const Case& c : cases) {
        InputState in;
        int n = 0;
        for (const Frame& f : c.frames) {
            SCOPED_TRACE(std::string(c.what) + ", frame " + std::to_string(n++));
            for (const char* k = f.keys; *k; ++k) {
                if (*k == 'U')
                    ApplyKeyUp(in, 0x0D);
                else
                    ApplyKeyDown(in, 0x0D);
            }
            EXPECT_EQ(in.keyDown[kKeyEnter], f.heldInFrame);
            EXPECT_EQ(in.keyDown[kKeyActionEnter], f.heldInFrame);
            EXPECT_EQ(in.keyReleased[kKeyEnter], f.released);
            EXPECT_EQ(in.keyReleased[kKeyActionEnter], f.released);
            in.EndFrame();
            EXPECT_EQ(in.keyDown[kKeyEnter], f.heldAfter);
            EXPECT_EQ(in.keyDown[kKeyActionEnter], f.heldAfter);
        }
    }
}

// Modifiers queued with a code are those held at that moment, not those a
// tap keeps held to the frame's end.
TEST(InputState, TypedModifiersAreThoseOfTheMoment) {
    InputState in;
    ApplyKeyDown(in, 0x10);  // Shift tapped before 'a' is typed
    ApplyKeyUp(in, 0x10);
    in.PushChar('a');
    ApplyKeyDown(in, 0x11);  // Ctrl pressed before 'v'
    in.PushChar(22);
    EXPECT_EQ(in.keyDown[kKeyShift], 1);  // still held for this frame
    int code = 0, mods = -1;
    ASSERT_EQ(in.PopChar(&code, &mods), 1);
    EXPECT_EQ(code, 'a');
    EXPECT_EQ(mods, 0);
    ASSERT_EQ(in.PopChar(&code, &mods), 1);
    EXPECT_EQ(code, 22);
    EXPECT_EQ(mods, kTypedCtrl);
}

// The order of the frame's left-button events: a press then its release is
// the button up again; a release then a new press leaves it held.
TEST(InputState, OrderOfTheFramesPressAndRelease) {
    struct Case {
        const char* events;  // 'D' press, 'U' release, 'M' move
        int releasedAfterPress;
    };
    const Case cases[] = {
        {"DU", 1}, {"DMU", 1}, {"UD", 0}, {"UMD", 0}, {"DUD", 0}, {"UDU", 1}, {"D", 0}, {"U", 0}, {"M", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        InputState in;
        for (const char* e = c.events; *e; ++e) {
            const Point at(static_cast<int>(e - c.events), 0);
            if (*e == 'D')
                in.LatchLeftDown(at);
            else if (*e == 'U')
                in.LatchLeftUp(at);
            else
                in.LatchMove(at);
        }
        EXPECT_EQ(in.LeftReleasedAfterPress(), c.releasedAfterPress);
        // A press in the next frame: the release before it is gone.
        in.EndFrame();
        in.LatchLeftDown(Point(9, 9));
        EXPECT_EQ(in.LeftReleasedAfterPress(), 0);
    }
    // Latches set without an order (the play scene's widget input) read as
    // a press then its release.
    InputState in;
    in.leftDown = {1, Point(1, 1)};
    in.leftUp = {1, Point(1, 1)};
    EXPECT_EQ(in.LeftReleasedAfterPress(), 1);
}

}  // namespace
