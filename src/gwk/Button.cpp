#include "gwk/Button.h"

#include "engine/gfx/Gf2D.h"
#include "engine/sprite/GwkResources.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteLayer.h"
#include "engine/sprite/TextWatch.h"

namespace {

const Sprite* OwnOrKit(const Sprite* own, const char* kitName) {
    return own != nullptr ? own : GetGwkSprites()->Find(kitName);
}

}  // namespace

// ---------------------------------------------------------------- Button

int Button::Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) {
    if (!IsVisible())
        return 1;
    if (m_bPressed && !IsEnabled()) {
        m_bPressed = 0;
        m_bDown = 0;
    }
    Window::Process(fElapsedTime, input, bAcceptAction, vOrigin);
    if (*bAcceptAction)
        return 1;
    const FrameMouse m = FrameMouse::Read(input, vOrigin);
    if (!m.Any()) {
        if (m_bPressed)
            *bAcceptAction = 1;
        return 1;
    }
    Vec2 local;
    GlobalToLocal(local, m.p);
    if (HitTest(local)) {
        if (m.down) {
            m_vPressPoint = m.p;
            m_bPressed = 1;
            *bAcceptAction = 1;
        }
        if (!m_bPressed)
            return 1;  // hovering only
        m_bDown = 1;
        if (m.up) {
            m_bPressed = 0;
            *bAcceptAction = 1;
            SendEvent(ButtonClick, m.p);
            m_bDown = 0;
        }
        if (m.move)
            *bAcceptAction = 1;
        if (m_bPressed)
            *bAcceptAction = 1;
    } else if (m_bPressed) {
        // A release outside ends the press without a click and leaves the
        // release to the widgets behind.
        if (m.up)
            m_bPressed = 0;
        if (m.move)
            *bAcceptAction = 1;
        m_bDown = 0;
        if (m_bPressed)
            *bAcceptAction = 1;
    }
    return 1;
}

int Button::BeginDraw(Gf2D* gf2d) {
    Window::BeginDraw(gf2d);
    gf2d->PushState();
    if (m_bDown)
        gf2d->Translate(GetPressOffset(), 0);
    return 1;
}

int Button::EndDraw(Gf2D* gf2d) {
    gf2d->PopState();
    return Window::EndDraw(gf2d);
}

void Button::DrawStateFrame(Gf2D* gf2d, const Sprite* normal, const Sprite* highlight, const Sprite* pressed) {
    if (m_bDown) {
        if (pressed == nullptr)
            return;
        if (m_bFrameStays) {
            Vec2 back;
            GetPressOffset().Negate(back);
            gf2d->PushState();
            gf2d->Translate(back, 0);
            DrawFrame(gf2d, pressed, 0, 0, m_nWidth, m_nHeight, m_fTimer, 1);
            gf2d->PopState();
        } else {
            DrawFrame(gf2d, pressed, 0, 0, m_nWidth, m_nHeight, m_fTimer, 1);
        }
    } else if (IsMouseOver() && IsEnabled()) {
        if (highlight != nullptr)
            DrawFrame(gf2d, highlight, 0, 0, m_nWidth, m_nHeight, m_fTimer, 1);
    } else if (normal != nullptr) {
        DrawFrame(gf2d, normal, 0, 0, m_nWidth, m_nHeight, m_fTimer, 1);
    }
}

int Button::OnDraw(Gf2D* gf2d) {
    if (!IsVisible())
        return 1;
    DrawStateFrame(gf2d, OwnOrKit(m_pNormalSprite, "BUTTON_001_N"), OwnOrKit(m_pHighlightSprite, "BUTTON_001_H"),
                   OwnOrKit(m_pPressedSprite, "BUTTON_001_P"));
    if (!IsEnabled()) {
        DrawCaptionMoved(gf2d, kGwkFontWhite, Vec2(1.0f, 1.0f));
        DrawCaption(gf2d, kGwkFontBrown, nullptr, nullptr, nullptr);
    } else if (IsMouseOver()) {
        DrawCaption(gf2d, kGwkFontBlue, nullptr, nullptr, nullptr);
    } else {
        DrawCaption(gf2d, kGwkFontBlack, nullptr, nullptr, nullptr);
    }
    return 1;
}

int Button::SetNormalSprite(Sprite* sprite) {
    m_pNormalSprite = sprite;
    return 1;
}

int Button::SetHighlightSprite(Sprite* sprite) {
    m_pHighlightSprite = sprite;
    return 1;
}

int Button::SetPressedSprite(Sprite* sprite) {
    m_pPressedSprite = sprite;
    return 1;
}

Sprite* Button::GetNormalSprite() const { return m_pNormalSprite; }
Sprite* Button::GetHighlightSprite() const { return m_pHighlightSprite; }
Sprite* Button::GetPressedSprite() const { return m_pPressedSprite; }
Vec2 Button::GetPressOffset() const { return m_vPressOffset; }

