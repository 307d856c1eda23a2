#include "gwk/EditBox.h"

#include <string>

#include "engine/app/InputState.h"
#include "engine/core/Color.h"
#include "engine/gfx/FloatToInt.h"
#include "engine/gfx/Gf2D.h"
#include "engine/gfx/Surface.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/GwkResources.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteLayer.h"
#include "engine/sprite/SpritePicture.h"
#include "engine/sprite/TextWatch.h"
#include "platform/Clipboard.h"

namespace {

const int kCtrlSelectAll = 1;
const int kCtrlCopy = 3;
const int kCtrlPaste = 22;
const int kCtrlCut = 24;
const int kLastCharCode = 1000;

int Width(const String& s) {
    const BitmapFont* f = GetGwkFont(0);
    return f != nullptr ? f->GetTextWidth(s) : 0;
}

int Height(const String& s) {
    const BitmapFont* f = GetGwkFont(0);
    return f != nullptr ? f->GetTextHeight(s) : 0;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Columns kept free for the caret beside a text wider than its rectangle.
const int kCaretRoom = 2;
// The selection box's margin where the selection reaches an end of the text.
const int kSelectionEndMargin = 3;

// The frame sprite of this frame: the own one or the kit's, the disabled
// pair while disabled; null when there is none.
const Sprite* FrameSpriteOf(const Window* box, const Sprite* normal, const Sprite* disabled) {
    SpriteCollection* kit = GetGwkSprites();
    if (box->IsEnabled())
        return normal != nullptr ? normal : kit->Find("EDIT_001_N");
    return disabled != nullptr ? disabled : kit->Find("EDIT_001_D");
}

const Vec2* FirstKey(const SpriteAnim* anim) {
    const SpriteLayer* layer = anim != nullptr ? anim->GetLayer(0) : nullptr;
    return layer != nullptr && layer->GetPositionKeyCount() > 0 ? layer->GetPositionKey(0) : nullptr;
}

// The text around the selection: s its start, n its length, L before it and
// R after it.
struct Split {
    int s, n;
    String left, right;

    Split(const String& text, int anchor, int caret) {
        const int length = text.GetLength();
        anchor = Clamp(anchor, 0, length);
        caret = Clamp(caret, 0, length);
        s = anchor < caret ? anchor : caret;
        n = anchor < caret ? caret - anchor : anchor - caret;
        if (s > 0)
            left = text.Left(s);
        if (length - s - n >= 1)
            right = text.Right(length - s - n);
    }
};

}  // namespace

// ---------------------------------------------------------------- EditBox

int EditBox::Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) {
    if (!IsVisible())
        return 1;
    Window::Process(fElapsedTime, input, bAcceptAction, vOrigin);
    // A widget in front took the mouse action (or the box is disabled under
    // the pointer): no keys and no mouse this frame.
    if (*bAcceptAction)
        return 1;
    const FrameMouse m = FrameMouse::Read(input, vOrigin);

    if (m_bFocus && IsEnabled()) {
        m_fCaretTime += fElapsedTime;
        int code = 0, modifiers = 0;
        bool typed = false;
        while (input.PopChar(&code, &modifiers)) {
            HandleCode(code, modifiers);
            typed = true;
        }
        if (typed)
            m_nShownCaret = m_nCaret;
    } else {
        m_fCaretTime = 0.0f;
    }

    if (!m.Any())
        return 1;
    // A press followed by its release in one frame (a quick tap) is a whole
    // click: the release is read before the press below, so without this the
    // box would stay selecting and take the next click meant for another
    // widget. A release followed by a new press leaves the button held: that
    // press starts a drag.
    const int wholeClick = input.LeftReleasedAfterPress();
    // The pointer of the press: in a frame whose release came first, the
    // widgets' pointer is the release's point, but the press is where the
    // button went down again.
    Vec2 pressAt = m.p;
    if (m.down && m.up && !wholeClick)
        pressAt = Vec2(static_cast<float>(input.leftDown.pos.x) + vOrigin.x,
                       static_cast<float>(input.leftDown.pos.y) + vOrigin.y);
    if (m_bSelecting) {
        if (m.up) {
            *bAcceptAction = 1;
            m_bSelecting = 0;
        }
        if (m_bSelecting && m.move) {
            *bAcceptAction = 1;
            m_nCaret = GetCharIndexAt(m.p);
        }
    }
    if (m.down) {
        Vec2 local;
        GlobalToLocal(local, pressAt);
        if (HitTest(local)) {
            m_bFocus = 1;
            *bAcceptAction = 1;
            m_nCaret = GetCharIndexAt(pressAt);
            m_bSelecting = wholeClick ? 0 : 1;
            m_nAnchor = m_nCaret;
        } else {
            m_bFocus = 0;
        }
    }
    return 1;
}

