/*
 * Implements a vertical scroll bar made of an up button, a track, a thumb and a down button, plus
 * the slide bar the track is made from. A press on any child starts holding, and a press on the
 * thumb also starts dragging. Holding steps the position by one unit each frame toward the pressed
 * button or the track point. Dragging maps the thumb's top to a position through Step, the pixels
 * per unit of range, and PlaceThumb maps a position back to the thumb's place. Children report
 * MouseUp and MouseLeave back through OnEvent, which ends holding and dragging. The bar tells its
 * own listener through ScrollBarUp, ScrollBarDown and ScrollBarDrag.
 */
#include "gwk/ScrollBar.h"

#include "engine/gfx/FloatToInt.h"
#include "engine/gfx/Gf2D.h"
#include "engine/sprite/GwkResources.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteCollection.h"

namespace {

// While a hold lasts the position moves every frame, but ScrollBarUp or ScrollBarDown is sent only
// once the accumulated time passes this many seconds, and then the clock restarts at 0.
const double kRepeatInterval = 0.1;  // compared with the float clock widened

// Truncation towards zero of a double, saturating at the int range (NaN 0).
int TruncDouble(double d) {
    // For example 3e9 gives 2147483647 and -3.7 gives -3.
    if (d != d) return 0;
    if (d >= 2147483647.0) return 2147483647;
    if (d <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(d);
}

template <typename T>
T* MakeChild(ScrollBar* bar, int id, float x, float y, float w, float h) {
    // Creates a child with the given id, place and size, enabled and reporting to the bar; the
    // caller still has to add it with AddChild.
    T* child = new T();
    child->m_nId = id;
    child->SetPosition(Vec2(x, y));
    child->SetSize(Vec2(w, h));
    child->SetEnabled(1);
    child->SetListener(bar);
    return child;
}

// Under the pointer as of the last mouse event it saw. A hidden child sees
// no events, so its flag may be stale: it does not count.
bool Over(const Window* w) { return w->IsVisible() && w->IsMouseOver(); }

}  // namespace

// ---------------------------------------------------------------- SlideBar

int SlideBar::Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) {
    if (!IsVisible())
        return 1;
    Window::Process(fElapsedTime, input, bAcceptAction, vOrigin);
    // A press already taken by a widget in front is not also sent as MouseDown.
    if (*bAcceptAction)
        return 1;
    const FrameMouse m = FrameMouse::Read(input, vOrigin);
    if (m.down) {
        Vec2 local;
        GlobalToLocal(local, m.p);
        // Only a press inside HitTest's shape, in the bar's local coordinates, is taken and
        // reported to the listener.
        if (HitTest(local)) {
            *bAcceptAction = 1;
            SendEvent(MouseDown, m.p);
        }
    }
    return 1;
}

int SlideBar::OnDraw(Gf2D* gf2d) {
    if (!IsVisible())
        return 1;
    SpriteCollection* kit = GetGwkSprites();
    const Sprite* sprite = m_pNormalSprite != nullptr ? m_pNormalSprite : kit->Find("SLIDEBAR_001_N");
    // A disabled bar keeps the normal sprite when neither its own nor the kit's disabled sprite
    // exists.
    if (!IsEnabled()) {
        const Sprite* disabled = m_pDisabledSprite != nullptr ? m_pDisabledSprite : kit->Find("SLIDEBAR_001_D");
        if (disabled != nullptr)
            sprite = disabled;
    }
    if (sprite == nullptr)
        return 1;
    gf2d->PushState();
    DrawFrame(gf2d, sprite, 0, 0, m_nWidth, m_nHeight, 0.0f, 1);
    gf2d->PopState();
    return 1;
}

int SlideBar::SetNormalSprite(Sprite* sprite) {
    m_pNormalSprite = sprite;
    return 1;
}

int SlideBar::SetDisabledSprite(Sprite* sprite) {
    m_pDisabledSprite = sprite;
    return 1;
}

Sprite* SlideBar::GetNormalSprite() const { return m_pNormalSprite; }
Sprite* SlideBar::GetDisabledSprite() const { return m_pDisabledSprite; }

// ---------------------------------------------------------------- ImageSlideBar

int ImageSlideBar::HitTest(const Vec2& p) const {
    const Sprite* sprite = GetNormalSprite();
    // A point on the sprite's first animation counts; otherwise, or with no sprite or no
    // animation, the window rectangle decides.
    if (sprite != nullptr && sprite->GetAnimCount() > 0 && HitTestFirstAnim(sprite, p, m_fTimer))
        return 1;
    return Window::HitTest(p);
}

int ImageSlideBar::DrawFrame(Gf2D* gf2d, const Sprite* sprite, int x1, int y1, int, int, float t, int) {
    // Only the top-left corner is used: the image keeps its own size and is not stretched to x2,
    // y2.
    return DrawImageFrame(this, gf2d, sprite, x1, y1, t);
}

