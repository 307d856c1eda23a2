/*
 * Draws into a back buffer surface through its GC. Each call is moved by a float origin truncated
 * toward zero and cut to clip edges, where kClipUnset leaves an edge open. Finished frames are
 * shown through the platform display. Origins and clips are saved on two stacks, and Present
 * refuses while either stack holds an entry. Each change to the origin, the clip or the back
 * buffer calls AreaChanged. WorkOutDrawArea stores the reach it works out in m_keptArea.
 * KeyedCopies reads the back buffer state once, then writes keyed rows straight into the locked
 * pixels, bypassing the GC.
 */
#include "engine/gfx/Gf2D.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/gfx/BlitKernels.h"
#include "engine/gfx/FloatToInt.h"
#include "engine/gfx/GC.h"
#include "platform/Display.h"
#include "platform/MessageBox.h"

namespace {
// Guards the narrowing of DrawSurfaceRect's long long sums back to int.
bool FitsInt(long long v) { return v >= INT_MIN && v <= INT_MAX; }

// An edge after the origin moved by d: trunc(edge - d) in float, as drawn.
int MoveEdge(int edge, float d) { return edge == kClipUnset ? edge : TruncToInt(static_cast<float>(edge) - d); }
}  // namespace

// m_ready stays 0 until Init brings the display up, so ShowFrame and the destructor do nothing
// before then.
DisplayDevice::DisplayDevice() : m_width(640), m_height(480), m_ready(0) {}

DisplayDevice::~DisplayDevice() {
    if (m_ready) platform::DisplayShutdown();
}

int DisplayDevice::Init(platform::Window* window, int doubled) {
    m_width = 640;
    m_height = 480;
    m_ready = platform::DisplayInit(window, m_width, m_height, doubled != 0) ? 1 : 0;
    return m_ready;
}

// False when the display is not ready, the frame has no pixels, or DisplayPresent reports failure.
bool DisplayDevice::ShowFrame(const SurfaceBase& frame) {
    if (!m_ready || !frame.HasPixels()) return false;
    // A dropped frame (device reset) is simply not shown; the next one is.
    return platform::DisplayPresent(frame.GetPixels(), frame.GetPitch(), frame.GetWidth(), frame.GetHeight());
}

// All four clip edges start open, and m_keptArea starts with its flag true, unlike what
// WorkOutDrawArea stores.
Gf2D::Gf2D()
    : m_window(nullptr),
      m_clip{kClipUnset, kClipUnset, kClipUnset, kClipUnset},
      m_keptArea{DrawArea{0, 0, 0, 0}, true} {}

Gf2D::~Gf2D() { Destroy(); }

// Init's result is not tested, so a window without a working display still gets a back buffer.
// With doubled, the buffer is half the client size: 1280 x 960 gives 640 x 480. Any failure calls
// Destroy and answers 0.
int Gf2D::Create(platform::Window* window, int doubled) {
    Destroy();
    Init(window, doubled);  // without a display the frames are not shown
    int w = 0, h = 0;
    if (!window || !platform::GetWindowClientSize(window, &w, &h)) {
        WriteLog("Error : GetDC failed at Gf2D::Create");
        Destroy();
        return 0;
    }
    m_window = window;
    if (doubled) {
        w >>= 1;
        h >>= 1;
    }
    const int created = m_backBuffer.Create(w, h);
    // The back buffer's size feeds WorkOutDrawArea, so AreaChanged runs whether or not Create
    // succeeded.
    AreaChanged();
    if (!created) {
        WriteLog("Error : Create back buffer failed at Gf2D::Create");
        Destroy();
        return 0;
    }
    if (!m_backBuffer.CreateGC()) {
        WriteLog("Error : Create back buffer GC failed at Gf2D::Create");
        Destroy();
        return 0;
    }
    return 1;
}

// Also serves as Create's failure path. The origin and clip keep their values.
int Gf2D::Destroy() {
    m_originStack.Free();
    m_clipStack.Free();
    m_backBuffer.Release();
    AreaChanged();
    m_window = nullptr;
    return 1;
}