void EditBox::HandleCode(int code, int modifiers) {
    const Split sel(m_sText, m_nAnchor, m_nCaret);
    const int length = m_sText.GetLength();
    const bool shift = (modifiers & kTypedShift) != 0;
    const bool ctrl = (modifiers & kTypedCtrl) != 0;

    if (code >= 0 && code <= kLastCharCode) {
        if (!ctrl) {
            // Control bytes and DEL are never typed into the text (a Ctrl
            // command whose Ctrl went unseen must not become part of a name);
            // like a character that does not fit, they change nothing.
            const unsigned char byte = static_cast<unsigned char>(code & 0xFF);
            if (byte < 32 || byte == 127)
                return;
            const String x = sel.left + static_cast<char>(byte) + sel.right;
            if (Fits(x))
                ApplyChange(x, sel.s + 1);
            return;
        }
        switch (code) {
        case kCtrlSelectAll:
            SelectAll();
            break;
        case kCtrlCopy:
            CopySelection(false);
            break;
        case kCtrlCut:
            CopySelection(true);
            break;
        case kCtrlPaste: {
            std::string clip;
            if (platform::GetClipboardText(&clip)) {
                const String pasted(clip.c_str());  // up to the first zero byte
                const String x = sel.left + pasted + sel.right;
                if (Fits(x))
                    ApplyChange(x, sel.s + pasted.GetLength());
            }
            break;
        }
        default:
            break;
        }
        m_fCaretTime = 1.0f;
        return;
    }

    switch (code) {
    case kEditDelete:
        if (shift) {
            CopySelection(true);
        } else if (sel.n > 0) {
            ApplyChange(sel.left + sel.right, sel.s);
        } else if (!sel.right.IsEmpty()) {
            const String x = sel.left + sel.right.Right(sel.right.GetLength() - 1);
            if (Fits(x))
                ApplyChange(x, sel.s);
        }
        break;
    case kEditBackspace:
        if (sel.n > 0) {
            ApplyChange(sel.left + sel.right, sel.s);
        } else if (!sel.left.IsEmpty()) {
            const String x = sel.left.Left(sel.left.GetLength() - 1) + sel.right;
            if (Fits(x))
                ApplyChange(x, sel.s - 1);
        }
        break;
    case kEditEnd:
        m_nCaret = length;
        if (!shift)
            m_nAnchor = length;
        break;
    case kEditHome:
        m_nCaret = 0;
        if (!shift)
            m_nAnchor = 0;
        break;
    case kEditLeft:
        if (shift) {
            if (m_nCaret > 0)
                --m_nCaret;
        } else {
            m_nCaret = m_nAnchor = Clamp(sel.n == 0 ? sel.s - 1 : sel.s, 0, length);
        }
        break;
    case kEditRight:
        if (shift) {
            if (m_nCaret < length)
                ++m_nCaret;
        } else {
            m_nCaret = m_nAnchor = Clamp(sel.n == 0 ? sel.s + 1 : sel.s + sel.n, 0, length);
        }
        break;
    case kEditEnter: {
        String copy = GetText();
        WindowContainer* listener = GetListener();
        if (listener != nullptr)
            listener->OnEvent(m_nId, EditEnter, reinterpret_cast<intptr_t>(&copy), 0);
        SetText(copy);
        return;  // the caret clock stays
    }
    default:
        return;  // Up, Down and unknown codes
    }
    m_fCaretTime = 1.0f;
}

void EditBox::ApplyChange(const String& x, int p) {
    m_nCaret = m_nAnchor = p;
    SetText(x);
    m_fCaretTime = 1.0f;
    String copy = GetText();
    WindowContainer* listener = GetListener();
    if (listener != nullptr)
        listener->OnEvent(m_nId, EditChanged, reinterpret_cast<intptr_t>(&copy), 0);
    SetText(copy);
}

bool EditBox::Fits(const String& x) const {
    if (x.GetLength() > kMaxEditTextLength)
        return false;
    Rect r;
    GetTextRect(r);
    return Width(x) < r.Width();
}

void EditBox::CopySelection(bool cut) {
    const Split sel(m_sText, m_nAnchor, m_nCaret);
    if (sel.n <= 0)
        return;
    const String selected = m_sText.Mid(sel.s, sel.n);
    platform::SetClipboardText(std::string(selected.GetData(), static_cast<size_t>(selected.GetLength())));
    if (!cut)
        return;
    const String x = sel.left + sel.right;
    if (Fits(x))
        ApplyChange(x, sel.s);
}

