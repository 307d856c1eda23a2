#include "scenes/ExtraMoneyScene.h"

#include "engine/core/Log.h"
#include "engine/gfx/Gf2D.h"
#include "engine/core/ValueTable.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "platform/Links.h"
#include "scenes/SceneWidgets.h"

namespace {

constexpr int kMaxButtons = 5;

struct PageButton {
    const char* base;
    int action;
};

struct PageLayout {
    const char* pageAnim;  // the animation of the page-layout sprite
    int count;
    PageButton buttons[kMaxButtons];
};

using A = ExtraMoneyScene;
const PageLayout kPages[ExtraMoneyScene::kPageCount] = {
    {"POS", 3, {{"P1_SIGHUP", A::kLinkSignUp}, {"BUTTON01", A::kClose}, {"BUTTON01", A::kNextPage}}},
    {"BG", 4,
     {{"P2_SIGHUP", A::kLinkSignUp}, {"BUTTON01", A::kClose}, {"BUTTON01", A::kNextPage},
      {"BUTTON01", A::kPreviousPage}}},
    {"BG_POS", 4,
     {{"P3_SIGHUP", A::kLinkSignUp}, {"BUTTON01", A::kClose}, {"BUTTON01", A::kNextPage},
      {"BUTTON01", A::kPreviousPage}}},
    {"BG_POS", 5,
     {{"P4_NEED", A::kLinkNeed}, {"P4_SIGHUP", A::kLinkSignUp}, {"BUTTON01", A::kNextPage},
      {"BUTTON01", A::kClose}, {"BUTTON01", A::kPreviousPage}}},
    {"BG_POS", 4,
     {{"P5_JOIN", A::kLinkSignUp}, {"BUTTON01", A::kClose}, {"BUTTON01", A::kNextPage},
      {"BUTTON01", A::kPreviousPage}}},
    {"BG_POS", 4,
     {{"P6_SIGHUP", A::kLinkSignUp}, {"BUTTON01", A::kClose}, {"BUTTON01", A::kNextPage},
      {"BUTTON01", A::kPreviousPage}}},
    {"BG_POS", 5,
     {{"P7_WEBSITE", A::kLinkWebsite}, {"P7_SIGHUP", A::kLinkSignUp}, {"BUTTON01", A::kClose},
      {"BUTTON01", A::kNextPage}, {"BUTTON01", A::kPreviousPage}}},
    {"BG_POS", 4,
     {{"P8_READY", A::kLinkSignUp}, {"P8_NEED", A::kLinkNeed}, {"BUTTON01", A::kPreviousPage},
      {"BUTTON01", A::kClose}}},
};

// "01" .. "08".
String TwoDigits(int n) { return String::FromIntPadded(n, 10, 2); }

}  // namespace

ExtraMoneyScene::ExtraMoneyScene() = default;

ExtraMoneyScene::~ExtraMoneyScene() = default;

int ExtraMoneyScene::ActionOf(int nId) {
    const int page = nId >> 16;
    const int button = (nId & 0xFFFF) - 2;
    if (page < 1 || page > kPageCount || button < 0 || button >= kPages[page - 1].count) return -1;
    return kPages[page - 1].buttons[button].action;
}

int ExtraMoneyScene::Enter() {
    // The cursor stands where the mouse is, not at the corner until it moves.
    m_vCursor = GetKeptCursor();
    LoadCollection(&m_sprites, "data\\ExtraMoney.kan");
    m_cursorSprite.Load(SceneCursor::kCursorFile, GetImageCache());
    m_fade.Bind(m_sprites, "IN", "OUT");
    m_fade.Start();
    // The link buttons show only for the links the link file holds and the
    // browser would be given; a missing file leaves the table empty, every
    // link "Not Found" and no link button shown. Clicks read it afresh.
    ValueTable links;
    links.LoadFromFile(kLinkFile);
    for (int n = 1; n <= kPageCount; ++n) BuildPage(n, links);
    PlayMusic(kMusicTrack);
    return 1;
}