// ---------------------------------------------------------------- ScrollBar

ScrollBar::ScrollBar() {
    // Default layout is a 20-pixel-wide column: the up button at 0, the 100-pixel track from 20,
    // the 10-pixel thumb at the track's top and the down button at 120.
    m_pUpButton = MakeChild<ImageButton>(this, kUpButtonId, 0, 0, 20, 20);
    m_pTrack = MakeChild<ImageSlideBar>(this, kTrackId, 0, 20, 20, 100);
    m_pThumb = MakeChild<ImageButton>(this, kThumbId, 0, 20, 20, 10);
    m_pDownButton = MakeChild<ImageButton>(this, kDownButtonId, 0, 120, 20, 20);
    AddChild(m_pUpButton);
    AddChild(m_pTrack);
    AddChild(m_pThumb);
    AddChild(m_pDownButton);
}

float ScrollBar::Step() const {
    // Pixels of thumb travel per position unit: with the default 100-pixel track, the 10-pixel
    // thumb and range 90, each unit moves the thumb 1 pixel. Range 0 would divide by zero, so
    // callers check the range first.
    const float span = m_pTrack->GetSize().y - m_pThumb->GetSize().y;
    return span / static_cast<float>(m_nRange);
}

void ScrollBar::PlaceThumb() {
    // With no range there is no step, so the thumb stays where it is.
    if (m_nRange < 1)
        return;
    // The product is taken in double, as the step is meant to be read: with
    // range 200 the float step 0.44999998 puts position 100 at 44, not 45.
    const double offset = static_cast<double>(m_nPosition) * static_cast<double>(Step());
    const Vec2 track = m_pTrack->GetPosition();
    // For example, position 45 with step 1 and a track top of 20 puts the thumb at 65.
    const int y = TruncDouble(static_cast<double>(TruncDouble(offset)) + track.y);
    m_pThumb->SetPosition(Vec2(track.x, static_cast<float>(y)));
}

void ScrollBar::SetRange(int range) {
    m_nRange = range;
    // A range below 1 parks the thumb right under the up button and resets the position to 0; a
    // positive range keeps the position as it is and only moves the thumb.
    if (range < 1) {
        const Vec2 up = m_pUpButton->GetPosition();
        m_pThumb->SetPosition(Vec2(m_pTrack->GetPosition().x, up.y + m_pUpButton->GetSize().y));
        m_nPosition = 0;
        return;
    }
    PlaceThumb();
}

int ScrollBar::SetSize(const Vec2& size) {
    Window::SetSize(size);
    // Resizing the bar does not lay out its children again; it only returns the thumb to the
    // track's top and leaves the position unchanged.
    m_pThumb->SetPosition(m_pTrack->GetPosition());
    return 1;
}

void ScrollBar::SetEnabled(int enabled) {
    Window::SetEnabled(enabled);
    // The thumb shows only for an enabled bar with something to scroll; SetRange does not change
    // this, so visibility is settled only when SetEnabled is called.
    m_pThumb->SetVisible(enabled == 1 && m_nRange > 0 ? 1 : 0);
}

