// One-line text entry. EditBox draws the kit's nine-slice "EDIT_001_N/D";
// ImageEditBox, the one the scenes build, draws a frame sprite of the scene,
// takes its place and text rectangle from two layout frames and writes its
// text with a shadow in three kit fonts.
//
// A focused, enabled box takes every typed code from the input's queue in
// its Process: characters, the editing codes (Delete, Backspace, End, Home,
// Left, Right, Enter) and, with Ctrl held, select-all, copy, cut and paste
// through the system clipboard. The edited text is the window's caption.
// Shift and Ctrl are those held when each code was typed. Control bytes
// and DEL are never typed in (a paste keeps its line breaks).
// Every insertion and single-character deletion must leave the text
// narrower than the text rectangle and at most 255 bytes long; a refused
// change is dropped silently.
// Each change of text sends EditChanged and Enter sends EditEnter; x is a
// String* to a copy of the text, which the listener may rewrite and which
// the box then takes back.
//
// The mouse places the caret (a press inside also gives the focus, a press
// outside takes it away) and drags a selection.
//
// All widths are measured with kit font 0; the four kit fonts share their
// metrics.
#pragma once

#include "gwk/Window.h"

// The longest text a box holds: the longest file name Linux allows, more
// than any name in the game needs. Zero-width marks and pasted lines would
// otherwise grow the text without end.
constexpr int kMaxEditTextLength = 255;

class EditBox : public Window {
public:
    EditBox() = default;
    ~EditBox() override = default;

    int Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) override;
    // Frame, text, selection and the blinking caret, clipped to the text
    // rectangle; nothing at all without a frame sprite.
    int OnDraw(Gf2D* gf2d) override;
    // The caption, then caret and anchor clamped to 0..length. 1.
    int SetText(const String& text) override;

    // Horizontal shift of the text from its place centred in the text
    // rectangle: none when centred (alignment bits 1 and 2), to the right end
    // for bit 2 alone, to the left end otherwise. A text wider than the
    // rectangle shows starts near its left edge, or ends near its right edge
    // where the caret lies beyond what the start shows (the caret as the keys
    // and the program last left it: a press or a drag does not move the
    // text). y is 0.
    virtual void GetTextOffset(Vec2& out) const;
    // The whole box with an own normal sprite; else the box less the insets
    // of the kit's "BUTTON_001_N" frame (the whole box without it).
    virtual void GetTextRect(Rect& out) const;
    // Not owned; null: the kit's "EDIT_001_N" / "EDIT_001_D". 1.
    virtual int SetNormalSprite(Sprite* sprite);
    virtual int SetDisabledSprite(Sprite* sprite);
    // The stored sprite or null, never the kit default.
    virtual Sprite* GetNormalSprite() const;
    virtual Sprite* GetDisabledSprite() const;

    // Anchor at 0, caret at the end. 1.
    int SelectAll();
    int GetFocus() const { return m_bFocus; }
    // Sets this box's focus alone. 1.
    int SetFocus(int focus);
    // The character boundary nearest the screen point: before a character
    // when the point lies left of its middle.
    int GetCharIndexAt(const Vec2& pointer) const;

    int GetCaret() const { return m_nCaret; }
    int GetAnchor() const { return m_nAnchor; }
    int IsSelecting() const { return m_bSelecting; }
    float GetCaretTime() const { return m_fCaretTime; }

protected:
    // Kit fonts of the drawn pieces; shadow -1 draws none.
    struct TextFonts {
        int shadow;
        int text;
        int selected;
        int caret;
    };
    // The drawing steps shared by both kinds of box.
    void DrawBox(Gf2D* gf2d, const TextFonts& fonts);
    // For a one-line text wider than the rectangle r: the clip's left and
    // right edges moved in to the nearest letter boundaries, so no letter is
    // drawn in part. Called with the text's offset applied.
    void NarrowClipToWholeLetters(Gf2D* gf2d, const String& text, const Rect& r);
    // text at (0, 0) in `font`, after its shadow at (+1, +1) in fonts.shadow.
    void DrawShadowed(Gf2D* gf2d, const String& text, int shadow, int font, int alignment, const Rect& r);

    Sprite* m_pNormalSprite = nullptr;
    Sprite* m_pDisabledSprite = nullptr;
    int m_bFocus = 0;
    int m_bSelecting = 0;  // a selection is being dragged with the mouse
    int m_nAnchor = 0;     // fixed end of the selection, 0..length
    int m_nCaret = 0;      // caret and moving end of the selection, 0..length
    float m_fCaretTime = 0.0f;  // the caret shows in the first half of every second
    // The caret position a text wider than the box is moved to show: the
    // caret's after every key, SetText and SelectAll; the mouse leaves it,
    // so the text does not move under the pointer.
    int m_nShownCaret = 0;

private:
    // One queued code with the TypedModifier bits it was typed with.
    void HandleCode(int code, int modifiers);
    // Caret and anchor to p, the text to x, EditChanged, and the listener's
    // copy taken back.
    void ApplyChange(const String& x, int p);
    // The width rule: W(x) below the text rectangle's width; and no more
    // than 255 bytes.
    bool Fits(const String& x) const;
    // The selection put on the clipboard (nothing when empty); then, for a
    // cut, removed when the rest passes the width rule.
    void CopySelection(bool cut);
};

class ImageEditBox : public EditBox {
public:
    ImageEditBox() = default;
    ~ImageEditBox() override = default;

    // The normal sprite's animation 0 or the rectangle.
    int HitTest(const Vec2& p) const override;
    // As EditBox's, with the frame drawn by DrawFrame and the text, the
    // selection and the caret each with a shadow at (+1, +1).
    int OnDraw(Gf2D* gf2d) override;
    // Animation 0 of the sprite at (x1, y1) at time t.
    int DrawFrame(Gf2D* gf2d, const Sprite* sprite, int x1, int y1, int x2, int y2, float t, int adjust) override;
    // m_rcText.
    void GetTextRect(Rect& out) const override;

    // Size of layer 0 of the normal sprite's animation 0 at time 0; unchanged
    // without that picture. 1.
    virtual int FitToImage();
    // Position from the top-left of `position`'s bounds at time 0; the text
    // rectangle from `text`'s bounds, placed at their distance from the
    // position (absolute differences). 0 and nothing changes when either is
    // null; else 1.
    virtual int SetRectsFromFrames(const SpriteLayer* position, const SpriteLayer* text);

    void SetTextColours(int shadow, int normal, int disabled);

protected:
    Rect m_rcText;  // in the box's coordinates, edges inclusive
    int m_nShadowFont = 0;
    int m_nNormalFont = 1;
    int m_nDisabledFont = 2;
};
