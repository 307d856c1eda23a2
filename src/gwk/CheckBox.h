// Check boxes: a release inside after a press inside flips m_bChecked and
// sends CheckBoxToggle (after the flip, so the receiver reads the new
// state). CheckBox draws the kit's "CHECKBOX_001_N/D" (frame in animations
// 0..8, check mark 9, pressed mark 10); ImageCheckBox draws three scene
// sprites with a caption. The press is tracked as a button's, but it
// survives disabling and the pressed mark stays on outside until the
// release.
#pragma once

#include "gwk/Window.h"

class CheckBox : public Window {
public:
    CheckBox() = default;
    ~CheckBox() override = default;

    int Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) override;
    int BeginDraw(Gf2D* gf2d) override;
    int OnDraw(Gf2D* gf2d) override;

    int IsPressed() const { return m_bPressed; }
    int IsPressing() const { return m_bPressing; }

    int m_bChecked = 0;  // scenes read and write it directly

protected:
    Sprite* m_pNormalSprite = nullptr;    // null: the kit's "CHECKBOX_001_N"
    Sprite* m_pDisabledSprite = nullptr;  // null: the kit's "CHECKBOX_001_D"
    Vec2 m_vPressPoint;                   // recorded only
    int m_bPressed = 0;
    int m_bPressing = 0;  // the pressed mark is shown
};

class ImageCheckBox : public CheckBox {
public:
    ImageCheckBox() = default;
    ~ImageCheckBox() override = default;

    // The normal sprite's animation 0 or the rectangle.
    int HitTest(const Vec2& p) const override;
    // Checked picture and white caption (or normal and black), then while
    // pressed the pressed picture and a blue caption. Nothing while hidden.
    int OnDraw(Gf2D* gf2d) override;
    // Animation 0 of the sprite at (x1, y1) at time t.
    int DrawFrame(Gf2D* gf2d, const Sprite* sprite, int x1, int y1, int x2, int y2, float t, int adjust) override;

    // Size of the union of the normal sprite's animation 0 at time 0. 1.
    virtual int FitToImage();
    virtual int SetPositionFromFrame(const SpriteLayer* layer);
    // Not owned. 1.
    virtual int SetNormalSprite(Sprite* sprite);
    virtual int SetPressedSprite(Sprite* sprite);
    virtual int SetCheckedSprite(Sprite* sprite);
    virtual Sprite* GetNormalSprite() const;
    virtual Sprite* GetPressedSprite() const;
    virtual Sprite* GetCheckedSprite() const;

protected:
    Sprite* m_pImageNormal = nullptr;
    Sprite* m_pImagePressed = nullptr;
    Sprite* m_pImageChecked = nullptr;
};
