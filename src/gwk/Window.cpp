#include "gwk/Window.h"

#include "engine/app/InputState.h"
#include "engine/gfx/FloatToInt.h"
#include "engine/gfx/Gf2D.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/GwkResources.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteLayer.h"
#include "engine/sprite/SpritePicture.h"
#include "engine/sprite/TextWatch.h"
#include "engine/gfx/Surface.h"

FrameMouse FrameMouse::Read(const InputState& input, const Vec2& vOrigin) {
    FrameMouse m;
    Point point;
    if (input.leftDown.flag) {
        m.down = 1;
        point = input.leftDown.pos;
    }
    if (input.move.flag) {
        m.move = 1;
        point = input.move.pos;
    }
    if (input.leftUp.flag) {
        m.up = 1;
        point = input.leftUp.pos;
    }
    m.p = Vec2(static_cast<float>(point.x) + vOrigin.x, static_cast<float>(point.y) + vOrigin.y);
    return m;
}

// ---------------------------------------------------------------- Window

void Window::GlobalToLocal(Vec2& out, const Vec2& p) const {
    out = Vec2(p.x - static_cast<float>(m_nX), p.y - static_cast<float>(m_nY));
    if (m_pParent != nullptr)
        m_pParent->GlobalToLocal(out, out);
}

void Window::LocalToGlobal(Vec2& out, const Vec2& p) const {
    out = Vec2(p.x + static_cast<float>(m_nX), p.y + static_cast<float>(m_nY));
    if (m_pParent != nullptr)
        m_pParent->LocalToGlobal(out, out);
}

int Window::SetPosition(const Vec2& pos) {
    m_nX = TruncToInt(pos.x);
    m_nY = TruncToInt(pos.y);
    return 1;
}

int Window::SetSize(const Vec2& size) {
    m_nWidth = TruncToInt(size.x);
    m_nHeight = TruncToInt(size.y);
    return 1;
}

Vec2 Window::GetPosition() const { return Vec2(static_cast<float>(m_nX), static_cast<float>(m_nY)); }

Vec2 Window::GetSize() const { return Vec2(static_cast<float>(m_nWidth), static_cast<float>(m_nHeight)); }

void Window::GetRect(Rect& out) const { out.Set(m_nX, m_nY, m_nX + m_nWidth, m_nY + m_nHeight); }

int Window::HitTestGlobal(const Vec2& p) const {
    Vec2 local;
    GlobalToLocal(local, p);
    return HitTest(local);
}

int Window::HitTest(const Vec2& p) const {
    const Rect r(0, 0, m_nWidth, m_nHeight);
    return r.Contains(Point(TruncToInt(p.x), TruncToInt(p.y))) ? 1 : 0;
}

void Window::SendEvent(int code, const Vec2& p) {
    WindowContainer* listener = GetListener();
    if (listener != nullptr)
        listener->OnEvent(m_nId, code, TruncToInt(p.x), TruncToInt(p.y));
}

int Window::Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) {
    if (!IsVisible())
        return 1;
    m_fTimer += fElapsedTime;
    if (*bAcceptAction)
        return 1;
    const FrameMouse m = FrameMouse::Read(input, vOrigin);
    Vec2 local;
    GlobalToLocal(local, m.p);
    if (!IsEnabled()) {
        // A disabled widget swallows the action under it, also in frames
        // without mouse events (p is then the origin itself).
        if (HitTest(local))
            *bAcceptAction = 1;
        return 1;
    }
    if (!m.Any())
        return 1;
    if (HitTest(local)) {
        if (!m_bMouseOver)
            SendEvent(MouseEnter, m.p);
        m_bMouseOver = 1;
        if (m.move)
            SendEvent(MouseMove, m.p);
        if (m.down)
            SendEvent(MouseDown, m.p);
        if (m.up)
            SendEvent(MouseUp, m.p);
    } else {
        if (m_bMouseOver)
            SendEvent(MouseLeave, m.p);
        m_bMouseOver = 0;
    }
    return 1;
}

int Window::BeginDraw(Gf2D* gf2d) {
    gf2d->PushState();
    gf2d->Translate(GetPosition(), 1);
    gf2d->IntersectClipLeft(0);
    gf2d->IntersectClipRight(m_nWidth);
    gf2d->IntersectClipTop(0);
    gf2d->IntersectClipBottom(m_nHeight);
    return 1;
}

int Window::EndDraw(Gf2D* gf2d) {
    gf2d->PopState();
    return 1;
}

int Window::OnDraw(Gf2D*) { return 1; }

