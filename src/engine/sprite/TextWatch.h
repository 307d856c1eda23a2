// A check for tests and the headless runner: while a sink is set, every text
// BitmapFont::DrawText draws is measured by its ink (the inked pixels of its
// glyphs, where the text is placed, before any clip) and compared with the
// box it belongs in: the innermost TextBox alive while it is drawn (a
// widget's client rectangle, a panel, a card), else the screen. A text
// spills when ink lies outside its box, or when the drawing clip cuts it
// (the screen's edges are no clip: a box may slide off the screen with its
// text); only a box that scrolls its text on purpose (an edit box sideways, a list
// up and down) lets the clip cut it along that axis, and then what shows of
// it must lie in the box. Moved copies of a text (a kit widget's shadow and
// outline) are its look, not its place, and are not measured.
// Off by default; while off a text draw and a box cost one pointer test.
#pragma once

#include <typeinfo>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/String.h"

class Gf2D;

struct TextSpill {
    String sText;
    String sBox;           // the box's name: a widget's type and id, or what the drawer called it
    const void* pOwner;    // the widget that named the box, not owned; null for other boxes
    int nId;               // that widget's control id; -1 for other boxes
    Rect ink;              // the text's ink on the screen, uncut; right and bottom exclusive
    Rect box;              // the box on the screen, the same way
    Rect clip;             // the clip it was drawn under, on the screen; an unset edge is INT_MIN or INT_MAX
};

// Null switches the check off. The sink is appended to and never cleared here.
void WatchTextSpills(std::vector<TextSpill>* pSink);

namespace textwatch {

// Set while a sink is: the one test a draw makes when the check is off.
extern std::vector<TextSpill>* g_pSink;
extern int g_nMovedCopies;

// The axes along which a box scrolls its text, letting the clip cut it.
enum Scroll { kNoScroll = 0, kScrollsSideways = 1, kScrollsUpDown = 2 };

// Names the box the texts drawn while it lives belong in. The rectangle is
// in the device's coordinates at construction, right and bottom exclusive.
class TextBox {
public:
    TextBox(const Gf2D* pGf2d, const Rect& box, const char* pszName, int scroll = kNoScroll) {
        if (g_pSink != nullptr)
            m_bPushed = Push(pGf2d, box, String(pszName), nullptr, -1, scroll);
    }
    // A widget's box, named by its type and id. With `at`, the rectangle is
    // in the coordinates of the device's origin moved by `at` (the widget's
    // own, as the device will place its texts once it has moved there).
    template <typename Owner>
    TextBox(const Gf2D* pGf2d, const Rect& box, const Owner* pOwner, int nId, int scroll = kNoScroll,
            const Point& at = Point()) {
        if (g_pSink != nullptr)
            m_bPushed = Push(pGf2d, box, TypeName(typeid(*pOwner)), pOwner, nId, scroll, at);
    }
    ~TextBox() {
        if (m_bPushed)
            Pop();
    }
    TextBox(const TextBox&) = delete;
    TextBox& operator=(const TextBox&) = delete;

private:
    static String TypeName(const std::type_info& type);
    static bool Push(const Gf2D* pGf2d, const Rect& box, const String& sName, const void* pOwner, int nId,
                     int scroll, const Point& at = Point());
    static void Pop();
    bool m_bPushed = false;
};

// The texts drawn while one lives are moved copies: not measured.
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

// The ink of a text drawn through pGf2d, in the device's coordinates, right
// and bottom exclusive; an empty rectangle for a text without ink.
void Note(const Gf2D* pGf2d, const String& sText, const Rect& ink);

}  // namespace textwatch