int EditBox::SetText(const String& text) {
    Window::SetText(text);
    const int length = m_sText.GetLength();
    m_nCaret = Clamp(m_nCaret, 0, length);
    m_nAnchor = Clamp(m_nAnchor, 0, length);
    m_nShownCaret = m_nCaret;
    return 1;
}

int EditBox::SelectAll() {
    m_nAnchor = 0;
    m_nCaret = m_sText.GetLength();
    m_nShownCaret = m_nCaret;
    return 1;
}

int EditBox::SetFocus(int focus) {
    m_bFocus = focus;
    return 1;
}

int EditBox::GetCharIndexAt(const Vec2& pointer) const {
    Rect r;
    GetTextRect(r);
    Vec2 p;
    GlobalToLocal(p, pointer);
    Vec2 offset;
    GetTextOffset(offset);
    const String& text = m_sText;
    const float x = p.x - static_cast<float>((r.Width() - Width(text)) / 2) - static_cast<float>(r.left);
    const int length = text.GetLength();
    // One walk: the width of Left(T, i) is that of its widest line, so it
    // follows from the widest line before the last break and the width of
    // the line since, each character adding its own width.
    int widest = 0;
    int line = 0;
    for (int i = 0; i < length; ++i) {
        const char c = text.GetAt(i);
        const int charWidth = Width(String::FromChar(c));
        const int middle = (line > widest ? line : widest) + charWidth / 2;
        if (static_cast<float>(middle) + offset.x > x)
            return i;
        if (c == '\n') {
            if (line > widest)
                widest = line;
            line = 0;
        } else {
            line += charWidth;
        }
    }
    return length;
}

void EditBox::GetTextOffset(Vec2& out) const {
    Rect r;
    GetTextRect(r);
    const int width = Width(m_sText);
    const int slack = r.Width() - width;
    // The clip shows r.Width() - 1 columns (its right edge is the first one
    // cut away). A text wider than that, which only the program sets (typing
    // never makes one), is not centred: it starts kCaretRoom columns inside
    // the left edge, or, when the shown caret lies past what that shows, it
    // ends kCaretRoom columns inside the right edge, so the caret's end is
    // read. The mouse does not move the shown caret: the text stays still
    // under a press and a drag.
    const int shown = r.Width() - 1;
    if (width > shown) {
        const int caretX = Width(m_sText.Left(Clamp(m_nShownCaret, 0, m_sText.GetLength())));
        const int start = caretX <= shown - 2 * kCaretRoom ? kCaretRoom : shown - kCaretRoom - width;
        out = Vec2(static_cast<float>(start - slack / 2), 0.0f);
        return;
    }
    const int bits = GetAlignment() & (AlignLeft | AlignRight);
    if (bits == (AlignLeft | AlignRight))
        out = Vec2(0.0f, 0.0f);
    else if (bits == AlignRight)
        out = Vec2(static_cast<float>(slack - slack / 2), 0.0f);
    else
        out = Vec2(static_cast<float>(-(slack / 2)), 0.0f);
}

void EditBox::GetTextRect(Rect& out) const {
    out.SetXYWH(0, 0, m_nWidth, m_nHeight);
    if (m_pNormalSprite != nullptr)
        return;
    const Sprite* frame = GetGwkSprites()->Find("BUTTON_001_N");
    if (frame == nullptr)
        return;
    int left = 0, top = 0, right = 0, bottom = 0;
    // The nine-slice frame's pieces, each of which it may leave out: probes.
    if (const Vec2* k0 = FirstKey(frame->ProbeAnim(0))) {
        left = TruncToInt(-k0->x);
        top = TruncToInt(-k0->y);
    }
    const SpriteAnim* piece3 = frame->ProbeAnim(3);
    const SpriteLayer* layer3 = piece3 != nullptr ? piece3->GetLayer(0) : nullptr;
    const Vec2* k3 = FirstKey(piece3);
    const SpritePicture* p3 = layer3 != nullptr && layer3->GetPictureCount() > 0 ? layer3->GetPicture(0) : nullptr;
    const Surface* s3 = p3 != nullptr ? p3->GetSurface() : nullptr;
    if (k3 != nullptr && s3 != nullptr) {
        right = TruncToInt(-static_cast<float>(s3->GetWidth()) - k3->x);
        bottom = TruncToInt(-static_cast<float>(s3->GetHeight()) - k3->y);
    }
    out.SetNormalized(left, top, right + m_nWidth, bottom + m_nHeight);
}

