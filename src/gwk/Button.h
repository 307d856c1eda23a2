// Buttons and labels. Button is the kit's push button (nine-slice frames,
// kit defaults "BUTTON_001_N/H/P"); ImageButton draws animation 0 of the
// scene's own state sprites, unclipped (its caption too, unless asked to
// clip it), and is hit on its picture and its rectangle; SceneImageButton is
// the scenes' menu button; Label is a caption with a black shadow.
//
// A button owns every mouse action from a press inside to the release,
// wherever the pointer goes, and sends ButtonClick only for a release inside.
#pragma once

#include "gwk/Window.h"

class Button : public Window {
public:
    Button() = default;
    ~Button() override = default;

    int Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) override;
    // Window's, then a push moved by the press offset while down (the clip
    // moves with the content).
    int BeginDraw(Gf2D* gf2d) override;
    int EndDraw(Gf2D* gf2d) override;
    int OnDraw(Gf2D* gf2d) override;

    // Not owned; null: the kit frames for a plain button, nothing for an
    // image button. 1.
    virtual int SetNormalSprite(Sprite* sprite);
    virtual int SetHighlightSprite(Sprite* sprite);
    virtual int SetPressedSprite(Sprite* sprite);
    virtual Sprite* GetNormalSprite() const;
    virtual Sprite* GetHighlightSprite() const;
    virtual Sprite* GetPressedSprite() const;
    virtual Vec2 GetPressOffset() const;
    virtual int SetPressOffset(const Vec2& offset);

    int IsPressed() const { return m_bPressed; }
    int IsDown() const { return m_bDown; }

protected:
    // The state frame of this frame: pressed while down (drawn with the press
    // offset undone so only the content moves), highlight while hovered and
    // enabled, else normal; each may be null.
    void DrawStateFrame(Gf2D* gf2d, const Sprite* normal, const Sprite* highlight, const Sprite* pressed);

    Vec2 m_vPressPoint;  // point of the last press inside; recorded only
    int m_bPressed = 0;  // a press began inside and is not released
    int m_bDown = 0;     // pressed with the pointer inside
    Sprite* m_pNormalSprite = nullptr;
    Sprite* m_pHighlightSprite = nullptr;
    Sprite* m_pPressedSprite = nullptr;
    int m_bFrameStays = 1;
    Vec2 m_vPressOffset = Vec2(1.0f, 1.0f);
};

class ImageButton : public Button {
public:
    ImageButton() = default;
    ~ImageButton() override = default;

    // The normal sprite's animation 0 or the rectangle: the picture adds area
    // beyond the rectangle, never removes any.
    int HitTest(const Vec2& p) const override;
    // Button's, then the clip is reset: the sprites may reach past the
    // rectangle.
    int BeginDraw(Gf2D* gf2d) override;
    int EndDraw(Gf2D* gf2d) override;
    int OnDraw(Gf2D* gf2d) override;
    // Animation 0 of the sprite at (x1, y1) at time t.
    int DrawFrame(Gf2D* gf2d, const Sprite* sprite, int x1, int y1, int x2, int y2, float t, int adjust) override;

    // Size of layer 0 of the normal sprite's animation 0 at time 0 (1 x 1
    // when it has no bounds then); unchanged without that picture. 1.
    virtual int FitToImage();
    // Position from the top-left of the layer's bounds at time 0; 0 for null.
    virtual int SetPositionFromFrame(const SpriteLayer* layer);

    // With 1 the caption and its shadows are clipped to the button's
    // rectangle while the sprites stay unclipped: for a caption the player
    // typed or a file holds, which may be wider than its box. 0 after
    // construction.
    void SetCaptionClipped(int clipped) { m_bCaptionClipped = clipped; }

private:
    // The caption in `font` moved by offset; with the caption clipped the
    // clip stays on the rectangle, else it moves with the copy.
    void DrawCaptionCopy(Gf2D* gf2d, int font, const Vec2& offset);

    int m_bCaptionClipped = 0;
};

class SceneImageButton : public ImageButton {
public:
    SceneImageButton() = default;
    ~SceneImageButton() override = default;
};

class Label : public Window {
public:
    Label() = default;
    ~Label() override = default;

    // Window's while visible: a label takes the action only when disabled.
    int Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) override;
    // Black copy moved by (2, 2), then the normal (or disabled) font.
    int OnDraw(Gf2D* gf2d) override;

    // Position and size (edges inclusive) from the layer's bounds at time 0;
    // (0, 0) and 1 x 1 without bounds; 0 for null.
    virtual int SetRectFromFrame(const SpriteLayer* layer);

    // Kit font indices; the third is kept and not drawn with.
    void SetTextColours(int normal, int disabled, int third);

protected:
    int m_nNormalFont = 0;
    int m_nDisabledFont = 1;
    int m_nThirdFont = 2;
};
