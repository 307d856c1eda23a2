#include "gwk/CheckBox.h"

#include "engine/gfx/Gf2D.h"
#include "engine/sprite/GwkResources.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"

namespace {

const int kCheckMarkAnim = 9;
const int kPressedMarkAnim = 10;

}  // namespace

// ---------------------------------------------------------------- CheckBox

int CheckBox::Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) {
    if (!IsVisible())
        return 1;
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
            return 1;
        m_bPressing = 1;
        if (m.up) {
            m_bPressed = 0;
            *bAcceptAction = 1;
            m_bChecked = m_bChecked == 0 ? 1 : 0;
            SendEvent(CheckBoxToggle, m.p);
            m_bPressing = 0;
        }
        if (m.move)
            *bAcceptAction = 1;
        if (m_bPressed)
            *bAcceptAction = 1;
    } else if (m_bPressed) {
        if (m.up) {
            m_bPressed = 0;
            m_bPressing = 0;
        }
        if (m.move)
            *bAcceptAction = 1;
        if (m_bPressed)
            *bAcceptAction = 1;
    }
    return 1;
}

int CheckBox::BeginDraw(Gf2D* gf2d) { return Window::BeginDraw(gf2d); }

int CheckBox::OnDraw(Gf2D* gf2d) {
    if (!IsVisible())
        return 1;
    SpriteCollection* kit = GetGwkSprites();
    const Sprite* sprite = m_pNormalSprite != nullptr ? m_pNormalSprite : kit->Find("CHECKBOX_001_N");
    if (!IsEnabled()) {
        const Sprite* disabled = m_pDisabledSprite != nullptr ? m_pDisabledSprite : kit->Find("CHECKBOX_001_D");
        if (disabled != nullptr)
            sprite = disabled;
    }
    if (sprite == nullptr)
        return 1;
    DrawFrame(gf2d, sprite, 0, 0, m_nWidth, m_nHeight, 0.0f, 1);
    const Vec2 centre(static_cast<float>(m_nWidth) / 2.0f, static_cast<float>(m_nHeight) / 2.0f);
    if (m_bPressing) {
        gf2d->PushState();
        sprite->DrawAnim(gf2d, kPressedMarkAnim, centre, m_fTimer);
        gf2d->PopState();
    }
    if (m_bChecked) {
        gf2d->PushState();
        sprite->DrawAnim(gf2d, kCheckMarkAnim, centre, m_fTimer);
        gf2d->PopState();
    }
    return 1;
}

// ---------------------------------------------------------------- ImageCheckBox

int ImageCheckBox::HitTest(const Vec2& p) const {
    if (m_pImageNormal != nullptr && m_pImageNormal->GetAnimCount() > 0 &&
        HitTestFirstAnim(m_pImageNormal, p, m_fTimer))
        return 1;
    return Window::HitTest(p);
}

int ImageCheckBox::OnDraw(Gf2D* gf2d) {
    if (!IsVisible())
        return 1;
    if (m_bChecked) {
        DrawFrame(gf2d, m_pImageChecked, 0, 0, m_nWidth, m_nHeight, m_fTimer, 0);
        DrawCaption(gf2d, kGwkFontWhite, nullptr, nullptr, nullptr);
    } else {
        DrawFrame(gf2d, m_pImageNormal, 0, 0, m_nWidth, m_nHeight, m_fTimer, 0);
        DrawCaption(gf2d, kGwkFontBlack, nullptr, nullptr, nullptr);
    }
    if (m_bPressing) {
        DrawFrame(gf2d, m_pImagePressed, 0, 0, m_nWidth, m_nHeight, m_fTimer, 0);
        DrawCaption(gf2d, kGwkFontBlue, nullptr, nullptr, nullptr);
    }
    return 1;
}

int ImageCheckBox::DrawFrame(Gf2D* gf2d, const Sprite* sprite, int x1, int y1, int, int, float t, int) {
    if (sprite == nullptr || sprite->GetAnimCount() == 0)
        return 1;
    if (const SpriteAnim* anim = sprite->GetAnim(0))
        anim->Draw(gf2d, Vec2(static_cast<float>(x1), static_cast<float>(y1)), t);
    return 1;
}

int ImageCheckBox::FitToImage() {
    const SpriteAnim* anim = m_pImageNormal != nullptr ? m_pImageNormal->GetAnim(0) : nullptr;
    if (anim == nullptr)
        return 1;
    Rect bounds;
    anim->GetBounds(&bounds, 0.0f);  // (0, 0, 0, 0) when no layer has bounds: 1 x 1
    SetSize(Vec2(static_cast<float>(bounds.Width()), static_cast<float>(bounds.Height())));
    return 1;
}

int ImageCheckBox::SetPositionFromFrame(const SpriteLayer* layer) {
    Vec2 pos;
    if (!FramePosition(layer, &pos))
        return 0;
    SetPosition(pos);
    return 1;
}

int ImageCheckBox::SetNormalSprite(Sprite* sprite) {
    m_pImageNormal = sprite;
    return 1;
}

int ImageCheckBox::SetPressedSprite(Sprite* sprite) {
    m_pImagePressed = sprite;
    return 1;
}

int ImageCheckBox::SetCheckedSprite(Sprite* sprite) {
    m_pImageChecked = sprite;
    return 1;
}

Sprite* ImageCheckBox::GetNormalSprite() const { return m_pImageNormal; }
Sprite* ImageCheckBox::GetPressedSprite() const { return m_pImagePressed; }
Sprite* ImageCheckBox::GetCheckedSprite() const { return m_pImageChecked; }
