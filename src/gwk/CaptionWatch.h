// A check for tests and the headless runner: while a sink is set, every
// caption Window::DrawCaption draws is measured where it lands on the screen
// and one that reaches outside its widget's client rectangle is noted in the
// sink. What is measured is what shows of the caption: the part the drawing
// clip and the screen leave of it, where the widget puts its text (a pushed
// button's offset included), so a caption cut to its box is inside and a
// widget's clipped-away text is no spill; the kit's moved copies of it (the shadow two
// pixels right and down, the outline one up and left) are its look, not its
// place, and are not measured. Off by default; while off it costs one test
// of a pointer per Draw and per caption.
#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/String.h"

class Gf2D;
class Window;

struct CaptionSpill {
    const Window* pWindow;   // not owned; valid only while the widget lives
    const char* pszClass;    // the widget's type name (typeid, mangled)
    int nId;                 // its control id
    String sCaption;
    Rect drawn;              // what showed, on the screen; right and bottom exclusive
    Rect client;             // the client rectangle on the screen, the same way
};

// Null switches the check off. The sink is appended to and never cleared here.
void WatchCaptionSpills(std::vector<CaptionSpill>* pSink);

namespace captionwatch {

// Set while a sink is: the one test the kit makes when the check is off.
extern std::vector<CaptionSpill>* g_pSink;
extern int g_nMovedCopies;

// Window::Draw keeps where the widget's own origin lies on the screen for the
// captions drawn inside it; the scope does nothing while the check is off.
class DrawScope {
public:
    DrawScope(const Window* pWindow, const Gf2D* pGf2d) {
        if (g_pSink != nullptr)
            m_bPushed = Push(pWindow, pGf2d);
    }
    ~DrawScope() {
        if (m_bPushed)
            Pop();
    }
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

private:
    static bool Push(const Window* pWindow, const Gf2D* pGf2d);
    static void Pop();
    bool m_bPushed = false;
};

// The copies drawn while one lives are moved copies: not measured.
class MovedCopy {
public:
    MovedCopy() {
        if (g_pSink != nullptr)
            ++g_nMovedCopies;
    }
    ~MovedCopy() {
        if (g_nMovedCopies > 0)
            --g_nMovedCopies;
    }
    MovedCopy(const MovedCopy&) = delete;
    MovedCopy& operator=(const MovedCopy&) = delete;
};

// A caption of tw x th drawn at local (x, y) of pWindow, whose client
// rectangle is (left, top)-(right, bottom) in its own coordinates.
void Note(const Window* pWindow, const Gf2D* pGf2d, const String& sCaption, int x, int y, int tw, int th,
          const Rect& client);

}  // namespace captionwatch
