#include "engine/sprite/TextWatch.h"

#include <cxxabi.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/gfx/FloatToInt.h"
#include "engine/gfx/Gf2D.h"

namespace textwatch {

std::vector<TextSpill>* g_pSink = nullptr;
int g_nMovedCopies = 0;

namespace {

struct OpenBox {
    String sName;
    const void* pOwner;
    int nId;
    Rect box;  // on the screen, right and bottom exclusive
    int scroll;
};
// The boxes alive, innermost last.
std::vector<OpenBox> g_boxes;

// r, given in the coordinates of the device's origin moved by `at`, on the
// screen, where the device puts a pixel: the origin is truncated after the
// move, as the device truncates it when it draws.
Rect OnScreen(const Gf2D& g, const Rect& r, const Point& at = Point()) {
    const int ox = TruncToInt(g.GetOrigin().x + static_cast<float>(at.x));
    const int oy = TruncToInt(g.GetOrigin().y + static_cast<float>(at.y));
    Rect s;
    s.left = r.left + ox;
    s.top = r.top + oy;
    s.right = r.right + ox;
    s.bottom = r.bottom + oy;
    return s;
}

// The device's clip on the screen; an unset edge cuts nothing. The screen's
// own edges are no clip here: a widget that slides in or out (a scene's
// entrance) has its box and its text off the screen together, which is no
// spill; a text that leaves a box standing on the screen is outside it.
Rect ClipOnScreen(const Gf2D& g) {
    const int ox = TruncToInt(g.GetOrigin().x), oy = TruncToInt(g.GetOrigin().y);
    Rect c;
    c.left = g.GetClipLeft() > kClipUnset ? g.GetClipLeft() + ox : INT_MIN;
    c.top = g.GetClipTop() > kClipUnset ? g.GetClipTop() + oy : INT_MIN;
    c.right = g.GetClipRight() > kClipUnset ? g.GetClipRight() + ox : INT_MAX;
    c.bottom = g.GetClipBottom() > kClipUnset ? g.GetClipBottom() + oy : INT_MAX;
    return c;
}

// [lo, hi) within [boxLo, boxHi); along a scrolled axis only the part the
// clip [clipLo, clipHi) shows counts, elsewhere the clip must not cut it.
bool Fits(int lo, int hi, int boxLo, int boxHi, int clipLo, int clipHi, bool scrolls) {
    if (scrolls) {
        lo = std::max(lo, clipLo);
        hi = std::min(hi, clipHi);
        return lo >= hi || (boxLo <= lo && hi <= boxHi);
    }
    return boxLo <= lo && hi <= boxHi && clipLo <= lo && hi <= clipHi;
}

}  // namespace

String TextBox::TypeName(const std::type_info& type) {
    int status = 0;
    char* plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const String name(status == 0 && plain != nullptr ? plain : type.name());
    std::free(plain);
    return name;
}

bool TextBox::Push(const Gf2D* pGf2d, const Rect& box, const String& sName, const void* pOwner, int nId,
                   int scroll, const Point& at) {
    g_boxes.push_back({sName, pOwner, nId, OnScreen(*pGf2d, box, at), scroll});
    return true;
}

void TextBox::Pop() {
    if (!g_boxes.empty())
        g_boxes.pop_back();
}

void Note(const Gf2D* pGf2d, const String& sText, const Rect& ink) {
    if (g_pSink == nullptr || g_nMovedCopies > 0 || pGf2d == nullptr)
        return;
    if (ink.left >= ink.right || ink.top >= ink.bottom)
        return;
    OpenBox box{String("screen"), nullptr, -1, Rect(), kNoScroll};
    box.box.right = pGf2d->GetWidth();
    box.box.bottom = pGf2d->GetHeight();
    if (!g_boxes.empty())
        box = g_boxes.back();
    const Rect drawn = OnScreen(*pGf2d, ink);
    const Rect clip = ClipOnScreen(*pGf2d);
    const bool across = Fits(drawn.left, drawn.right, box.box.left, box.box.right, clip.left, clip.right,
                             (box.scroll & kScrollsSideways) != 0);
    const bool down = Fits(drawn.top, drawn.bottom, box.box.top, box.box.bottom, clip.top, clip.bottom,
                           (box.scroll & kScrollsUpDown) != 0);
    if (across && down)
        return;
    TextSpill s;
    s.sText = sText;
    s.sBox = box.sName;
    s.pOwner = box.pOwner;
    s.nId = box.nId;
    s.ink = drawn;
    s.box = box.box;
    s.clip = clip;
    g_pSink->push_back(s);
}

}  // namespace textwatch

void WatchTextSpills(std::vector<TextSpill>* pSink) {
    textwatch::g_pSink = pSink;
    textwatch::g_boxes.clear();
    textwatch::g_nMovedCopies = 0;
}
