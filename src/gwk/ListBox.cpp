#include "gwk/ListBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/gfx/FloatToInt.h"
#include "engine/gfx/Gf2D.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/GwkResources.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteLayer.h"
#include "engine/sprite/TextWatch.h"

namespace {

// The plain list's rows keep this far from every edge.
const int kListInset = 3;
// Layers of the scroll list's layout animation.
enum LayoutFrame { kUpFrame = 0, kDownFrame = 1, kTrackFrame = 2, kTextFrame = 3, kBackgroundFrame = 4 };

Rect LayerBounds(const SpriteAnim* anim, int layer) {
    const SpriteLayer* l = anim != nullptr ? anim->GetLayer(layer) : nullptr;
    Rect r;
    if (l == nullptr || !l->GetBounds(&r, 0.0f))
        r = Rect();
    return r;
}

Vec2 SizeOf(const Rect& r) { return Vec2(static_cast<float>(r.Width()), static_cast<float>(r.Height())); }

// How far from a one-line text's row the font's ink can reach, up or down:
// the text is aligned in the row (one line high at most past either edge),
// its glyphs are up to the tallest high, and a mark over a mark is raised by
// twice the mark shift.
int InkReach(const BitmapFont* font) {
    if (font == nullptr)
        return 0;
    int tallest = 0;
    for (int b = 0; b < 256; ++b)
        tallest = std::max(tallest, font->GetGlyphH(static_cast<unsigned char>(b)));
    return font->GetLineHeight() + tallest + 2 * std::abs(font->GetMarkShiftY()) + 2;
}

}  // namespace

// ---------------------------------------------------------------- ListBox

float ListBox::FirstRowTop() const { return static_cast<float>(kListInset); }

int ListBox::RowAt(float y) const {
    if (m_nItemHeight < 1)
        return -1;
    const int row = TruncToInt((y - FirstRowTop() - m_vScroll.y) / static_cast<float>(m_nItemHeight));
    // A point above the first row would give a negative row: none.
    return row >= 0 && row < m_aItems.GetCount() ? row : -1;
}

int ListBox::ProcessRows(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin,
                         const Rect* rows) {
    if (!IsVisible())
        return 1;
    Window::Process(fElapsedTime, input, bAcceptAction, vOrigin);
    if (*bAcceptAction)
        return 1;
    const FrameMouse m = FrameMouse::Read(input, vOrigin);
    if (!m.down && !m.move)
        return 1;  // a release alone does nothing
    Vec2 local;
    GlobalToLocal(local, m.p);
    if (!HitTest(local)) {
        if (rows == nullptr)
            m_nHoverIndex = -1;
        return 1;
    }
    if (rows != nullptr && !rows->Contains(Point(TruncToInt(local.x), TruncToInt(local.y)))) {
        m_nHoverIndex = -1;
        return 1;
    }
    const int row = RowAt(local.y);
    if (m.down) {
        if (row >= 0)
            m_nSelectedIndex = row;
        *bAcceptAction = 1;
        SendEvent(ListSelect, m.p);
    }
    if (m.move) {
        m_nHoverIndex = row;
        *bAcceptAction = 1;
    }
    return 1;
}

int ListBox::Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) {
    return ProcessRows(fElapsedTime, input, bAcceptAction, vOrigin, nullptr);
}

int ListBox::OnDraw(Gf2D* gf2d) {
    if (!IsVisible())
        return 1;
    SpriteCollection* kit = GetGwkSprites();
    const Sprite* sprite = IsEnabled() ? (m_pNormalSprite != nullptr ? m_pNormalSprite : kit->Find("LIST_001_N"))
                                       : (m_pDisabledSprite != nullptr ? m_pDisabledSprite : kit->Find("LIST_001_D"));
    if (sprite != nullptr) {
        gf2d->PushState();
        DrawFrame(gf2d, sprite, 0, 0, m_nWidth, m_nHeight, 0.0f, 1);
        gf2d->PopState();
    }
    gf2d->SetClip(kListInset, kListInset, m_nWidth - kListInset, m_nHeight - kListInset);
    const int marks[2] = {m_nHoverIndex, m_nSelectedIndex};
    const Color colours[2] = {m_clrHover, m_clrSelect};
    for (int k = 0; k < 2; ++k) {
        if (marks[k] == -1)
            continue;
        gf2d->PushState();
        const float top = static_cast<float>(kListInset + marks[k] * m_nItemHeight) + m_vScroll.y;
        gf2d->FillRect(0, TruncToInt(top), m_nWidth, m_nItemHeight, colours[k]);
        gf2d->PopState();
    }
    gf2d->PushState();
    const int align = AlignCentre;
    const int font = IsEnabled() ? kGwkFontBlack : kGwkFontBrown;
    for (int i = 0; i < m_aItems.GetCount(); ++i) {
        Rect row;
        row.SetXYWH(TruncToInt(m_vScroll.x + kListInset),
                    TruncToInt(static_cast<float>(kListInset + i * m_nItemHeight) + m_vScroll.y),
                    m_nWidth - 2 * kListInset, m_nItemHeight);
        DrawText(gf2d, m_aItems[i], font, &align, &row);
    }
    gf2d->PopState();
    return 1;
}