int Button::SetPressOffset(const Vec2& offset) {
    m_vPressOffset = offset;
    return 1;
}

// ---------------------------------------------------------------- ImageButton

int ImageButton::HitTest(const Vec2& p) const {
    if (m_pNormalSprite != nullptr && m_pNormalSprite->GetAnimCount() > 0 &&
        HitTestFirstAnim(m_pNormalSprite, p, m_fTimer))
        return 1;
    return Window::HitTest(p);
}

int ImageButton::BeginDraw(Gf2D* gf2d) {
    Button::BeginDraw(gf2d);
    gf2d->ResetClip();
    return 1;
}

int ImageButton::EndDraw(Gf2D* gf2d) { return Button::EndDraw(gf2d); }

int ImageButton::DrawFrame(Gf2D* gf2d, const Sprite* sprite, int x1, int y1, int, int, float t, int) {
    return DrawImageFrame(this, gf2d, sprite, x1, y1, t);
}

int ImageButton::OnDraw(Gf2D* gf2d) {
    if (!IsVisible())
        return 1;
    DrawStateFrame(gf2d, m_pNormalSprite, m_pHighlightSprite, m_pPressedSprite);
    if (m_bCaptionClipped) {
        gf2d->PushState();
        gf2d->IntersectClipLeft(0);
        gf2d->IntersectClipRight(m_nWidth);
        gf2d->IntersectClipTop(0);
        gf2d->IntersectClipBottom(m_nHeight);
    }
    DrawCaptionCopy(gf2d, kGwkFontBlack, Vec2(2.0f, 2.0f));
    if (IsEnabled()) {
        if (IsMouseOver()) {
            DrawCaptionCopy(gf2d, kGwkFontBlack, Vec2(-1.0f, -1.0f));
            DrawCaption(gf2d, kGwkFontWhite, nullptr, nullptr, nullptr);
        } else {
            DrawCaption(gf2d, kGwkFontBlue, nullptr, nullptr, nullptr);
        }
    } else if (m_pNormalSprite != nullptr) {
        DrawCaption(gf2d, kGwkFontBrown, nullptr, nullptr, nullptr);
    } else {
        DrawCaptionCopy(gf2d, kGwkFontBlack, Vec2(-1.0f, -1.0f));
        DrawCaption(gf2d, kGwkFontWhite, nullptr, nullptr, nullptr);
    }
    if (m_bCaptionClipped)
        gf2d->PopState();
    return 1;
}

void ImageButton::DrawCaptionCopy(Gf2D* gf2d, int font, const Vec2& offset) {
    if (!m_bCaptionClipped) {
        DrawCaptionMoved(gf2d, font, offset);
        return;
    }
    const textwatch::MovedCopy moved;
    gf2d->PushState();
    gf2d->Translate(offset, 1);
    DrawCaption(gf2d, font, nullptr, nullptr, nullptr);
    gf2d->PopState();
}

int ImageButton::FitToImage() {
    const SpriteAnim* anim = m_pNormalSprite != nullptr ? m_pNormalSprite->GetAnim(0) : nullptr;
    const SpriteLayer* layer = anim != nullptr ? anim->GetLayer(0) : nullptr;
    if (layer == nullptr || layer->GetPictureCount() == 0 || layer->GetPicture(0) == nullptr)
        return 1;
    Rect bounds;
    if (!layer->GetBounds(&bounds, 0.0f))
        bounds = Rect();
    SetSize(Vec2(static_cast<float>(bounds.Width()), static_cast<float>(bounds.Height())));
    return 1;
}

int ImageButton::SetPositionFromFrame(const SpriteLayer* layer) {
    Vec2 pos;
    if (!FramePosition(layer, &pos))
        return 0;
    SetPosition(pos);
    return 1;
}

// ---------------------------------------------------------------- Label

int Label::Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) {
    if (IsVisible())
        Window::Process(fElapsedTime, input, bAcceptAction, vOrigin);
    return 1;
}

int Label::OnDraw(Gf2D* gf2d) {
    if (!IsVisible())
        return 1;
    DrawCaptionMoved(gf2d, kGwkFontBlack, Vec2(2.0f, 2.0f));
    DrawCaption(gf2d, IsEnabled() ? m_nNormalFont : m_nDisabledFont, nullptr, nullptr, nullptr);
    return 1;
}

int Label::SetRectFromFrame(const SpriteLayer* layer) {
    if (layer == nullptr)
        return 0;
    Rect bounds;
    if (!layer->GetBounds(&bounds, 0.0f))
        bounds = Rect();
    SetPosition(Vec2(static_cast<float>(bounds.left), static_cast<float>(bounds.top)));
    SetSize(Vec2(static_cast<float>(bounds.Width()), static_cast<float>(bounds.Height())));
    return 1;
}

void Label::SetTextColours(int normal, int disabled, int third) {
    m_nNormalFont = normal;
    m_nDisabledFont = disabled;
    m_nThirdFont = third;
}
