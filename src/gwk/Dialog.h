// Dialogs: containers with a frame that the player drags by the background.
// Dialog draws the kit's nine-slice "DIALOG_001" (or its own background);
// ImageDialog shows animation 0 of a scene sprite and is hit on its drawn
// pixels only; PopupAnimation is the play scene's and hall of fame's pop-up.
#pragma once

#include "gwk/Window.h"

class Dialog : public WindowContainer {
public:
    Dialog() = default;
    ~Dialog() override = default;

    // Children first (a press on a child button starts no drag); a press on
    // the background starts a drag (DialogDragStart), which takes every
    // mouse action until a release inside; every action on the background is
    // taken, draggable or not.
    int Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) override;
    // Window's, then the clip is reset: frame and children draw unclipped.
    int BeginDraw(Gf2D* gf2d) override;
    int EndDraw(Gf2D* gf2d) override;
    int OnDraw(Gf2D* gf2d) override;

    // Not owned; null draws the kit's "DIALOG_001". 1.
    virtual int SetBackground(Sprite* background);
    virtual Sprite* GetBackground() const;
    virtual void SetDraggable(int draggable);

    int IsDragging() const { return m_bDragged; }

protected:
    Vec2 m_vDragPoint;  // screen point of the last drag step
    int m_bDraggable = 1;
    Sprite* m_pBackground = nullptr;
};

class ImageDialog : public Dialog {
public:
    ImageDialog() = default;
    ~ImageDialog() override = default;

    // Only the drawn pixels of the background's animation 0 count; the
    // rectangle without a background.
    int HitTest(const Vec2& p) const override;
    // Push and move only: the clip is neither narrowed nor reset.
    int BeginDraw(Gf2D* gf2d) override;
    int EndDraw(Gf2D* gf2d) override;
    // Animation 0 of the sprite at (x1, y1) at time t.
    int DrawFrame(Gf2D* gf2d, const Sprite* sprite, int x1, int y1, int x2, int y2, float t, int adjust) override;

    // Size of the union of animation 0's layers at time 0 (when it has a
    // layer 0 with a picture 0). 1.
    virtual int FitToImage();
    // Position from the top-left of the layer's bounds at time 0; 0 for null.
    virtual int SetPositionFromFrame(const SpriteLayer* layer);
};

class PopupAnimation : public ImageDialog {
public:
    PopupAnimation() = default;
    ~PopupAnimation() override = default;
};