int ListBox::SetNormalSprite(Sprite* sprite) {
    m_pNormalSprite = sprite;
    return 1;
}

int ListBox::SetDisabledSprite(Sprite* sprite) {
    m_pDisabledSprite = sprite;
    return 1;
}

Sprite* ListBox::GetNormalSprite() const { return m_pNormalSprite; }
Sprite* ListBox::GetDisabledSprite() const { return m_pDisabledSprite; }

void ListBox::ScrollUp(int n) {
    m_vScroll.y += static_cast<float>(n);
    if (m_vScroll.y > 0.0f)
        m_vScroll.y -= static_cast<float>(n);
}

void ListBox::ScrollDown(int n) {
    m_vScroll.y -= static_cast<float>(n);
    if (static_cast<float>(m_nHeight - 2 * kListInset) >
        m_vScroll.y + static_cast<float>(m_nItemHeight * m_aItems.GetCount()))
        m_vScroll.y += static_cast<float>(n);
}

// ---------------------------------------------------------------- ImageListBox

float ImageListBox::FirstRowTop() const { return static_cast<float>(m_rcText.top); }

int ImageListBox::HitTest(const Vec2& p) const {
    const Sprite* sprite = GetNormalSprite();
    if (sprite != nullptr && sprite->GetAnimCount() > 0 && HitTestFirstAnim(sprite, p, m_fTimer))
        return 1;
    return Window::HitTest(p);
}

int ImageListBox::Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) {
    return ProcessRows(fElapsedTime, input, bAcceptAction, vOrigin, &m_rcText);
}

int ImageListBox::DrawFrame(Gf2D* gf2d, const Sprite* sprite, int x1, int y1, int, int, float t, int) {
    if (!IsVisible() || sprite == nullptr)
        return 1;
    const SpriteAnim* anim = sprite->GetAnim(0);
    if (anim == nullptr)
        return 1;
    const SpriteLayer* layer = anim->GetLayer(anim->GetLayerCount() > 4 ? 4 : 0);
    if (layer != nullptr)
        layer->Draw(gf2d, Vec2(static_cast<float>(x1), static_cast<float>(y1)), t);
    return 1;
}