int Window::Draw(Gf2D* gf2d) {
    // A hidden window and everything in it draw nothing: no state is pushed.
    if (!IsVisible())
        return 1;
    // Its texts belong in its client rectangle, placed where BeginDraw
    // places the window; it does not move with what BeginDraw does after
    // that (a pushed button's look).
    Rect box;
    if (textwatch::g_pSink != nullptr)
        GetClientRect(&box.left, &box.top, &box.right, &box.bottom);
    const textwatch::TextBox watch(gf2d, box, this, m_nId, textwatch::kNoScroll, Point(m_nX, m_nY));
    if (!BeginDraw(gf2d))
        return 0;
    if (!OnDraw(gf2d))
        return 0;
    return EndDraw(gf2d) ? 1 : 0;
}

String Window::GetText() const { return m_sText; }

int Window::SetText(const String& text) {
    // Scenes set their captions every frame; the same text is not copied again.
    if (m_sText != text)
        m_sText = text;
    return 1;
}

int Window::GetFont() const { return 0; }

int Window::GetClientRect(int* left, int* top, int* right, int* bottom) const {
    *left = 0;
    *top = 0;
    *right = m_nWidth;
    *bottom = m_nHeight;
    return 1;
}

int Window::DrawText(Gf2D* gf2d, const String& text, int font, const int* alignment, const Rect* area) {
    const String copy = text;
    const int bits = alignment != nullptr ? *alignment : GetAlignment();
    return DrawCaption(gf2d, font, &copy, &bits, area);
}

int Window::DrawCaption(Gf2D* gf2d, int font, const String* text, const int* alignment, const Rect* area) {
    // The window's own text when none is given, read in place: a copy each
    // drawn frame would only be thrown away.
    if (text == nullptr)
        text = &m_sText;
    // No text draws nothing.
    if (text->IsEmpty())
        return 1;
    int left = 0, top = 0, width = 0, height = 0;
    if (area != nullptr) {
        left = area->left;
        top = area->top;
        width = area->Width();
        height = area->Height();
    } else {
        int right = 0, bottom = 0;
        GetClientRect(&left, &top, &right, &bottom);
        width = right;
        height = bottom;
    }
    const int bits = alignment != nullptr ? *alignment : GetAlignment();
    BitmapFont* f = GetGwkFont(font == -1 ? GetFont() : font);
    if (f == nullptr)
        f = GetGwkFont(0);
    if (f == nullptr)
        return 1;
    const String& caption = *text;
    const int tw = f->GetTextWidth(caption);
    const int th = f->GetTextHeight(caption);

    int x = left;
    if ((bits & (AlignLeft | AlignRight)) == (AlignLeft | AlignRight))
        x = left + (width - tw) / 2;
    else if (bits & AlignRight)
        x = left + width - tw;
    int y = top;
    if ((bits & (AlignTop | AlignBottom)) == (AlignTop | AlignBottom))
        y = top + (height - th) / 2;
    else if (bits & AlignBottom)
        y = top + height - th;

    f->DrawText(gf2d, x, y, caption, Color(0, 0, 0), 1, 1.0f);
    return 1;
}

void Window::DrawCaptionMoved(Gf2D* gf2d, int font, const Vec2& offset) {
    const textwatch::MovedCopy moved;
    gf2d->PushOrigin();
    gf2d->Translate(offset, 0);
    DrawCaption(gf2d, font, nullptr, nullptr, nullptr);
    gf2d->PopOrigin();
}

int Window::DrawFrame(Gf2D* gf2d, const Sprite* sprite, int x1, int y1, int x2, int y2, float t, int adjust) {
    return DrawNineSlice(gf2d, sprite, x1, y1, x2, y2, t, adjust);
}

int Window::GetAlignment() const { return m_nAlignment; }

int Window::SetAlignment(int alignment) {
    m_nAlignment = alignment;
    return 1;
}

void Window::SetEnabled(int enabled) { m_bEnabled = enabled; }

int Window::IsEnabled() const {
    if (!m_bEnabled)
        return 0;
    return m_pParent != nullptr ? m_pParent->IsEnabled() : 1;
}

void Window::SetVisible(int visible) { m_bVisible = visible; }

int Window::IsVisible() const {
    if (!m_bVisible)
        return 0;
    return m_pParent != nullptr ? m_pParent->IsVisible() : 1;
}

int Window::IsMouseOver() const { return m_bMouseOver; }

int Window::IsContainer() const { return 0; }

WindowContainer* Window::GetListener() const {
    if (m_pListener != nullptr)
        return m_pListener;
    return m_pParent != nullptr ? m_pParent->GetListener() : nullptr;
}

int Window::SetListener(WindowContainer* listener) {
    m_pListener = listener;
    return 1;
}

WindowContainer* Window::GetOwnListener() const { return m_pListener; }

// ---------------------------------------------------------------- WindowContainer

WindowContainer::~WindowContainer() { DeleteChildren(); }

