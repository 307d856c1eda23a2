// Lists of one-line items, one of which the player selects with the mouse.
// ListBox draws its rows over the kit's nine-slice "LIST_001_N/D";
// ImageListBox lays its rows in a text rectangle, with an optional icon in
// front of each and a shadow under each text, over a frame sprite of the
// scene; ScrollListBox, the list the scenes build, owns an ImageListBox and
// a ScrollBar laid out from one layout sprite, keeps the bar's range at the
// pixels by which the rows overflow and scrolls the rows by its position.
//
// A press on the rows selects the row under it and sends ListSelect (also
// when it lands below the last row and the selection stays); moves mark the
// hover row. Nothing is selected from the keyboard.
#pragma once

#include <vector>

#include "engine/core/Array.h"
#include "engine/core/Color.h"
#include "engine/core/StringArray.h"
#include "gwk/ScrollBar.h"
#include "gwk/Window.h"

class BitmapFont;
class SpriteAnim;
class SpriteCollection;

class ListBox : public Window {
public:
    ListBox() = default;
    ~ListBox() override = default;

    // Hover and selection by the mouse, ListSelect. 1.
    int Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) override;
    // Frame, hover and selection bars, rows. 1.
    int OnDraw(Gf2D* gf2d) override;

    // Not owned; null: the kit's "LIST_001_N" / "LIST_001_D". 1.
    virtual int SetNormalSprite(Sprite* sprite);
    virtual int SetDisabledSprite(Sprite* sprite);
    virtual Sprite* GetNormalSprite() const;
    virtual Sprite* GetDisabledSprite() const;
    // Rows down by n pixels, unless the first would leave its top place.
    virtual void ScrollUp(int n);
    // Rows up by n pixels, unless the last would end above 6 pixels short of
    // the list's height.
    virtual void ScrollDown(int n);
    void ResetScroll() { m_vScroll = Vec2(); }

    const Vec2& GetScroll() const { return m_vScroll; }
    int GetHoverIndex() const { return m_nHoverIndex; }
    int GetItemCount() const { return m_aItems.GetCount(); }

    // The scenes set these directly.
    StringArray m_aItems;      // item texts in display order
    int m_nItemHeight = 15;    // every row's height in pixels
    int m_nSelectedIndex = -1;  // -1 for none
    Color m_clrHover = Color(128, 128, 128);
    Color m_clrSelect = Color(0, 255, 0);

protected:
    // The shared steps of both lists' Process; `rows` null for the plain
    // list, else the rectangle a point must lie in to count.
    int ProcessRows(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin, const Rect* rows);
    // Local y of row 0 before scrolling.
    virtual float FirstRowTop() const;
    // The row under local y, or -1 when no item is there.
    int RowAt(float y) const;

    Sprite* m_pNormalSprite = nullptr;
    Sprite* m_pDisabledSprite = nullptr;
    Vec2 m_vScroll;  // y is 0 or below (rows moved up); x moves the plain list's text only
    int m_nHoverIndex = -1;
};

class ImageListBox : public ListBox {
public:
    ImageListBox() = default;
    ~ImageListBox() override = default;

    // The normal sprite's animation 0 or the rectangle.
    int HitTest(const Vec2& p) const override;
    // ListBox's, but points outside the text rectangle clear the hover row
    // and are not taken, and points outside the list leave it.
    int Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) override;
    // Frame (no kit default), bars and rows clipped to the text rectangle;
    // each row's icon, then its text after a black shadow at (2, 2). 1.
    int OnDraw(Gf2D* gf2d) override;
    // Layer 4 of the sprite's animation 0 (layer 0 when it has no more than
    // four) at (x1, y1) at time t.
    int DrawFrame(Gf2D* gf2d, const Sprite* sprite, int x1, int y1, int x2, int y2, float t, int adjust) override;
    // Rows up by n pixels, unless they would then end above the text
    // rectangle's height.
    void ScrollDown(int n) override;

    // Normalised. 1.
    int SetTextRect(const Rect& r);
    void GetTextRect(Rect& out) const { out = m_rcText; }
    // Kit fonts; the third is kept and not drawn with.
    void SetTextColours(int normal, int disabled, int third);

    // Kept in step with m_aItems by the ScrollListBox.
    Array<SpriteAnim*> m_aIcons;  // one per item, null for none; not owned
    Vec2 m_vIconSize;             // widest and tallest icon; texts start this far right
    int m_nRowAlign = AlignCentre;