int ScrollBar::Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) {
    if (!IsVisible())
        return 1;
    // The clock runs even while nothing is held, so the first step of a new hold sends its event
    // at once if more than the interval has passed.
    m_fRepeatTime += fElapsedTime;
    const FrameMouse m = FrameMouse::Read(input, vOrigin);
    // A widget in front took this frame's action: its press starts nothing
    // here, but a release still ends holding, or the hold would go on
    // stepping after the button is up.
    const bool preempted = *bAcceptAction != 0;
    // The children process first, so the mouse-over flags that Over reads below reflect this
    // frame; a 0 from them is passed on.
    if (!WindowContainer::Process(fElapsedTime, input, bAcceptAction, vOrigin))
        return 0;

    // Holding and dragging start only with a press on one of the children; a release over them
    // ends holding.
    if (Over(m_pUpButton) || Over(m_pDownButton) || Over(m_pThumb) || Over(m_pTrack)) {
        if (m.down && !preempted) {
            m_bHolding = 1;
            if (Over(m_pThumb))
                m_bDragging = 1;
        }
        if (m.up)
            m_bHolding = 0;
    }
    // A drag ends on any release, wherever the pointer is, and that release is taken so that no
    // widget behind acts on it.
    if (m_bDragging && m.up) {
        m_bDragging = 0;
        *bAcceptAction = 1;
    }

    if (m_bHolding) {
        bool holdUp = false, holdDown = false;
        if (Over(m_pTrack)) {
            // Only a frame with a mouse event has a pointer: an event-less
            // frame's point (0, 0) would turn the hold back up.
            Vec2 local;
            GlobalToLocal(local, m.p);
            if (m.Any() && local.y >= 0.0f)
                m_nGrabY = TruncToInt(local.y);
            Rect thumb;
            m_pThumb->GetRect(thumb);
            // A grab point level with the thumb means the hold has reached the thumb and stops
            // stepping. Otherwise the thumb steps toward the point: thumb top 20 and height 10
            // give centre 25, so a grab at 80 steps down.
            if (!m_bDragging && !thumb.Contains(Point(TruncToInt(m_pThumb->GetPosition().x), m_nGrabY))) {
                const float centre = m_pThumb->GetPosition().y + m_pThumb->GetSize().y * 0.5f;
                const float grab = static_cast<float>(m_nGrabY);
                holdDown = centre < grab;
                holdUp = centre > grab;
            }
        }
        if (Over(m_pUpButton) || holdUp) {
            // Each frame of the hold moves one unit, clamped at 0.
            m_nPosition = m_nPosition - 1 > 0 ? m_nPosition - 1 : 0;
            PlaceThumb();
            *bAcceptAction = 1;
            if (static_cast<double>(m_fRepeatTime) > kRepeatInterval) {
                SendEvent(ScrollBarUp, m.p);
                m_fRepeatTime = 0.0f;
            }
        }
        if (Over(m_pDownButton) || holdDown) {
            // Never above the range, nor below 0 for a range below 1.
            const int top = m_nRange > 0 ? m_nRange : 0;
            m_nPosition = m_nPosition + 1 < top ? m_nPosition + 1 : top;
            PlaceThumb();
            *bAcceptAction = 1;
            if (static_cast<double>(m_fRepeatTime) > kRepeatInterval) {
                SendEvent(ScrollBarDown, m.p);
                m_fRepeatTime = 0.0f;
            }
        }
    }

    if (m_bDragging) {
        const int old = m_nPosition;
        const Vec2 track = m_pTrack->GetPosition();
        const Vec2 trackSize = m_pTrack->GetSize();
        const float thumbH = m_pThumb->GetSize().y;
        const float upH = m_pUpButton->GetSize().y;
        Vec2 local;
        GlobalToLocal(local, m.p);
        // This is the pointer's y below the up button. In the default layout, pointer local y 70
        // gives 50, so the thumb top is 20 + 50 - 5 = 65, and with step 1 the position is (65 -
        // 20) / 1 = 45.
        const int g = TruncToInt(local.y - upH);
        // A frame without a mouse event, or a pointer above the track's start, keeps the last grab
        // point.
        if (m.Any() && g >= 0)
            m_nGrabY = g;
        // The thumb's centre under the pointer, kept on the track.
        int t = TruncToInt(static_cast<float>(m_nGrabY) + track.y - thumbH * 0.5f);
        if (t > track.y + trackSize.y - thumbH)
            t = TruncToInt(track.y + trackSize.y - thumbH);
        else if (t < track.y)
            t = TruncToInt(track.y);
        m_pThumb->SetPosition(Vec2(track.x, static_cast<float>(t)));
        if (m_nRange < 1) {
            m_nPosition = 0;  // nothing to scroll
        } else {
            const float step = Step();  // 0 for a thumb as tall as the track: the bottom rule decides
            m_nPosition = step != 0.0f ? TruncDouble((static_cast<double>(t) - upH) / static_cast<double>(step)) : 0;
            const Vec2 thumb = m_pThumb->GetPosition();
            // A thumb resting at the track's bottom always means the full range, whatever the
            // truncating division gave.
            if (TruncToInt(thumb.y + thumbH) >= TruncToInt(track.y + trackSize.y))
                m_nPosition = m_nRange;
        }
        // The listener hears of a drag only when the position actually changes.
        if (m_nPosition != old)
            SendEvent(ScrollBarDrag, m.p);
    }
    return 1;
}

// Drawing begins and ends through Window's steps directly.
int ScrollBar::BeginDraw(Gf2D* gf2d) { return Window::BeginDraw(gf2d); }

int ScrollBar::EndDraw(Gf2D* gf2d) { return Window::EndDraw(gf2d); }

int ScrollBar::OnDraw(Gf2D* gf2d) {
    if (!IsVisible())
        return 1;
    return WindowContainer::OnDraw(gf2d);
}

// Events come from the children, which report to the bar. A release on any child ends both holding
// and dragging, while leaving one ends only holding, so a drag goes on after the pointer leaves
// the thumb.
int ScrollBar::OnEvent(int, int nCode, intptr_t, intptr_t) {
    if (nCode == MouseUp) {
        m_bHolding = 0;
        m_bDragging = 0;
    } else if (nCode == MouseLeave) {
        m_bHolding = 0;
    }
    return 1;
}