// Works out how much the clip takes from each side of a rectangle in origin coordinates; an open
// edge takes nothing and a negative cut becomes 0. Example: clip left 10, x 4, w 20 gives a left
// cut of 6 and a visible width of 14. False only for a negative width or height, so an empty
// rectangle passes.
bool Gf2D::CutToClip(long long x, long long y, long long w, long long h, Cut* cut) const {
    const ClipEdges clip = m_clip;
    long long leftCut = clip.left > kClipUnset ? clip.left - x : 0;
    long long topCut = clip.top > kClipUnset ? clip.top - y : 0;
    long long rightCut = clip.right > kClipUnset ? x + w - clip.right : 0;
    long long bottomCut = clip.bottom > kClipUnset ? y + h - clip.bottom : 0;
    if (leftCut < 0) leftCut = 0;
    if (topCut < 0) topCut = 0;
    if (rightCut < 0) rightCut = 0;
    if (bottomCut < 0) bottomCut = 0;
    cut->left = leftCut;
    cut->top = topCut;
    cut->visibleWidth = w - rightCut - leftCut;
    cut->visibleHeight = h - bottomCut - topCut;
    return cut->visibleWidth >= 0 && cut->visibleHeight >= 0;
}

// The reach of drawing in origin coordinates is the back buffer shifted back by the truncated
// origin, then narrowed by each set clip edge. Origin x 5.7 and width 640 give left -5 and right
// 635.
const DrawArea& Gf2D::WorkOutDrawArea() const {
    const ClipEdges clip = m_clip;
    const Vec2 origin = m_origin;
    const long long originX = TruncToInt(origin.x), originY = TruncToInt(origin.y);
    DrawArea area{-originX, -originY, m_backBuffer.GetWidth() - originX, m_backBuffer.GetHeight() - originY};
    if (clip.left > kClipUnset && clip.left > area.left) area.left = clip.left;
    if (clip.top > kClipUnset && clip.top > area.top) area.top = clip.top;
    if (clip.right > kClipUnset && clip.right < area.right) area.right = clip.right;
    if (clip.bottom > kClipUnset && clip.bottom < area.bottom) area.bottom = clip.bottom;
    m_keptArea = KeptArea{area, false};
    return m_keptArea.area;
}

// A null surface draws nothing and still answers 1.
int Gf2D::DrawSurface(const Surface* s, int x, int y, int useKey, const Color& keyColour, int alphaEnable,
                      float alpha) {
    if (!s) return 1;
    return DrawSurfaceRect(s, 0, 0, s->GetWidth(), s->GetHeight(), x, y, useKey, keyColour, alphaEnable, alpha);
}

int Gf2D::DrawSurfaceRect(const Surface* s, int srcX, int srcY, int w, int h, int x, int y, int useKey,
                          const Color& keyColour, int alphaEnable, float alpha) {
    // Most of what the scenes draw lies off the small screens: that is told
    // before any cut is worked out.
    if (!s || MissesTarget(x, y, w, h)) return 1;
    Cut cut;
    if (!CutToClip(x, y, w, h, &cut)) return 1;
    // The same cut moves both the target corner and the source corner, so the pixels still line
    // up: x 4, cut.left 6 and origin 100 give dx 110, and sx is srcX + 6.
    const long long dx = x + cut.left + TruncToInt(m_origin.x);
    const long long dy = y + cut.top + TruncToInt(m_origin.y);
    const long long sx = srcX + cut.left;
    const long long sy = srcY + cut.top;
    // Values beyond int are far outside every surface.
    if (!FitsInt(dx) || !FitsInt(dy) || !FitsInt(sx) || !FitsInt(sy) || !FitsInt(cut.visibleWidth) ||
        !FitsInt(cut.visibleHeight))
        return 1;
    // A rectangle wholly off the back buffer draws nothing.
    if (dx >= m_backBuffer.GetWidth() || dy >= m_backBuffer.GetHeight() || dx + cut.visibleWidth <= 0 ||
        dy + cut.visibleHeight <= 0)
        return 1;
    // The back buffer's context draws it (additive by its blend mode; the
    // answer is 1 also when the blit refused).
    if (GC* gc = m_backBuffer.GetGC())
        gc->DrawSurface(s, static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(cut.visibleWidth),
                        static_cast<int>(cut.visibleHeight), static_cast<int>(dx), static_cast<int>(dy), useKey,
                        keyColour, alphaEnable, alpha);
    return 1;
}