int ImageListBox::OnDraw(Gf2D* gf2d) {
    if (!IsVisible())
        return 1;
    const bool enabled = IsEnabled() != 0;
    const Sprite* sprite = enabled ? m_pNormalSprite : m_pDisabledSprite;
    if (sprite != nullptr) {
        gf2d->PushState();
        DrawFrame(gf2d, sprite, 0, 0, m_nWidth, m_nHeight, 0.0f, 1);
        gf2d->PopState();
    }
    gf2d->SetClip(m_rcText.left, m_rcText.top, m_rcText.right, m_rcText.bottom);
    // The rows belong in the text rectangle and scroll up and down in it; a
    // row too wide is shortened, never cut.
    const textwatch::TextBox box(gf2d, Rect(m_rcText.left, m_rcText.top, m_rcText.right, m_rcText.bottom), this,
                                 m_nId, textwatch::kScrollsUpDown);
    const int marks[2] = {m_nHoverIndex, m_nSelectedIndex};
    const Color colours[2] = {m_clrHover, m_clrSelect};
    for (int k = 0; k < 2; ++k) {
        if (marks[k] == -1)
            continue;
        gf2d->PushState();
        const float top = static_cast<float>(m_rcText.top + marks[k] * m_nItemHeight) + m_vScroll.y;
        gf2d->FillRect(m_rcText.left, TruncToInt(top), m_rcText.Width(), m_nItemHeight, colours[k]);
        gf2d->PopState();
    }
    gf2d->PushState();
    const int font = enabled ? m_nNormalFont : m_nDisabledFont;
    const BitmapFont* metrics = GetGwkFont(font) != nullptr ? GetGwkFont(font) : GetGwkFont(kGwkFontBlack);
    // Only the rows whose ink can reach the clip are drawn: a row's text (its
    // shadow moves with the clip) and icon stay within `reach` of the row.
    const int reach = std::max(InkReach(GetGwkFont(font)), InkReach(GetGwkFont(kGwkFontBlack))) +
                      static_cast<int>(m_vIconSize.y);
    // Rows without height all lie in one place: each is drawn.
    int first = 0, last = m_aItems.GetCount() - 1;
    if (m_nItemHeight > 0) {
        const float top0 = static_cast<float>(m_rcText.top) + m_vScroll.y;
        const float height = static_cast<float>(m_nItemHeight);
        first = std::max(first, static_cast<int>(std::floor((m_rcText.top - reach - top0) / height)) - 1);
        last = std::min(last, static_cast<int>(std::floor((m_rcText.bottom + reach - top0) / height)) + 1);
    }
    for (int i = first; i <= last; ++i) {
        const float y = static_cast<float>(m_rcText.top + i * m_nItemHeight) + m_vScroll.y;
        if (m_nItemHeight > 0 && (y + static_cast<float>(m_nItemHeight + reach) <= static_cast<float>(m_rcText.top) ||
                                  y - static_cast<float>(reach) >= static_cast<float>(m_rcText.bottom)))
            continue;
        const SpriteAnim* icon = i < m_aIcons.GetCount() ? m_aIcons[i] : nullptr;
        if (icon != nullptr)
            icon->Draw(gf2d, Vec2(static_cast<float>(m_rcText.left), y), m_fTimer);
        Rect row;
        row.SetXYWH(TruncToInt(static_cast<float>(m_rcText.left) + m_vIconSize.x), TruncToInt(y), m_rcText.Width(),
                    m_nItemHeight);
        // A text wider than the columns the clip leaves it is shown by its
        // start and end around "...", so no letter is cut at the edge and
        // rows that differ only at one end stay apart.
        const int shown = m_rcText.right - row.left;
        const ShownRow* kept = metrics != nullptr ? &ShownRowText(i, metrics, shown) : nullptr;
        const String& text = kept != nullptr ? kept->text : m_aItems[i];
        // The row reaches two columns past what the clip shows (its right
        // edge is the first column cut away), so a centred text exactly as
        // wide as the shown columns would start one column in and lose its
        // last: such a text is placed in the shown columns alone.
        if (kept != nullptr && kept->fillsRoom)
            row.right = row.left + shown - 1;
        // The shadow moves without its clip, which therefore shifts with it.
        {
            const textwatch::MovedCopy moved;
            gf2d->PushOrigin();
            gf2d->Translate(Vec2(2.0f, 2.0f), 0);
            DrawText(gf2d, text, kGwkFontBlack, &m_nRowAlign, &row);
            gf2d->PopOrigin();
        }
        DrawText(gf2d, text, font, &m_nRowAlign, &row);
    }
    gf2d->PopState();
    return 1;
}

const ImageListBox::ShownRow& ImageListBox::ShownRowText(int row, const BitmapFont* font, int room) {
    if (m_shownRows.size() != static_cast<size_t>(m_aItems.GetCount()))
        m_shownRows.resize(static_cast<size_t>(m_aItems.GetCount()));
    ShownRow& kept = m_shownRows[static_cast<size_t>(row)];
    const String& item = m_aItems[row];
    if (kept.font != font || kept.room != room || kept.item != item) {
        kept.item = item;
        kept.font = font;
        kept.room = room;
        kept.text = font->ShortenToWidth(item, room);
        kept.fillsRoom = font->GetTextWidth(kept.text) >= room;
    }
    return kept;
}

void ImageListBox::ScrollDown(int n) {
    m_vScroll.y -= static_cast<float>(n);
    if (static_cast<float>(m_rcText.Height()) > m_vScroll.y + static_cast<float>(m_nItemHeight * m_aItems.GetCount()))
        m_vScroll.y += static_cast<float>(n);
}

int ImageListBox::SetTextRect(const Rect& r) {
    m_rcText.SetNormalized(r.left, r.top, r.right, r.bottom);
    return 1;
}

void ImageListBox::SetTextColours(int normal, int disabled, int third) {
    m_nNormalFont = normal;
    m_nDisabledFont = disabled;
    m_nThirdFont = third;
}

// ---------------------------------------------------------------- ScrollListBox

