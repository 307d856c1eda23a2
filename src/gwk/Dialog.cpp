#include "gwk/Dialog.h"

#include "engine/gfx/Gf2D.h"
#include "engine/sprite/GwkResources.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteLayer.h"

// ---------------------------------------------------------------- Dialog

int Dialog::Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) {
    if (!IsVisible()) {
        m_bDragged = 0;
        return 1;
    }
    if (!IsEnabled())
        m_bDragged = 0;
    const FrameMouse m = FrameMouse::Read(input, vOrigin);
    if (!m_bDragged) {
        WindowContainer::Process(fElapsedTime, input, bAcceptAction, vOrigin);
        if (*bAcceptAction)
            return 1;
    }
    if (m_bDraggable && m_bDragged) {
        // While dragging the dialog takes the whole action and its children
        // are not processed.
        *bAcceptAction = 1;
        if (m.Any()) {
            const Vec2 d = m.p - m_vDragPoint;
            SetPosition(Vec2(static_cast<float>(m_nX) + d.x, static_cast<float>(m_nY) + d.y));
            m_vDragPoint = m.p;
        }
    }
    if (!m.Any())
        return 1;
    Vec2 local;
    GlobalToLocal(local, m.p);
    if (!HitTest(local))
        return 1;
    if (m_bDraggable) {
        if (m.down && !m_bDragged) {
            SendEvent(DialogDragStart, m.p);
            m_bDragged = 1;
            m_vDragPoint = m.p;
        }
        if (m.up)
            m_bDragged = 0;
    }
    *bAcceptAction = 1;
    return 1;
}

int Dialog::BeginDraw(Gf2D* gf2d) {
    Window::BeginDraw(gf2d);
    gf2d->ResetClip();
    return 1;
}

int Dialog::EndDraw(Gf2D* gf2d) { return Window::EndDraw(gf2d); }

int Dialog::OnDraw(Gf2D* gf2d) {
    if (!IsVisible())
        return 1;
    const Sprite* frame = m_pBackground != nullptr ? m_pBackground : GetGwkSprites()->Find("DIALOG_001");
    if (frame != nullptr)
        DrawFrame(gf2d, frame, 0, 0, m_nWidth, m_nHeight, m_fTimer, 1);
    return WindowContainer::OnDraw(gf2d);
}

int Dialog::SetBackground(Sprite* background) {
    m_pBackground = background;
    return 1;
}

Sprite* Dialog::GetBackground() const { return m_pBackground; }

void Dialog::SetDraggable(int draggable) { m_bDraggable = draggable; }

// ---------------------------------------------------------------- ImageDialog

int ImageDialog::HitTest(const Vec2& p) const {
    // A background without a picture answers on the rectangle: a probe.
    if (m_pBackground != nullptr && m_pBackground->ProbeAnim(0) != nullptr)
        return HitTestFirstAnim(m_pBackground, p, m_fTimer);
    return Window::HitTest(p);
}

int ImageDialog::BeginDraw(Gf2D* gf2d) {
    gf2d->PushState();
    gf2d->Translate(GetPosition(), 1);
    return 1;
}

int ImageDialog::EndDraw(Gf2D* gf2d) { return Window::EndDraw(gf2d); }

int ImageDialog::DrawFrame(Gf2D* gf2d, const Sprite* sprite, int x1, int y1, int, int, float t, int) {
    return DrawImageFrame(this, gf2d, sprite, x1, y1, t);
}

int ImageDialog::FitToImage() {
    const SpriteAnim* anim = m_pBackground != nullptr ? m_pBackground->GetAnim(0) : nullptr;
    const SpriteLayer* layer = anim != nullptr ? anim->GetLayer(0) : nullptr;
    if (layer == nullptr || layer->GetPictureCount() == 0 || layer->GetPicture(0) == nullptr)
        return 1;
    Rect bounds;
    anim->GetBounds(&bounds, 0.0f);  // (0, 0, 0, 0) when no layer has bounds: 1 x 1
    SetSize(Vec2(static_cast<float>(bounds.Width()), static_cast<float>(bounds.Height())));
    return 1;
}

int ImageDialog::SetPositionFromFrame(const SpriteLayer* layer) {
    Vec2 pos;
    if (!FramePosition(layer, &pos))
        return 0;
    SetPosition(pos);
    return 1;
}