// Fills the state only where the blitter would take its plain keyed copy: a GC not in additive
// mode, no alpha plane, alpha off or exactly 1, a key for which IsKey is false, pixels on both
// sides, and a source other than the back buffer. Otherwise m_usable stays as initialised, and
// Draw does not check it.
Gf2D::KeyedCopies::KeyedCopies(Gf2D& g, const Surface& s, const Color& key, int alphaEnable, float alpha) {
    Surface& target = g.m_backBuffer;
    const GC* gc = target.GetGC();
    const bool plane = s.HasAlpha() && s.GetAlphaPlane() != nullptr;
    // The blitter's plain keyed copy: no plane, and no alpha or a whole one.
    if (!gc || gc->GetBlendMode() == 1 || plane || (alphaEnable && alpha != 1.0f) || key.IsKey() ||
        !s.GetPixels() || !target.GetPixels() || &s == &target)
        return;
    m_usable = true;
    // The area, origin and pointers are read once here, so origin, clip or buffer changes made
    // later are not seen by Draw.
    m_area = g.GetDrawArea();
    m_originX = TruncToInt(g.m_origin.x);
    m_originY = TruncToInt(g.m_origin.y);
    m_dst = target.LockPixels(&m_dstPitch);
    m_src = s.GetPixels();
    m_srcPitch = s.GetPitch();
    m_srcWidth = s.GetWidth();
    m_srcHeight = s.GetHeight();
    m_key = key.ToRGB565();
}

// dx and dy map the target to the source: srcX 0 and x 50 give dx -50, so left is at least 50 and
// right at most m_srcWidth + 50.
void Gf2D::KeyedCopies::Draw(int srcX, int srcY, int w, int h, int x, int y) const {
    // The cuts of DrawSurfaceRect and the blitter, to the clip, the back
    // buffer and the source, each take the same from both rectangles, so
    // what is drawn is the piece's local rectangle within the reach and
    // within the source.
    long long left = std::max<long long>(x, m_area.left), top = std::max<long long>(y, m_area.top);
    long long right = std::min<long long>(static_cast<long long>(x) + w, m_area.right);
    long long bottom = std::min<long long>(static_cast<long long>(y) + h, m_area.bottom);
    const long long dx = static_cast<long long>(srcX) - x, dy = static_cast<long long>(srcY) - y;
    left = std::max(left, -dx);
    top = std::max(top, -dy);
    right = std::min(right, m_srcWidth - dx);
    bottom = std::min(bottom, m_srcHeight - dy);
    if (left >= right || top >= bottom) return;
    // Adding the truncated origin turns origin coordinates into back buffer positions; adding dx
    // and dy gives the source position.
    blit::CopyKeyedRows(m_dst + (top + m_originY) * m_dstPitch + (left + m_originX), m_dstPitch,
                        m_src + (top + dy) * m_srcPitch + (left + dx), m_srcPitch, static_cast<int>(right - left),
                        static_cast<int>(bottom - top), m_key);
}

// Takes the same clip cut as DrawSurfaceRect, then clamps the rectangle to the back buffer, since
// the GC's fill takes right and bottom as exclusive edges.
int Gf2D::FillRect(int x, int y, int w, int h, Color colour) {
    Cut cut;
    if (!CutToClip(x, y, w, h, &cut)) return 1;
    long long left = TruncToInt(m_origin.x) + static_cast<long long>(x) + cut.left;
    long long top = TruncToInt(m_origin.y) + static_cast<long long>(y) + cut.top;
    long long right = left + cut.visibleWidth;
    long long bottom = top + cut.visibleHeight;
    const int bw = m_backBuffer.GetWidth(), bh = m_backBuffer.GetHeight();
    if (left >= bw || top >= bh || right < 0 || bottom < 0) return 1;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > bw) right = bw;
    if (bottom > bh) bottom = bh;
    if (GC* gc = m_backBuffer.GetGC())
        gc->FillRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                     static_cast<int>(bottom), colour);
    return 1;
}

int Gf2D::Clear(Color colour) {
    if (GC* gc = m_backBuffer.GetGC()) gc->Clear(colour);
    return 1;
}

// A non-empty stack gets a message box and 0. Otherwise the answer is 1 even when the display
// drops the frame.
int Gf2D::Present() {
    if (!AreStacksEmpty()) {
        platform::ShowMessageBox(m_window, "Stack Is Not Empty Before Present", "Error",
                                 platform::MessageBoxIcon::Error);
        return 0;
    }
    ShowFrame(m_backBuffer);
    return 1;
}