int EditBox::SetNormalSprite(Sprite* sprite) {
    m_pNormalSprite = sprite;
    return 1;
}

int EditBox::SetDisabledSprite(Sprite* sprite) {
    m_pDisabledSprite = sprite;
    return 1;
}

Sprite* EditBox::GetNormalSprite() const { return m_pNormalSprite; }
Sprite* EditBox::GetDisabledSprite() const { return m_pDisabledSprite; }

int EditBox::OnDraw(Gf2D* gf2d) {
    if (!IsVisible())
        return 1;
    const bool enabled = IsEnabled() != 0;
    const bool selection = m_nAnchor != m_nCaret;
    TextFonts fonts;
    fonts.shadow = -1;
    fonts.text = enabled ? kGwkFontBlack : kGwkFontBrown;
    fonts.selected = enabled ? kGwkFontWhite : kGwkFontBrown;
    fonts.caret = selection ? kGwkFontWhite : kGwkFontBlack;
    DrawBox(gf2d, fonts);
    return 1;
}

void EditBox::DrawShadowed(Gf2D* gf2d, const String& text, int shadow, int font, int alignment, const Rect& r) {
    if (shadow >= 0) {
        const textwatch::MovedCopy moved;
        gf2d->PushState();
        gf2d->Translate(Vec2(1.0f, 1.0f), 0);
        DrawText(gf2d, text, shadow, &alignment, &r);
        gf2d->PopState();
    }
    DrawText(gf2d, text, font, &alignment, &r);
}

void EditBox::NarrowClipToWholeLetters(Gf2D* gf2d, const String& text, const Rect& r) {
    const int width = Width(text);
    if (width <= r.Width() - 1 || text.Find(String("\n"), 0) >= 0)
        return;
    // In the moved coordinates the text starts where alignment 15 puts it;
    // each clip edge that would cut a letter moves inwards to the nearest
    // boundary between letters, so no letter is drawn in part.
    const int start = r.left + (r.Width() - width) / 2;
    const int left = gf2d->GetClipLeft(), right = gf2d->GetClipRight();
    int newLeft = left, newRight = right;
    bool leftSet = start >= left;
    for (int i = 0; i <= text.GetLength(); ++i) {
        const int b = start + Width(text.Left(i));
        if (!leftSet && b >= left) {
            newLeft = b;
            leftSet = true;
        }
        if (b <= right)
            newRight = b;
    }
    if (start + width <= right)
        newRight = right;
    gf2d->IntersectClipLeft(newLeft);
    gf2d->IntersectClipRight(newRight);
}

void EditBox::DrawBox(Gf2D* gf2d, const TextFonts& fonts) {
    const Sprite* sprite = FrameSpriteOf(this, m_pNormalSprite, m_pDisabledSprite);
    if (sprite == nullptr)
        return;
    DrawFrame(gf2d, sprite, 0, 0, m_nWidth, m_nHeight, m_fTimer, 1);

    Rect r;
    GetTextRect(r);
    Vec2 offset;
    GetTextOffset(offset);
    gf2d->PushState();
    gf2d->IntersectClipLeft(r.left);
    gf2d->IntersectClipRight(r.right);
    gf2d->IntersectClipTop(r.top);
    gf2d->IntersectClipBottom(r.bottom);
    // The text belongs in the text rectangle; one wider than it scrolls
    // sideways in it, cut between whole letters.
    const textwatch::TextBox box(gf2d, Rect(r.left, r.top, r.right, r.bottom), this, m_nId,
                                 textwatch::kScrollsSideways);
    gf2d->Translate(offset, 1);

    const String& text = m_sText;
    NarrowClipToWholeLetters(gf2d, text, r);
    DrawShadowed(gf2d, text, fonts.shadow, fonts.text, AlignCentre, r);

    const Split sel(text, m_nAnchor, m_nCaret);
    if (sel.n > 0) {
        const String selected = text.Mid(sel.s, sel.n);
        const int half = (r.Width() - Width(text)) / 2;
        const int before = half + Width(sel.left);
        const int h = Height(selected);
        // Between letters the box covers the selected letters' cells and no
        // column of their neighbours, whose strokes may reach their cells'
        // edges; where the selection reaches an end of the text it keeps a
        // margin, so it does not end on a letter's edge.
        const int lead = sel.s == 0 ? kSelectionEndMargin : 0;
        const int trail = sel.s + sel.n == text.GetLength() ? kSelectionEndMargin : 0;
        const int boxLeft = r.left + before - lead, boxWidth = Width(selected) + lead + trail;
        gf2d->FillRect(boxLeft, r.top + (r.Height() - h) / 2, boxWidth, h,
                       IsEnabled() ? Color(0, 0, 0) : Color(64, 64, 64));
        gf2d->PushState();
        // The selected letters' copy (and its shadow) stays on the box: the
        // text drawn before already shows their shadow beside it.
        gf2d->IntersectClipLeft(boxLeft);
        gf2d->IntersectClipRight(boxLeft + boxWidth);
        gf2d->Translate(Vec2(static_cast<float>(before), 0.0f), 1);
        DrawShadowed(gf2d, selected, fonts.shadow, fonts.selected, AlignLeft | AlignTop | AlignBottom, r);
        gf2d->PopState();
    }
    if (m_bFocus) {
        gf2d->PushState();
        const int caret = Clamp(m_nCaret, 0, text.GetLength());
        // "|" centred on the boundary, measured from where the text itself
        // starts; an odd half of the bar's cell goes to the left, into the gap
        // after the letter before the boundary, not onto the letter after it.
        const String bar("|");
        const int textLeft = (r.Width() - Width(text)) / 2;
        const int cellLeft = textLeft + Width(text.Left(caret)) - (Width(bar) + 1) / 2;
        const int centred = (r.Width() - Width(bar)) / 2;  // where alignment 15 puts the bar
        gf2d->Translate(Vec2(static_cast<float>(cellLeft - centred), 0.0f), 1);
        if (TruncToInt(m_fCaretTime * 2.0f) % 2 == 0)
            DrawShadowed(gf2d, bar, fonts.shadow, fonts.caret, AlignCentre, r);
        gf2d->PopState();
    }
    gf2d->PopState();
}