int WindowContainer::AddChild(Window* window) {
    if (window == nullptr)
        return 0;
    // A second addition is refused. A scene has a few dozen children, so a
    // look along the list costs less than a node of an index per child.
    for (int i = 0; i < m_aChildren.GetCount(); ++i)
        if (m_aChildren[i] == window)
            return 0;
    window->m_pParent = this;
    m_aChildren.Add(window);
    return 1;
}

void WindowContainer::DeleteChildren() {
    for (int i = 0; i < m_aChildren.GetCount(); ++i)
        delete m_aChildren[i];
    m_aChildren.Free();
}

void WindowContainer::ProcessChild(int i, float fElapsedTime, InputState& input, int* bAcceptAction,
                                   const Vec2& vOrigin) {
    Window* child = m_aChildren[i];
    if (child == nullptr)
        return;
    // This container is visible, so the child's own flag says whether it is.
    if (!child->m_bVisible) {
        child->m_bDragged = 0;
        return;
    }
    int accepted = *bAcceptAction;
    child->Process(fElapsedTime, input, &accepted, vOrigin);
    if (accepted)
        *bAcceptAction = 1;
}

int WindowContainer::Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) {
    if (!IsVisible())
        return 1;
    Window::Process(fElapsedTime, input, bAcceptAction, vOrigin);
    if (*bAcceptAction)
        return 1;
    // By index: a handler run inside a child's Process may add children.
    for (int i = m_aChildren.GetCount() - 1; i >= 0; --i)
        ProcessChild(i, fElapsedTime, input, bAcceptAction, vOrigin);
    return 1;
}

int WindowContainer::BeginDraw(Gf2D*) { return 1; }

int WindowContainer::EndDraw(Gf2D*) { return 1; }

int WindowContainer::OnDraw(Gf2D* gf2d) {
    if (!IsVisible())
        return 1;
    for (int i = 0; i < m_aChildren.GetCount(); ++i) {
        Window* child = m_aChildren[i];
        if (child != nullptr && child->m_bVisible)
            child->Draw(gf2d);
    }
    return 1;
}

int WindowContainer::IsContainer() const { return 1; }

WindowContainer* WindowContainer::GetListener() const {
    if (m_pListener != nullptr)
        return m_pListener;
    if (m_pParent == nullptr)
        return const_cast<WindowContainer*>(this);
    return m_pParent->GetListener();
}

int WindowContainer::OnEvent(int, int, intptr_t, intptr_t) { return 1; }

// ---------------------------------------------------------------- frame painters

namespace {

const SpritePicture* FirstPicture(const SpriteAnim* anim) {
    const SpriteLayer* layer = anim != nullptr ? anim->GetLayer(0) : nullptr;
    if (layer == nullptr || layer->GetPictureCount() == 0)
        return nullptr;
    return layer->GetPicture(0);
}

const Vec2* FirstKey(const SpriteAnim* anim) {
    const SpriteLayer* layer = anim != nullptr ? anim->GetLayer(0) : nullptr;
    if (layer == nullptr || layer->GetPositionKeyCount() == 0)
        return nullptr;
    return layer->GetPositionKey(0);
}

// Tiling step along one edge: the source rectangle's extent less one (tiles
// overlap by a pixel), 1000 without a source rectangle. A step below one
// pixel would never reach the end: one tile is drawn then.
int EdgeStep(const SpriteAnim* anim, bool vertical) {
    const SpritePicture* picture = FirstPicture(anim);
    const Rect* r = picture != nullptr ? picture->GetRect() : nullptr;
    if (r == nullptr)
        return 1000;
    const long long step = vertical ? static_cast<long long>(r->bottom) - r->top
                                    : static_cast<long long>(r->right) - r->left;
    return step >= 1 && step <= 0x7FFFFFFF ? static_cast<int>(step) : 0;
}

// Offsets 0, step, 2 step, ... below `extent`; a step of 0 gives offset 0
// alone.
template <typename Fn>
void ForEachTile(int step, int extent, Fn fn) {
    if (step < 1) {
        if (extent > 0)
            fn(0);
        return;
    }
    for (long long k = 0; k < extent; k += step)
        fn(static_cast<int>(k));
}

enum Side { kBefore, kInside, kAfter };

// Confines drawing (in the anchor's coordinates) to one side of the anchor
// along x and y; kInside spans [0, extent).
void Confine(Gf2D* gf2d, Side sx, int w, Side sy, int h) {
    if (sx == kBefore) {
        gf2d->IntersectClipRight(0);
    } else if (sx == kInside) {
        gf2d->IntersectClipLeft(0);
        gf2d->IntersectClipRight(w);
    } else {
        gf2d->IntersectClipLeft(0);
    }
    if (sy == kBefore) {
        gf2d->IntersectClipBottom(0);
    } else if (sy == kInside) {
        gf2d->IntersectClipTop(0);
        gf2d->IntersectClipBottom(h);
    } else {
        gf2d->IntersectClipTop(0);
    }
}

}  // namespace