void ExtraMoneyScene::BuildPage(int nPage, const ValueTable& links) {
    const PageLayout& layout = kPages[nPage - 1];
    const String digits = TwoDigits(nPage);
    const String buttonPos = "DLG_" + digits + "_POS";
    const String pagePos = "DLG_" + digits + "_BG_POS";
    const String background = "DLG_" + digits + "_BG";

    ImageDialog* page = AddImageDialog(this, PageId(nPage), m_sprites, background.GetData(),
                                       FindLayoutLayer(m_sprites, pagePos.GetData(), layout.pageAnim, 0));
    page->SetEnabled(1);
    page->SetVisible(nPage == 1);
    page->SetDraggable(0);
    m_apPages[nPage - 1] = page;

    for (int k = 0; k < layout.count; ++k) {
        const String base = layout.buttons[k].base;
        const String normal = base + "_NORMAL", over = base + "_ON", press = base + "_PRESS";
        ImageButton* button =
            AddImageButton(page, ButtonId(nPage, k), m_sprites, {normal.GetData(), over.GetData(), press.GetData()},
                           FindLayoutLayer(m_sprites, buttonPos.GetData(), "BACKGROUND_POS", k),
                           PressOffset::kKit);
        const int action = layout.buttons[k].action;
        if (action <= kLinkSignUp) {
            const int usable = IsLinkUsable(links, action) ? 1 : 0;
            button->SetVisible(usable);
            button->SetEnabled(usable);
        }
    }
}

bool ExtraMoneyScene::IsLinkUsable(const ValueTable& links, int nKind) {
    return platform::IsOpenableLink(links.GetValue(nKind).GetData());
}

int ExtraMoneyScene::Leave() {
    m_fade.Unbind();
    m_sprites.Clear();
    StopMusic();
    m_cursorSprite.Release();
    DeleteChildren();
    SetKeptCursor(m_vCursor);
    for (ImageDialog*& page : m_apPages) page = nullptr;
    return 1;
}

int ExtraMoneyScene::GetShownPage() const {
    for (int n = 1; n <= kPageCount; ++n)
        if (m_apPages[n - 1] && m_apPages[n - 1]->IsVisible()) return n;
    return 0;
}

void ExtraMoneyScene::ShowPage(int nPage) {
    for (int n = 1; n <= kPageCount; ++n)
        if (m_apPages[n - 1]) m_apPages[n - 1]->SetVisible(n == nPage);
}

int ExtraMoneyScene::Update(float fElapsedTime, int bPaused) {
    // The timer runs first and in every frame, paused or not; the widgets
    // then see it, so a close during this frame starts its fade-out at 0.
    m_fade.AdvanceClock(fElapsedTime);
    if (bPaused) return 1;
    ProcessWidgets(fElapsedTime);
    TakePointer(&m_vCursor, kTakeMoveDownUp);
    m_fade.CheckEnd(this);
    return 1;
}

int ExtraMoneyScene::Render() {
    // The page, under the fade sprite while fading, then the cursor.
    RenderPage();
    Gf2D* gf2d = GetDevice();
    m_fade.DrawFade(gf2d);
    m_cursorSprite.Draw(gf2d, m_vCursor, m_fade.GetClock());
    return 1;
}

void ExtraMoneyScene::RenderPage() {
    Gf2D* gf2d = GetDevice();
    if (!gf2d) return;
    gf2d->Clear(Color(0, 0, 0));
    DrawWidgets();
}

int ExtraMoneyScene::OnEvent(int nId, int nCode, intptr_t x, intptr_t y) {
    const int action = ActionOf(nId);
    if (action >= 0 && nCode == ButtonClick) {
        PlayClickSound();
        const int page = nId >> 16;
        switch (action) {
            case kLinkNeed:
            case kLinkWebsite:
            case kLinkSignUp: OpenLink(action); break;
            case kNextPage: ShowPage(page + 1); break;
            case kPreviousPage: ShowPage(page - 1); break;
            case kClose: m_fade.FadeOutTo("SCENE_MAIN_MENU"); break;
        }
    } else if (action >= 0 && nCode == MouseEnter) {
        PlayHoverSound();
    }
    m_cursorSprite.TrackEvent(nId, action >= 0);
    return FrontEndScene::OnEvent(nId, nCode, x, y);
}

void ExtraMoneyScene::OpenLink(int nKind) {
    ValueTable links;
    if (!links.LoadFromFile(kLinkFile)) {
        WriteLog("Can't open  QXLink.qx");
        return;
    }
    if (nKind < 0 || nKind > 2) return;
    const String url = links.GetValue(nKind);
    // Only web links reach the browser; anything else (such as the "Not
    // Found" of a damaged file) is refused.
    if (!platform::OpenLink(url.GetData()))
        WriteLog("Link " + String::FromInt(nKind, 10) + " refused or not opened at ExtraMoneyScene::OpenLink");
}