// ---------------------------------------------------------------- ImageEditBox

int ImageEditBox::HitTest(const Vec2& p) const {
    const Sprite* sprite = GetNormalSprite();
    if (sprite != nullptr && sprite->GetAnimCount() > 0 && HitTestFirstAnim(sprite, p, m_fTimer))
        return 1;
    return Window::HitTest(p);
}

int ImageEditBox::OnDraw(Gf2D* gf2d) {
    if (!IsVisible())
        return 1;
    const bool enabled = IsEnabled() != 0;
    const bool selection = m_nAnchor != m_nCaret;
    TextFonts fonts;
    fonts.shadow = m_nShadowFont;
    fonts.text = enabled ? m_nNormalFont : m_nDisabledFont;
    fonts.selected = enabled ? m_nDisabledFont : m_nNormalFont;  // the two swap for selected text
    fonts.caret = selection ? m_nDisabledFont : m_nShadowFont;
    DrawBox(gf2d, fonts);
    return 1;
}

int ImageEditBox::DrawFrame(Gf2D* gf2d, const Sprite* sprite, int x1, int y1, int, int, float t, int) {
    return DrawImageFrame(this, gf2d, sprite, x1, y1, t);
}

void ImageEditBox::GetTextRect(Rect& out) const { out = m_rcText; }

int ImageEditBox::FitToImage() {
    const Sprite* sprite = GetNormalSprite();
    const SpriteAnim* anim = sprite != nullptr ? sprite->GetAnim(0) : nullptr;
    const SpriteLayer* layer = anim != nullptr ? anim->GetLayer(0) : nullptr;
    if (layer == nullptr || layer->GetPictureCount() == 0 || layer->GetPicture(0) == nullptr)
        return 1;
    Rect bounds;
    if (!layer->GetBounds(&bounds, 0.0f))
        bounds = Rect();
    SetSize(Vec2(static_cast<float>(bounds.Width()), static_cast<float>(bounds.Height())));
    return 1;
}

int ImageEditBox::SetRectsFromFrames(const SpriteLayer* position, const SpriteLayer* text) {
    if (position == nullptr || text == nullptr)
        return 0;
    Rect ra, rb;
    if (!position->GetBounds(&ra, 0.0f))
        ra = Rect();
    if (!text->GetBounds(&rb, 0.0f))
        rb = Rect();
    SetPosition(Vec2(static_cast<float>(ra.left), static_cast<float>(ra.top)));
    const int dx = rb.left > ra.left ? rb.left - ra.left : ra.left - rb.left;
    const int dy = rb.top > ra.top ? rb.top - ra.top : ra.top - rb.top;
    m_rcText.SetXYWH(dx, dy, rb.Width(), rb.Height());
    return 1;
}

void ImageEditBox::SetTextColours(int shadow, int normal, int disabled) {
    m_nShadowFont = shadow;
    m_nNormalFont = normal;
    m_nDisabledFont = disabled;
}