ScrollListBox::ScrollListBox() {
    m_pList = new ImageListBox();
    m_pList->m_nId = kListId;
    m_pList->SetPosition(Vec2(0, 0));
    m_pList->SetSize(Vec2(100, 50));
    m_pList->SetText("List Box");
    m_pList->SetEnabled(1);
    m_pList->SetListener(this);
    AddChild(m_pList);

    m_pScrollBar = new ScrollBar();
    m_pScrollBar->m_nId = kScrollBarId;
    m_pScrollBar->SetPosition(Vec2(100, 0));
    m_pScrollBar->SetSize(Vec2(20, 50));
    m_pScrollBar->SetEnabled(1);
    m_pScrollBar->SetListener(this);
    AddChild(m_pScrollBar);
}

int ScrollListBox::SetSize(const Vec2& size) { return Window::SetSize(size); }

int ScrollListBox::Process(float fElapsedTime, InputState& input, int* bAcceptAction, const Vec2& vOrigin) {
    if (!IsVisible())
        return 1;
    return WindowContainer::Process(fElapsedTime, input, bAcceptAction, vOrigin);
}

int ScrollListBox::BeginDraw(Gf2D* gf2d) { return Window::BeginDraw(gf2d); }

int ScrollListBox::EndDraw(Gf2D* gf2d) { return Window::EndDraw(gf2d); }

int ScrollListBox::OnDraw(Gf2D* gf2d) {
    if (!IsVisible())
        return 1;
    return WindowContainer::OnDraw(gf2d);
}

int ScrollListBox::SetAlignment(int alignment) {
    m_pList->m_nRowAlign = alignment;
    return 1;
}

void ScrollListBox::SetEnabled(int enabled) {
    Window::SetEnabled(enabled);
    m_pScrollBar->SetEnabled(enabled);
}

int ScrollListBox::OnEvent(int nId, int nCode, intptr_t x, intptr_t y) {
    if (nId == kScrollBarId && (nCode == ScrollBarUp || nCode == ScrollBarDown || nCode == ScrollBarDrag)) {
        // The rows' offset is minus the bar's position, held at the bottom limit.
        m_pList->ResetScroll();
        const int position = m_pScrollBar->GetScrollPosition();
        for (int i = 0; i < position; ++i)
            m_pList->ScrollDown(1);
    } else if (nId == kListId && nCode == ListSelect) {
        // A box without a parent or listener answers itself: not sent back
        // into this handler.
        WindowContainer* listener = GetListener();
        if (listener != nullptr && listener != this)
            listener->OnEvent(m_nId, ListSelect, x, y);
    }
    return 1;
}

int ScrollListBox::ApplyLayout() {
    const SpriteAnim* layout = m_pLayoutSprite != nullptr ? m_pLayoutSprite->GetAnim(0) : nullptr;
    if (layout == nullptr)
        return 1;
    const Rect f0 = LayerBounds(layout, kUpFrame);
    const Rect f1 = LayerBounds(layout, kDownFrame);
    const Rect f2 = LayerBounds(layout, kTrackFrame);
    const Rect f3 = LayerBounds(layout, kTextFrame);
    const Rect f4 = LayerBounds(layout, kBackgroundFrame);

    m_pList->SetSize(SizeOf(f4));
    SetSize(SizeOf(f4));
    Rect text;
    text.SetXYWH(f3.left > f4.left ? f3.left - f4.left : f4.left - f3.left,
                 f3.top > f4.top ? f3.top - f4.top : f4.top - f3.top, f3.Width(), f3.Height());
    m_pList->SetTextRect(text);

    ScrollBar* bar = m_pScrollBar;
    bar->GetTrack()->SetSize(SizeOf(f2));
    bar->GetDownButton()->SetSize(SizeOf(f1));
    bar->GetUpButton()->SetSize(SizeOf(f0));
    const Sprite* thumbSprite = bar->GetThumb()->GetNormalSprite();
    if (const SpriteAnim* thumb = thumbSprite != nullptr ? thumbSprite->GetAnim(0) : nullptr) {
        Rect b;
        thumb->GetBounds(&b, 0.0f);
        bar->GetThumb()->SetSize(SizeOf(b));
    }
    int width = f2.Width();
    if (f1.Width() > width)
        width = f1.Width();
    if (f0.Width() > width)
        width = f0.Width();
    // Tall enough for the lowest of its parts as the layout places them.
    int height = f1.top - f0.top + f1.Height();
    if (f2.top - f0.top + f2.Height() > height)
        height = f2.top - f0.top + f2.Height();
    if (f0.Height() > height)
        height = f0.Height();
    bar->SetSize(Vec2(static_cast<float>(width), static_cast<float>(height)));

    bar->GetUpButton()->SetPosition(Vec2(0, 0));
    bar->GetTrack()->SetPosition(Vec2(static_cast<float>(f2.left - f0.left), static_cast<float>(f2.top - f0.top)));
    bar->GetDownButton()->SetPosition(Vec2(static_cast<float>(f1.left - f0.left), static_cast<float>(f1.top - f0.top)));
    bar->SetPosition(Vec2(static_cast<float>(f0.left), static_cast<float>(f0.top)));
    return 1;
}

