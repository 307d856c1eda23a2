// The widget kit's base: Window, the rectangle every widget is, and
// WindowContainer, the window that owns other windows and where their events
// end up.
//
// One frame: the scene calls Process on its root container with the frame
// time, the input state, an accept flag set to 0 and the origin (normally
// (0, 0)); the mouse action of the frame is handed down the tree from the
// front-most child backwards, and the first widget that takes it sets the
// flag, after which the others only advance their timers. Then the scene
// calls Draw on the root. The input is handed down writable: a focused edit
// box takes the typed codes out of its queue.
//
// Every OnDraw of the kit returns 1: Draw skips EndDraw after an OnDraw that
// gave 0, which would leave the drawing stacks unbalanced. Overrides must
// keep returning 1.
#pragma once

#include <cstdint>

#include "engine/core/Array.h"
#include "engine/core/Geometry.h"
#include "engine/core/String.h"

class Gf2D;
class InputState;
class Sprite;
class SpriteLayer;
class WindowContainer;

// The codes sent with WindowContainer::OnEvent. Control ids may take the same
// values; receivers tell them apart by argument position.
enum WidgetEvent {
    MouseDown = 1,
    MouseUp = 2,
    MouseMove = 3,
    MouseEnter = 4,
    MouseLeave = 5,
    DialogDragStart = 0x10001,
    ButtonClick = 0x20001,
    EditChanged = 0x30001,  // x: a String* to a copy of the new text, valid during the call
    EditEnter = 0x30002,    // as EditChanged
    CheckBoxToggle = 0x40001,
    ListSelect = 0x50001,
    ScrollBarUp = 0x60001,
    ScrollBarDown = 0x60002,
    ScrollBarDrag = 0x60003,
};

// Caption alignment bits. 1 and 2 together centre horizontally, 2 alone is
// right, anything else left; 4 and 8 together centre vertically, 8 alone is
// bottom, anything else top.
enum Alignment {
    AlignLeft = 1,
    AlignRight = 2,
    AlignTop = 4,
    AlignBottom = 8,
    AlignCentre = 15,
};

// The mouse action of one frame as the widgets read it: the left-down, move
// and left-up latches (not consumed), and the point of the last present one
// in that order, plus the origin; (0, 0) plus the origin when none is present.
struct FrameMouse {
    int down = 0;
    int move = 0;
    int up = 0;
    Vec2 p;

    static FrameMouse Read(const InputState& input, const Vec2& vOrigin);
    bool Any() const { return down || move || up; }
};

class GuiObject {
public:
    GuiObject() = default;
    virtual ~GuiObject() = default;
    GuiObject(const GuiObject&) = delete;
    GuiObject& operator=(const GuiObject&) = delete;
};

class Window : public GuiObject {
public:
    Window() = default;
    // Does not detach from the parent: windows are deleted by their container.
    ~Window() override = default;

    // p minus the positions of this window and all its ancestors.
    virtual void GlobalToLocal(Vec2& out, const Vec2& p) const;
    virtual void LocalToGlobal(Vec2& out, const Vec2& p) const;
    // Both truncate towards zero. 1.
    virtual int SetPosition(const Vec2& pos);
    virtual int SetSize(const Vec2& size);
    virtual Vec2 GetPosition() const;
    virtual Vec2 GetSize() const;
    // (x, y, x + width, y + height) in the parent's coordinates.
    virtual void GetRect(Rect& out) const;
    virtual int HitTestGlobal(const Vec2& p) const;
    // Local point, truncated; all four edges included, so a window of width w
    // answers for w + 1 columns.
    virtual int HitTest(const Vec2& p) const;