// The mode reaches the GC whatever its value; only the answer tells 0 and 1 apart from other
// values.
int Gf2D::SetBlendMode(int mode) {
    if (GC* gc = m_backBuffer.GetGC()) gc->SetBlendMode(mode);
    return mode == 0 || mode == 1 ? 1 : 0;
}

int Gf2D::AreStacksEmpty() const {
    return m_originStack.IsEmpty() && m_clipStack.IsEmpty() ? 1 : 0;
}

int Gf2D::PushOrigin() {
    m_originStack.Add(m_origin);
    return 1;
}

// An empty stack answers 0 and changes nothing; otherwise the top entry replaces the current
// origin.
int Gf2D::PopOrigin() {
    const int n = m_originStack.GetCount();
    if (n == 0) return 0;
    m_origin = m_originStack[n - 1];
    AreaChanged();
    m_originStack.RemoveRange(n - 1, 1);
    return 1;
}

int Gf2D::PushClip() {
    m_clipStack.Add(m_clip);
    return 1;
}

int Gf2D::PopClip() {
    const int n = m_clipStack.GetCount();
    if (n == 0) return 0;
    m_clip = m_clipStack[n - 1];
    AreaChanged();
    m_clipStack.RemoveRange(n - 1, 1);
    return 1;
}

int Gf2D::PushState() { return PushOrigin() && PushClip() ? 1 : 0; }

// Stops at an empty origin stack without touching the clip stack.
int Gf2D::PopState() {
    if (!PopOrigin()) return 0;
    return PopClip();
}

// With moveClip, each set edge moves by -v in float and is truncated, so the clip keeps its place
// on the back buffer: edge 10 with v.x 2.5 gives trunc(7.5) = 7.
const Vec2& Gf2D::Translate(const Vec2& v, int moveClip) {
    if (moveClip) {
        m_clip.left = MoveEdge(m_clip.left, v.x);
        m_clip.right = MoveEdge(m_clip.right, v.x);
        m_clip.top = MoveEdge(m_clip.top, v.y);
        m_clip.bottom = MoveEdge(m_clip.bottom, v.y);
    }
    m_origin += v;
    AreaChanged();
    return m_origin;
}

// Moves the clip as Translate does, using v - m_origin as the move.
const Vec2& Gf2D::SetOrigin(const Vec2& v, int moveClip) {
    if (moveClip) {
        const Vec2 d = v - m_origin;
        m_clip.left = MoveEdge(m_clip.left, d.x);
        m_clip.right = MoveEdge(m_clip.right, d.x);
        m_clip.top = MoveEdge(m_clip.top, d.y);
        m_clip.bottom = MoveEdge(m_clip.bottom, d.y);
    }
    m_origin = v;
    AreaChanged();
    return m_origin;
}

void Gf2D::SetClip(int left, int top, int right, int bottom) {
    m_clip.left = left;
    m_clip.top = top;
    m_clip.right = right;
    m_clip.bottom = bottom;
    AreaChanged();
}

void Gf2D::ResetClip() { SetClip(kClipUnset, kClipUnset, kClipUnset, kClipUnset); }

// Only narrows. An open current edge is kClipUnset, which every accepted v exceeds, so a single
// comparison is enough.
void Gf2D::IntersectClipLeft(int v) {
    if (v > kClipUnset && v > m_clip.left) {
        m_clip.left = v;
        AreaChanged();
    }
}

void Gf2D::IntersectClipTop(int v) {
    if (v > kClipUnset && v > m_clip.top) {
        m_clip.top = v;
        AreaChanged();
    }
}

// For right and bottom a smaller edge narrows, so an open current edge must be tested on its own;
// kClipUnset lies below any accepted v.
void Gf2D::IntersectClipRight(int v) {
    if (v > kClipUnset && (m_clip.right <= kClipUnset || m_clip.right > v)) {
        m_clip.right = v;
        AreaChanged();
    }
}

void Gf2D::IntersectClipBottom(int v) {
    if (v > kClipUnset && (m_clip.bottom <= kClipUnset || m_clip.bottom > v)) {
        m_clip.bottom = v;
        AreaChanged();
    }
}