int ScrollListBox::SetPositionFromFrame(const SpriteLayer* layer) {
    Vec2 pos;
    if (!FramePosition(layer, &pos))
        return 0;
    SetPosition(pos);
    return 1;
}

int ScrollListBox::SetSprites(const SpriteCollection* sprites) {
    if (sprites == nullptr)
        return 1;
    Sprite* s[13];
    for (int k = 0; k < 13; ++k)
        s[k] = sprites->GetSprite(k);
    m_pList->SetNormalSprite(s[0]);
    m_pLayoutSprite = s[0];
    m_pList->SetDisabledSprite(s[12]);
    ScrollBar* bar = m_pScrollBar;
    bar->GetTrack()->SetNormalSprite(s[1]);
    bar->GetTrack()->SetDisabledSprite(s[1]);
    ImageButton* buttons[3] = {bar->GetThumb(), bar->GetUpButton(), bar->GetDownButton()};
    for (int b = 0; b < 3; ++b) {
        buttons[b]->SetNormalSprite(s[2 + 3 * b]);
        buttons[b]->SetHighlightSprite(s[3 + 3 * b]);
        buttons[b]->SetPressedSprite(s[4 + 3 * b]);
    }
    return 1;
}

String& ScrollListBox::ItemText(int index) {
    if (index >= 0 && index < m_pList->m_aItems.GetCount())
        return m_pList->m_aItems[index];
    m_sNoItem.Clear();
    return m_sNoItem;
}

void ScrollListBox::UpdateRange() {
    const int over = m_pList->m_aItems.GetCount() * m_pList->m_nItemHeight - [this] {
        Rect r;
        m_pList->GetTextRect(r);
        return r.Height();
    }();
    if (over > 0) {
        m_pScrollBar->SetRange(over);
        m_pScrollBar->GetThumb()->SetVisible(1);
    } else {
        m_pScrollBar->GetThumb()->SetVisible(0);
    }
}

void ScrollListBox::MeasureIcon(const SpriteAnim* icon) {
    if (icon == nullptr)
        return;
    Rect b;
    icon->GetBounds(&b, 0.0f);
    if (static_cast<float>(b.Width()) > m_pList->m_vIconSize.x)
        m_pList->m_vIconSize.x = static_cast<float>(b.Width());
    if (static_cast<float>(b.Height()) > m_pList->m_vIconSize.y) {
        m_pList->m_vIconSize.y = static_cast<float>(b.Height());
        m_pList->m_nItemHeight = b.Height();
    }
}

void ScrollListBox::AddItem(const String& text, SpriteAnim* icon) {
    m_pList->m_aItems.Add(text);
    UpdateRange();
    m_pList->m_aIcons.Add(icon);
    MeasureIcon(icon);
}

void ScrollListBox::InsertItem(const String& text, int index, SpriteAnim* icon) {
    StringArray& items = m_pList->m_aItems;
    if (index < 0 || index > items.GetCount())
        return;
    items.Add(String());
    for (int i = items.GetCount() - 1; i > index; --i)
        items[i] = items[i - 1];
    items[index] = text;
    UpdateRange();
    Array<SpriteAnim*>& icons = m_pList->m_aIcons;
    if (index <= icons.GetCount())
        icons.InsertAt(index, icon);
    MeasureIcon(icon);
}

void ScrollListBox::RemoveItem(int index) {
    StringArray& items = m_pList->m_aItems;
    if (index < 0 || index >= items.GetCount())
        return;
    items.RemoveRange(index, 1);
    if (index < m_pList->m_aIcons.GetCount())
        m_pList->m_aIcons.RemoveAt(index);
    m_pList->m_nSelectedIndex = -1;
    UpdateRange();
}

void ScrollListBox::Clear() {
    m_pList->m_aItems.Free();
    m_pList->ResetScroll();
    m_pList->m_nSelectedIndex = -1;
    m_pScrollBar->SetRange(0);
    m_pScrollBar->GetThumb()->SetVisible(0);
    m_pList->m_aIcons.Free();
}

void ScrollListBox::SetTextColours(int normal, int disabled, int third) {
    m_pList->SetTextColours(normal, disabled, third);
}