int DrawNineSlice(Gf2D* gf2d, const Sprite* sprite, int x1, int y1, int x2, int y2, float t, int adjust) {
    if (sprite == nullptr)
        return 1;
    if (adjust) {
        // A frame sprite may leave out any of its nine pieces: probes.
        if (const Vec2* k0 = FirstKey(sprite->ProbeAnim(0))) {
            x1 += TruncToInt(-k0->x);
            y1 += TruncToInt(-k0->y);
        }
        const SpriteAnim* piece3 = sprite->ProbeAnim(3);
        const Vec2* k3 = FirstKey(piece3);
        const SpritePicture* p3 = FirstPicture(piece3);
        const Surface* s3 = p3 != nullptr ? p3->GetSurface() : nullptr;
        if (k3 != nullptr && s3 != nullptr) {
            x2 += TruncToInt(-static_cast<float>(s3->GetWidth()) - k3->x);
            y2 += TruncToInt(-static_cast<float>(s3->GetHeight()) - k3->y);
        }
    }
    const int W = x2 - x1;
    const int H = y2 - y1;

    gf2d->PushClip();
    gf2d->PushOrigin();

    struct Piece {
        int ax, ay;  // anchor
        Side sx, sy;
    };
    const Piece pieces[9] = {
        {x1, y1, kBefore, kBefore}, {x2, y1, kAfter, kBefore}, {x1, y2, kBefore, kAfter},
        {x2, y2, kAfter, kAfter},   {x1, y1, kBefore, kInside}, {x1, y1, kInside, kBefore},
        {x2, y1, kAfter, kInside},  {x1, y2, kInside, kAfter},  {x1, y1, kInside, kInside},
    };
    for (int i = 0; i < 9; ++i) {
        const SpriteAnim* anim = sprite->ProbeAnim(i);
        if (anim == nullptr)
            continue;
        const Piece& piece = pieces[i];
        gf2d->PushState();
        gf2d->Translate(Vec2(static_cast<float>(piece.ax), static_cast<float>(piece.ay)), 1);
        Confine(gf2d, piece.sx, W, piece.sy, H);
        switch (i) {
        case 4:
        case 6:
            ForEachTile(EdgeStep(anim, true), H,
                        [&](int y) { anim->Draw(gf2d, Vec2(0.0f, static_cast<float>(y)), t); });
            break;
        case 5:
        case 7:
            ForEachTile(EdgeStep(anim, false), W,
                        [&](int x) { anim->Draw(gf2d, Vec2(static_cast<float>(x), 0.0f), t); });
            break;
        case 8: {
            const SpritePicture* picture = FirstPicture(anim);
            const Rect* r = picture != nullptr ? picture->GetRect() : nullptr;
            if (r == nullptr)
                break;
            const long long cw = static_cast<long long>(r->right) - r->left + 1;
            const long long ch = static_cast<long long>(r->bottom) - r->top + 1;
            const int stepX = cw >= 1 && cw <= 0x7FFFFFFF ? static_cast<int>(cw) : 0;
            const int stepY = ch >= 1 && ch <= 0x7FFFFFFF ? static_cast<int>(ch) : 0;
            ForEachTile(stepX, W, [&](int x) {
                ForEachTile(stepY, H, [&](int y) {
                    anim->Draw(gf2d, Vec2(static_cast<float>(x), static_cast<float>(y)), t);
                });
            });
            break;
        }
        default:
            anim->Draw(gf2d, Vec2(), t);
            break;
        }
        gf2d->PopState();
    }

    gf2d->PopClip();
    gf2d->PopOrigin();
    return 1;
}

int DrawImageFrame(const Window* window, Gf2D* gf2d, const Sprite* sprite, int x, int y, float t) {
    if (window == nullptr || !window->IsVisible() || sprite == nullptr || sprite->GetAnimCount() == 0)
        return 1;
    if (const SpriteAnim* anim = sprite->GetAnim(0))
        anim->Draw(gf2d, Vec2(static_cast<float>(x), static_cast<float>(y)), t);
    return 1;
}

int HitTestFirstAnim(const Sprite* sprite, const Vec2& p, float t) {
    const SpriteAnim* anim = sprite != nullptr ? sprite->GetAnim(0) : nullptr;
    if (anim == nullptr)
        return 0;
    return anim->HitTest(p, Vec2(), t, 0) >= 0 ? 1 : 0;
}

bool FramePosition(const SpriteLayer* layer, Vec2* out) {
    if (layer == nullptr)
        return false;
    Rect r;
    if (!layer->GetBounds(&r, 0.0f))
        r = Rect();
    *out = Vec2(static_cast<float>(r.left), static_cast<float>(r.top));
    return true;
}
