// Scroll and slide bars. ScrollBar is the kit's vertical scroll bar: a
// container of an up button, a track, a thumb and a down button (drawn in
// that order) keeping a position in 0..range. Holding a button or the track
// steps the position by one every frame, and the listener hears of it at
// most every 0.1 s (ScrollBarUp, ScrollBarDown); dragging the thumb sets the
// position from the pointer (ScrollBarDrag). The owner gives the children
// their sprites, sizes and places.
//
// SlideBar is a plain framed bar (kit "SLIDEBAR_001_N/D") that takes presses
// inside it; ImageSlideBar draws a caller sprite and is the scroll bar's
// track.
#pragma once

#include "gwk/Button.h"
#include "gwk/Window.h"

class SlideBar : public Window {
public:
    SlideBar() = default;
    ~SlideBar() override = default;

    // Window's; then a press inside is taken and reported once more as
    // MouseDown (so the listener hears it twice). 1.
    int Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) override;
    // The frame at time 0; the disabled sprite (own or kit) while disabled
    // when there is one, else the normal. 1.
    int OnDraw(Gf2D* gf2d) override;

    // Not owned; null: the kit's "SLIDEBAR_001_N" / "SLIDEBAR_001_D". 1.
    virtual int SetNormalSprite(Sprite* sprite);
    virtual int SetDisabledSprite(Sprite* sprite);
    virtual Sprite* GetNormalSprite() const;
    virtual Sprite* GetDisabledSprite() const;

protected:
    Sprite* m_pNormalSprite = nullptr;
    Sprite* m_pDisabledSprite = nullptr;
};

class ImageSlideBar : public SlideBar {
public:
    ImageSlideBar() = default;
    ~ImageSlideBar() override = default;

    // The normal sprite's animation 0 or the rectangle.
    int HitTest(const Vec2& p) const override;
    // Animation 0 of the sprite at (x1, y1) at time t.
    int DrawFrame(Gf2D* gf2d, const Sprite* sprite, int x1, int y1, int x2, int y2, float t, int adjust) override;
};

class ScrollBar : public WindowContainer {
public:
    // Control ids of the children, which send their events to the bar.
    enum ChildId { kUpButtonId = 0x20001, kDownButtonId = 0x20002, kThumbId = 0x20003, kTrackId = 0x10001 };

    // Up button (0, 0) 20 x 20, track (0, 20) 20 x 100, thumb (0, 20)
    // 20 x 10, down button (0, 120) 20 x 20; enabled, listening to the bar.
    ScrollBar();
    ~ScrollBar() override = default;

    // Window's, then the thumb goes to the track's position. 1.
    int SetSize(const Vec2& size) override;
    // The children first, then holding, repeating and dragging. 0 when the
    // container's processing gives 0, else 1.
    int Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) override;
    // Window's: the bar moves to its place and clips its children to itself.
    int BeginDraw(Gf2D* gf2d) override;
    int EndDraw(Gf2D* gf2d) override;
    int OnDraw(Gf2D* gf2d) override;
    // Window's; the thumb shows only when enabled with a range above 0.
    void SetEnabled(int enabled) override;
    // A child's MouseUp ends holding and dragging, its MouseLeave holding. 1.
    int OnEvent(int nId, int nCode, intptr_t x, intptr_t y) override;

    // The largest position. Below 1: position 0, the thumb at the top of the
    // track. Else the thumb is placed for the current position, which is not
    // lowered to the new range.
    void SetRange(int range);
    // The scroll position (GetPosition is the window's place).
    int GetScrollPosition() const { return m_nPosition; }
    int GetRange() const { return m_nRange; }
    int IsHolding() const { return m_bHolding; }
    int IsDragging() const { return m_bDragging; }

    ImageSlideBar* GetTrack() const { return m_pTrack; }
    ImageButton* GetUpButton() const { return m_pUpButton; }
    ImageButton* GetDownButton() const { return m_pDownButton; }
    ImageButton* GetThumb() const { return m_pThumb; }

protected:
    // Pixels of track per position step, as a 32-bit float.
    float Step() const;
    // The thumb's place for the position; it stays put while the range is
    // below 1.
    void PlaceThumb();

    ImageSlideBar* m_pTrack;
    ImageButton* m_pUpButton;
    ImageButton* m_pDownButton;
    ImageButton* m_pThumb;
    int m_nRange = 0;
    int m_nPosition = 0;
    int m_bHolding = 0;   // the left button is held on a child
    int m_bDragging = 0;  // the thumb is dragged
    int m_nGrabY = 0;     // the pointer's last y (less the up button's height while dragging)
    float m_fRepeatTime = 0.0f;  // seconds since the last ScrollBarUp or ScrollBarDown
};
