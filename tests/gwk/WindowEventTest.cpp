// The event model shared by every widget: the frame's mouse point, the
// order of enter/move/down/up, disabled widgets swallowing the action, hidden
// ancestors, the listener road, and containers handing out the accept flag.
#include <type_traits>

#include "gwk/Button.h"
#include "gwk/Window.h"
#include "gwk/GwkTestSupport.h"

namespace {

using namespace gwktest;

const int kId = 7;

struct EventRow {
    const char* what;
    bool startOver;      // m_bMouseOver before the frame
    bool enabled;
    std::vector<MouseAt> mouse;
    std::vector<int> codes;  // sent by the window, in order
    int overAfter;
    int accepted;
    int x, y;  // point of every event
};

TEST(WindowEvents, OneFrameScripts) {
    const EventRow rows[] = {
        {"enter by a move", false, true, {{kMove, 15, 15}}, {MouseEnter, MouseMove}, 1, 0, 15, 15},
        {"move inside", true, true, {{kMove, 16, 17}}, {MouseMove}, 1, 0, 16, 17},
        {"down and move: move's point", false, true, {{kDown, 12, 12}, {kMove, 20, 21}},
         {MouseEnter, MouseMove, MouseDown}, 1, 0, 20, 21},
        {"down, move and up: up's point", true, true, {{kDown, 12, 12}, {kMove, 13, 13}, {kUp, 14, 14}},
         {MouseMove, MouseDown, MouseUp}, 1, 0, 14, 14},
        {"up inside", true, true, {{kUp, 30, 30}}, {MouseUp}, 1, 0, 30, 30},
        {"leave", true, true, {{kMove, 31, 10}}, {MouseLeave}, 0, 0, 31, 10},
        {"outside, not over", false, true, {{kDown, 50, 50}}, {}, 0, 0, 0, 0},
        {"no events: nothing changes", true, true, {}, {}, 1, 0, 0, 0},
        {"disabled under the pointer", false, false, {{kDown, 15, 15}}, {}, 0, 1, 0, 0},
        {"disabled keeps a stale over flag", true, false, {{kMove, 50, 50}}, {}, 1, 0, 0, 0},
    };
    for (const EventRow& row : rows) {
        SCOPED_TRACE(row.what);
        RecordingRoot root;
        Window* w = Add<Window>(&root, kId, 10, 10, 20, 20);
        FrameDriver frames;
        if (row.startOver) {
            frames.Step(&root, {{kMove, 20, 20}});
            root.events.clear();
        }
        w->SetEnabled(row.enabled);
        EXPECT_EQ(row.accepted, frames.Step(&root, row.mouse));
        std::vector<int> codes = root.Codes(kId);
        EXPECT_EQ(row.codes, codes);
        for (const Event& e : root.events) {
            if (e.id != kId) continue;
            EXPECT_EQ(row.x, e.x);
            EXPECT_EQ(row.y, e.y);
        }
        EXPECT_EQ(row.overAfter, w->IsMouseOver());
    }
}

TEST(WindowEvents, HitTestEdgesAndOrigin) {
    RecordingRoot root;
    Window* w = Add<Window>(&root, kId, 10, 10, 20, 20);
    EXPECT_TRUE(w->HitTestGlobal(Vec2(30, 30)));  // edges included: w + 1 columns
    EXPECT_TRUE(w->HitTestGlobal(Vec2(10, 10)));
    EXPECT_FALSE(w->HitTestGlobal(Vec2(31, 10)));
    EXPECT_FALSE(w->HitTestGlobal(Vec2(10, 9)));
    // (10, 10) with the origin (-0.5, 0) is local (-0.5, 0): truncated to 0, inside.
    FrameDriver frames;
    frames.Step(&root, {{kDown, 10, 10}}, 0.1f, Vec2(-0.5f, 0.0f));
    EXPECT_EQ((std::vector<int>{MouseEnter, MouseDown}), root.Codes(kId));
    EXPECT_EQ(9, root.events.back().x);  // the event point is trunc(9.5)
}

TEST(WindowEvents, DisabledWidgetOverTheOriginTakesEventlessFrames) {
    RecordingRoot root;
    Window* w = Add<Window>(&root, kId, 0, 0, 20, 20);
    FrameDriver frames;
    EXPECT_EQ(0, frames.Step(&root));
    w->SetEnabled(0);
    EXPECT_EQ(1, frames.Step(&root));                     // p is the origin (0, 0)
    EXPECT_EQ(0, frames.Step(&root, {}, 0.1f, Vec2(40, 40)));  // the origin moved off it
    EXPECT_TRUE(root.events.empty());
}

TEST(WindowEvents, HiddenAncestorStopsTimersAndEvents) {
    RecordingRoot root;
    WindowContainer* group = Add<WindowContainer>(&root, 1, 0, 0, 100, 100);
    Label* label = Add<Label>(group, kId, 10, 10, 20, 20);
    FrameDriver frames;
    frames.Step(&root, {{kMove, 15, 15}}, 0.25f);
    EXPECT_EQ(2u, root.Codes(kId).size());
    group->SetVisible(0);
    EXPECT_FALSE(label->IsVisible());
    root.events.clear();
    frames.Step(&root, {{kMove, 50, 50}}, 0.25f);
    frames.Step(&root, {{kDown, 15, 15}}, 0.25f);
    EXPECT_TRUE(root.Codes(kId).empty());
    EXPECT_EQ(1, label->IsMouseOver());  // untouched while hidden
    group->SetVisible(1);
    group->SetEnabled(0);
    EXPECT_FALSE(label->IsEnabled());  // enabled, like visible, follows the ancestors
}

TEST(WindowEvents, ListenerRoad) {
    RecordingRoot root;
    RecordingRoot other;
    WindowContainer* group = Add<WindowContainer>(&root, 1, 0, 0, 100, 100);
    Window* inner = Add<Window>(group, 2, 0, 0, 10, 10);
    EXPECT_EQ(&root, inner->GetListener());
    EXPECT_EQ(&root, root.GetListener());  // a parentless container answers itself
    group->SetListener(&other);
    EXPECT_EQ(&other, inner->GetListener());
    EXPECT_EQ(&other, group->GetOwnListener());
    Window orphan;
    EXPECT_EQ(nullptr, orphan.GetListener());
    // The root sends its own events (with its own id) to itself, before its children's.
    root.m_nId = 99;
    FrameDriver frames;
    frames.Step(&root, {{kDown, 5, 5}});
    ASSERT_FALSE(root.events.empty());
    EXPECT_EQ(99, root.events[0].id);
    EXPECT_EQ(MouseEnter, root.events[0].code);
    EXPECT_EQ((std::vector<int>{MouseEnter, MouseDown}), other.Codes(2));
    EXPECT_TRUE(root.Codes(2).empty());
    // No listener anywhere: events are dropped, the state still follows.
    frames.Step(&orphan, {{kMove, 5, 5}});
    EXPECT_EQ(1, orphan.IsMouseOver());
}

TEST(WindowContainers, FrontMostFirstWithCopiesOfTheFlag) {
    RecordingRoot root;
    Button* back = Add<Button>(&root, 1, 10, 10, 40, 20);
    Button* front = Add<Button>(&root, 2, 20, 10, 40, 20);
    FrameDriver frames;
    EXPECT_EQ(1, frames.Step(&root, {{kDown, 30, 15}}, 0.5f));
    EXPECT_TRUE(front->IsPressed());
    EXPECT_FALSE(back->IsPressed());
    EXPECT_TRUE(root.Codes(1).empty());  // found the flag set: timer only
    EXPECT_FLOAT_EQ(0.5f, back->GetTimer());
    EXPECT_FLOAT_EQ(0.5f, front->GetTimer());
}

TEST(WindowContainers, AcceptedContainerProcessesNoChildren) {
    RecordingRoot root;
    WindowContainer* group = Add<WindowContainer>(&root, 1, 0, 0, 100, 100);
    Window* child = Add<Window>(group, 2, 0, 0, 100, 100);
    Button* front = Add<Button>(&root, 3, 0, 0, 50, 50);
    FrameDriver frames;
    // The front button takes the press: the group is processed with its flag
    // set, so its own timer advances and its child's does not.
    EXPECT_EQ(1, frames.Step(&root, {{kDown, 10, 10}}, 0.5f));
    EXPECT_FLOAT_EQ(0.5f, group->GetTimer());
    EXPECT_FLOAT_EQ(0.0f, child->GetTimer());
    EXPECT_TRUE(root.Codes(2).empty());
    // A disabled container under the pointer takes the action itself.
    frames.Step(&root, {{kUp, 10, 10}});
    group->SetEnabled(0);
    front->SetVisible(0);
    EXPECT_EQ(1, frames.Step(&root, {{kMove, 60, 60}}, 0.5f));
    EXPECT_FLOAT_EQ(0.0f, child->GetTimer());
    group->SetEnabled(1);
    EXPECT_EQ(0, frames.Step(&root, {{kMove, 60, 60}}, 0.5f));
    EXPECT_FLOAT_EQ(0.5f, child->GetTimer());
}

TEST(WindowContainers, AddChildRefusesNullAndDuplicates) {
    WindowContainer root;
    Window* w = new Window();
    EXPECT_EQ(0, root.AddChild(nullptr));
    EXPECT_EQ(1, root.AddChild(w));
    EXPECT_EQ(0, root.AddChild(w));
    EXPECT_EQ(1, root.GetChildCount());
    EXPECT_EQ(&root, w->GetParent());
    root.DeleteChildren();
    root.DeleteChildren();  // empty: nothing
    EXPECT_EQ(0, root.GetChildCount());
    EXPECT_EQ(1, root.AddChild(new Window()));
}

// Handlers run inside Process: a scene may add widgets from its OnEvent.
TEST(WindowContainers, HandlerMayAddChildrenDuringProcess) {
    struct Growing : WindowContainer {
        int OnEvent(int nId, int nCode, intptr_t, intptr_t) override {
            if (nId == 1 && nCode == ButtonClick)
                for (int i = 0; i < 50; ++i) AddChild(new Window());
            return 1;
        }
    } root;
    Add<Button>(&root, 1, 0, 0, 10, 10);
    FrameDriver frames;
    frames.Click(&root, 5, 5);
    EXPECT_EQ(51, root.GetChildCount());
}

// Hidden children are passed over. Showing or hiding a child between frames,
// between a frame and its drawing, or from a handler in the middle of the
// walk must take effect at once, as if every child were looked at every time.
TEST(WindowContainers, ShowingAndHidingTakesEffectAtOnce) {
    struct Probe : Window {
        int OnDraw(Gf2D*) override {
            ++draws;
            return 1;
        }
        int draws = 0;
    };
    // In front of the others: in one chosen frame it hides and shows windows
    // behind it, which are processed later in the same walk.
    struct Switcher : Window {
        int Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) override {
            if (armed) {
                armed = false;
                hide->SetVisible(0);
                show->SetVisible(1);
            }
            return Window::Process(fElapsedTime, input, bAcceptAction, vOrigin);
        }
        bool armed = false;
        Window* hide = nullptr;
        Window* show = nullptr;
    };
    RecordingRoot root;
    Probe* a = Add<Probe>(&root, 1, 0, 0, 10, 10);
    Probe* b = Add<Probe>(&root, 2, 0, 0, 10, 10);
    Probe* c = Add<Probe>(&root, 3, 0, 0, 10, 10);
    Switcher* front = Add<Switcher>(&root, 4, 0, 0, 10, 10);
    b->SetVisible(0);
    FrameDriver frames;
    Gf2D device;
    const auto timers = [&] { return std::vector<float>{a->GetTimer(), b->GetTimer(), c->GetTimer()}; };
    const auto draws = [&] { return std::vector<int>{a->draws, b->draws, c->draws}; };