    // The base frame step: timer, mouse events to the listener, a disabled
    // window swallowing the action under it. Never sets the flag for an
    // enabled window. 1.
    virtual int Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin);

    // Push the state, move to the position, clip to the window. 1.
    virtual int BeginDraw(Gf2D* gf2d);
    virtual int EndDraw(Gf2D* gf2d);
    virtual int OnDraw(Gf2D* gf2d);
    // BeginDraw, then OnDraw when that gave 1, then EndDraw when OnDraw gave 1.
    virtual int Draw(Gf2D* gf2d);

    virtual String GetText() const;
    virtual int SetText(const String& text);
    // The kit font of the caption: 0 in every class.
    virtual int GetFont() const;
    virtual int GetClientRect(int* left, int* top, int* right, int* bottom) const;
    // DrawCaption with copies of the text and of the alignment value.
    virtual int DrawText(Gf2D* gf2d, const String& text, int font, const int* alignment, const Rect* area);
    // Aligned text in kit font `font` (-1: GetFont; unknown: font 0). Null
    // text, alignment or area: the caption, GetAlignment, the client area. 1.
    virtual int DrawCaption(Gf2D* gf2d, int font, const String* text, const int* alignment, const Rect* area);
    // The frame painter of this widget: DrawNineSlice here.
    virtual int DrawFrame(Gf2D* gf2d, const Sprite* sprite, int x1, int y1, int x2, int y2, float t, int adjust);
    virtual int GetAlignment() const;
    virtual int SetAlignment(int alignment);
    virtual void SetEnabled(int enabled);
    // Own flag and every ancestor's.
    virtual int IsEnabled() const;
    virtual void SetVisible(int visible);
    virtual int IsVisible() const;
    virtual int IsMouseOver() const;
    virtual int IsContainer() const;
    // Own listener, else the parent's; null without either.
    virtual WindowContainer* GetListener() const;
    virtual int SetListener(WindowContainer* listener);
    virtual WindowContainer* GetOwnListener() const;

    WindowContainer* GetParent() const { return m_pParent; }
    // Seconds run while visible; the time the widget's sprites are drawn at.
    float GetTimer() const { return m_fTimer; }
    void ResetTimer() { m_fTimer = 0.0f; }
    // Starts the timer at a given time (a widget whose pictures should show
    // their settled frames from the start).
    void SetTimer(float fTime) { m_fTimer = fTime; }

    int m_nId = 0;  // control id chosen by the scene, sent with every event

protected:
    // Sends code with trunc(p) to the listener, asked afresh; dropped without one.
    void SendEvent(int code, const Vec2& p);
    // Draws the caption in `font` moved by offset (origin only, clip stays).
    void DrawCaptionMoved(Gf2D* gf2d, int font, const Vec2& offset);

    float m_fTimer = 0.0f;
    int m_bEnabled = 1;
    int m_bMouseOver = 0;
    String m_sText;
    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = 1000;
    int m_nHeight = 1000;
    WindowContainer* m_pParent = nullptr;
    int m_nAlignment = AlignCentre;
    WindowContainer* m_pListener = nullptr;
    // The window itself is being moved by a drag (a dialog). A hidden window
    // lets go of its drag; the container does that for a hidden child, as it
    // neither processes nor draws it.
    int m_bDragged = 0;

private:
    // Own visible flag: written by SetVisible alone, so that one place sees
    // every show and hide; the container reads its children's.
    int m_bVisible = 1;

    friend class WindowContainer;
};

// Owns its children, processes them from the last added (front-most)
// backwards and draws them from the first added. A child whose own visible
// flag is off is passed over in both, its drag let go: a hidden widget's
// Process and Draw do nothing else. A plain container neither translates nor
// clips: it is meant for scene roots at (0, 0).
class WindowContainer : public Window {
public:
    WindowContainer() = default;
    ~WindowContainer() override;

    // 0 for null or a window already added; else the container owns it. 1.
    int AddChild(Window* window);
    // Deletes every child. Not to be called from inside a child's Process
    // (an event handler): the child would be deleted under its own call.
    void DeleteChildren();
    int GetChildCount() const { return m_aChildren.GetCount(); }
    Window* GetChild(int i) const { return i >= 0 && i < m_aChildren.GetCount() ? m_aChildren[i] : nullptr; }

    int Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) override;
    int BeginDraw(Gf2D* gf2d) override;
    int EndDraw(Gf2D* gf2d) override;
    int OnDraw(Gf2D* gf2d) override;
    int IsContainer() const override;
    // Own listener; else itself without a parent; else the parent's.
    WindowContainer* GetListener() const override;

    // The event sink; x and y are pointer-wide so that EditChanged and
    // EditEnter can pass a String*. Does nothing here; 1.
    virtual int OnEvent(int nId, int nCode, intptr_t x, intptr_t y);

private:
    // The frame step of child i: passed over when hidden, else processed.
    void ProcessChild(int i, float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin);

    Array<Window*> m_aChildren;  // in the order of addition
};

// The nine-slice frame of (x1, y1)-(x2, y2) from animations 0..8 of sprite
// (corners TL, TR, BL, BR, edges L, T, R, B, centre) at time t; with adjust
// the rectangle is the frame's outer edge. Leaves the device state as it
// was. 1.
int DrawNineSlice(Gf2D* gf2d, const Sprite* sprite, int x1, int y1, int x2, int y2, float t, int adjust);

// The frame of the image widgets: animation 0 of sprite at (x, y) at time t
// when `window` is visible and the sprite has animations. 1.
int DrawImageFrame(const Window* window, Gf2D* gf2d, const Sprite* sprite, int x, int y, float t);

// Hit test of animation 0 of sprite (origin (0, 0), mode 0): 1 when a layer
// is hit; 0 without a sprite or animation 0.
int HitTestFirstAnim(const Sprite* sprite, const Vec2& p, float t);

// Top-left of the layer's bounds at time 0 ((0, 0) without bounds); false for
// a null layer.
bool FramePosition(const SpriteLayer* layer, Vec2* out);
