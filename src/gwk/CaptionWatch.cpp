#include "gwk/CaptionWatch.h"

#include <algorithm>
#include <typeinfo>

#include "engine/gfx/Gf2D.h"
#include "gwk/Window.h"

namespace captionwatch {

std::vector<CaptionSpill>* g_pSink = nullptr;
int g_nMovedCopies = 0;

namespace {

struct DrawnWidget {
    const Window* pWindow;
    Vec2 vOrigin;  // the widget's (0, 0) on the screen
};
// The widgets being drawn, innermost last.
std::vector<DrawnWidget> g_drawing;

int Trunc(float f) { return static_cast<int>(f); }

}  // namespace

bool DrawScope::Push(const Window* pWindow, const Gf2D* pGf2d) {
    // Every BeginDraw of the kit moves the origin by the window's position
    // before anything else (a button then adds its pushed look), so the
    // widget's own origin is the device's now plus the position.
    const Vec2 o = pGf2d->GetOrigin(), p = pWindow->GetPosition();
    g_drawing.push_back({pWindow, Vec2(o.x + p.x, o.y + p.y)});
    return true;
}

void DrawScope::Pop() {
    if (!g_drawing.empty())
        g_drawing.pop_back();
}

void Note(const Window* pWindow, const Gf2D* pGf2d, const String& sCaption, int x, int y, int tw, int th,
          const Rect& client) {
    if (g_pSink == nullptr || g_nMovedCopies > 0)
        return;
    const Vec2 device = pGf2d->GetOrigin();
    // A caption drawn outside the widget's Draw (a test calling DrawCaption
    // itself) is measured from the device's origin.
    const Vec2 widget = !g_drawing.empty() && g_drawing.back().pWindow == pWindow ? g_drawing.back().vOrigin : device;
    // What shows of it: the device's clip (relative to its origin; an unset
    // edge cuts nothing) and the screen cut it; a caption cut to its box by
    // a clip stays inside, one cut away wholly is not there.
    int left = x, top = y, right = x + tw, bottom = y + th;
    const int ox = Trunc(device.x), oy = Trunc(device.y);
    if (pGf2d->GetClipLeft() != kClipUnset) left = std::max(left, pGf2d->GetClipLeft());
    if (pGf2d->GetClipTop() != kClipUnset) top = std::max(top, pGf2d->GetClipTop());
    if (pGf2d->GetClipRight() != kClipUnset) right = std::min(right, pGf2d->GetClipRight());
    if (pGf2d->GetClipBottom() != kClipUnset) bottom = std::min(bottom, pGf2d->GetClipBottom());
    left = std::max(left + ox, 0) - ox;
    top = std::max(top + oy, 0) - oy;
    if (pGf2d->GetWidth() > 0) right = std::min(right + ox, pGf2d->GetWidth()) - ox;
    if (pGf2d->GetHeight() > 0) bottom = std::min(bottom + oy, pGf2d->GetHeight()) - oy;
    if (left >= right || top >= bottom)
        return;
    CaptionSpill s;
    s.pWindow = pWindow;
    s.pszClass = typeid(*pWindow).name();
    s.nId = pWindow->m_nId;
    s.sCaption = sCaption;
    s.drawn.left = ox + left;
    s.drawn.top = oy + top;
    s.drawn.right = ox + right;
    s.drawn.bottom = oy + bottom;
    s.client.left = Trunc(widget.x) + client.left;
    s.client.top = Trunc(widget.y) + client.top;
    s.client.right = Trunc(widget.x) + client.right;
    s.client.bottom = Trunc(widget.y) + client.bottom;
    if (s.drawn.left < s.client.left || s.drawn.top < s.client.top || s.drawn.right > s.client.right ||
        s.drawn.bottom > s.client.bottom)
        g_pSink->push_back(s);
}

}  // namespace captionwatch

void WatchCaptionSpills(std::vector<CaptionSpill>* pSink) {
    captionwatch::g_pSink = pSink;
    captionwatch::g_drawing.clear();
    captionwatch::g_nMovedCopies = 0;
}