    frames.Step(&root, {}, 1.0f);
    frames.Step(&root, {}, 1.0f);
    EXPECT_EQ((std::vector<float>{2.0f, 0.0f, 2.0f}), timers());
    root.Draw(&device);
    EXPECT_EQ((std::vector<int>{1, 0, 1}), draws());

    // Between a frame and its drawing.
    b->SetVisible(1);
    c->SetVisible(0);
    root.Draw(&device);
    EXPECT_EQ((std::vector<int>{2, 1, 1}), draws());

    // Between frames (b shown, c hidden), then with nothing changed.
    frames.Step(&root, {}, 1.0f);
    frames.Step(&root, {}, 1.0f);
    EXPECT_EQ((std::vector<float>{4.0f, 2.0f, 2.0f}), timers());

    // In the walk: the front window hides a and shows c before their turn.
    front->hide = a;
    front->show = c;
    front->armed = true;
    frames.Step(&root, {}, 1.0f);
    EXPECT_EQ((std::vector<float>{4.0f, 3.0f, 3.0f}), timers());
    root.Draw(&device);
    EXPECT_EQ((std::vector<int>{2, 2, 2}), draws());
    frames.Step(&root, {}, 1.0f);
    EXPECT_EQ((std::vector<float>{4.0f, 4.0f, 4.0f}), timers());
    EXPECT_FLOAT_EQ(6.0f, front->GetTimer());
}

// A widget's own visible flag is written by SetVisible alone: a widget class
// can name the state it shares with its subclasses, but not that flag.
struct WidgetClass : Window {
    template <class T, class = void>
    struct Names : std::false_type {};
    template <class T>
    struct Names<T, std::void_t<decltype(&T::m_bVisible)>> : std::true_type {};
    template <class T, class = void>
    struct NamesEnabled : std::false_type {};
    template <class T>
    struct NamesEnabled<T, std::void_t<decltype(&T::m_bEnabled)>> : std::true_type {};
};

TEST(WindowVisibility, OnlySetVisibleWritesTheOwnFlag) {
    EXPECT_TRUE(WidgetClass::NamesEnabled<WidgetClass>::value) << "the probe must see a shared member";
    EXPECT_FALSE(WidgetClass::Names<WidgetClass>::value) << "subclasses can write the visible flag";
}

}  // namespace