protected:
    float FirstRowTop() const override;

    Rect m_rcText;
    int m_nNormalFont = 0;
    int m_nDisabledFont = 1;
    int m_nThirdFont = 2;

private:
    // A row's text as drawn: shortened to the `room` columns the clip shows
    // in `font`. Kept per row and stale once the row's text, the font or the
    // room differs from what it was worked out from, which ShownRowText
    // compares before every use (ListBoxTest's kept-text test draws a kept
    // list against a fresh one after each change).
    struct ShownRow {
        String item;
        const BitmapFont* font = nullptr;
        int room = -1;
        String text;
        bool fillsRoom = false;  // the text is at least `room` wide
    };
    const ShownRow& ShownRowText(int row, const BitmapFont* font, int room);

    std::vector<ShownRow> m_shownRows;  // by row; only the rows drawn are filled
};

class ScrollListBox : public WindowContainer {
public:
    enum ChildId { kListId = 0x10001, kScrollBarId = 0x20001 };

    // The list (0, 0) 100 x 50 and the bar (100, 0) 20 x 50, both listening
    // to the box.
    ScrollListBox();
    ~ScrollListBox() override = default;

    // Window's; nothing is laid out again. 1.
    int SetSize(const Vec2& size) override;
    int Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) override;
    // Window's: the box moves to its place and clips its children to itself.
    int BeginDraw(Gf2D* gf2d) override;
    int EndDraw(Gf2D* gf2d) override;
    int OnDraw(Gf2D* gf2d) override;
    // The rows' alignment, not the box's own. 1.
    int SetAlignment(int alignment) override;
    // The box's, then the bar's.
    void SetEnabled(int enabled) override;
    // The bar's moves scroll the rows; the list's ListSelect goes on to the
    // box's listener under the box's id. 1.
    int OnEvent(int nId, int nCode, intptr_t x, intptr_t y) override;

    // Sizes and places the list and the bar from layers 0..4 of the layout
    // sprite's animation 0 (up button, down button, track, text area,
    // background). 1.
    virtual int ApplyLayout();
    // Position from the top-left of the layer's bounds at time 0; 0 for null.
    virtual int SetPositionFromFrame(const SpriteLayer* layer);
    // Sprites 0..12 of the collection: 0 list and layout, 12 list disabled,
    // 1 track, 2..4 thumb, 5..7 up button, 8..10 down button. 1.
    virtual int SetSprites(const SpriteCollection* sprites);

    // The item's text; an index outside the items gives an empty text.
    String& ItemText(int index);
    int& SelectedIndex() { return m_pList->m_nSelectedIndex; }
    // No range check, no event.
    void SetSelectedIndex(int index) { m_pList->m_nSelectedIndex = index; }
    void AddItem(const String& text, SpriteAnim* icon);
    // Before `index` (0..count); any other index changes nothing.
    void InsertItem(const String& text, int index, SpriteAnim* icon);
    // Any index outside the items changes nothing; else the selection
    // becomes -1.
    void RemoveItem(int index);
    // No items, no scroll, no selection, range 0.
    void Clear();
    void SetTextColours(int normal, int disabled, int third);

    ImageListBox* GetList() const { return m_pList; }
    ScrollBar* GetScrollBar() const { return m_pScrollBar; }

private:
    // The bar's range follows the rows' overflow; the thumb shows only when
    // there is one.
    void UpdateRange();
    // The icon's size widens the icon column; a taller icon raises the rows.
    void MeasureIcon(const SpriteAnim* icon);

    Sprite* m_pLayoutSprite = nullptr;
    ImageListBox* m_pList;
    ScrollBar* m_pScrollBar;
    String m_sNoItem;  // handed out for an index outside the items
};
