#include "scenes/ExtraMoneyScene.h"

#include "engine/app/ShareData.h"
#include "engine/core/Log.h"
#include "engine/core/ValueTable.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "platform/Links.h"
#include "scenes/GuardedSwitch.h"

namespace {

constexpr int kMusicTrack = 0;
constexpr int kHoverCue = 0;
constexpr int kClickCue = 1;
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

ShareData* Shared(const Scene& scene) { return dynamic_cast<ShareData*>(scene.GetGameSystem()); }

}  // namespace

ExtraMoneyScene::ExtraMoneyScene() = default;

ExtraMoneyScene::~ExtraMoneyScene() {
    delete m_pCursor;
    m_pCursor = nullptr;
}

int ExtraMoneyScene::ActionOf(int nId) {
    const int page = nId >> 16;
    const int button = (nId & 0xFFFF) - 2;
    if (page < 1 || page > kPageCount || button < 0 || button >= kPages[page - 1].count) return -1;
    return kPages[page - 1].buttons[button].action;
}

int ExtraMoneyScene::Enter() {
    m_nState = kFadingIn;
    m_nCursorAnim = 0;
    m_fStateTimer = 0.0f;
    m_sPendingScene = "";
    m_vCursor = Vec2(0.0f, 0.0f);

    GameSystem* gs = GetGameSystem();
    ImageCache* cache = gs ? &gs->m_imageCache : nullptr;
    m_sprites.SetImageCache(cache);
    m_sprites.LoadFromFile("data\\ExtraMoney.kan");
    delete m_pCursor;
    m_pCursor = new Sprite;
    m_pCursor->SetImageCache(cache);
    m_pCursor->LoadFromFile("data\\CURSOR.spr");

    for (int n = 1; n <= kPageCount; ++n) BuildPage(n);

    if (ShareData* share = Shared(*this))
        if (share->m_bSoundOn) share->m_aMusic[kMusicTrack].Play(1);
    return 1;
}

void ExtraMoneyScene::BuildPage(int nPage) {
    const PageLayout& layout = kPages[nPage - 1];
    const String digits = TwoDigits(nPage);
    const Sprite* buttonPos = m_sprites.Find("DLG_" + digits + "_POS");
    const Sprite* pagePos = m_sprites.Find("DLG_" + digits + "_BG_POS");
    const SpriteAnim* buttonLayout = buttonPos ? buttonPos->FindAnim("BACKGROUND_POS") : nullptr;
    const SpriteAnim* pageLayout = pagePos ? pagePos->FindAnim(layout.pageAnim) : nullptr;

    ImageDialog* page = new ImageDialog;
    page->m_nId = PageId(nPage);
    page->SetBackground(m_sprites.Find("DLG_" + digits + "_BG"));
    if (pageLayout) page->SetPositionFromFrame(pageLayout->GetLayer(0));
    page->FitToImage();
    page->SetEnabled(1);
    page->SetVisible(nPage == 1);
    page->SetDraggable(0);
    AddChild(page);
    m_apPages[nPage - 1] = page;

    for (int k = 0; k < layout.count; ++k) {
        const String base = layout.buttons[k].base;
        ImageButton* b = new ImageButton;
        b->m_nId = ButtonId(nPage, k);
        b->SetNormalSprite(m_sprites.Find(base + "_NORMAL"));
        b->SetHighlightSprite(m_sprites.Find(base + "_ON"));
        b->SetPressedSprite(m_sprites.Find(base + "_PRESS"));
        if (buttonLayout) b->SetPositionFromFrame(buttonLayout->GetLayer(k));
        b->FitToImage();
        page->AddChild(b);
    }
}

int ExtraMoneyScene::Leave() {
    m_sprites.Clear();
    if (ShareData* share = Shared(*this))
        for (MusicTrack& track : share->m_aMusic) track.Stop();
    delete m_pCursor;
    m_pCursor = nullptr;
    DeleteChildren();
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

void ExtraMoneyScene::PlayCue(int nCue) const {
    if (ShareData* share = Shared(*this))
        if (share->m_bSoundOn) share->m_aSounds[nCue].Play(0);
}

int ExtraMoneyScene::Update(float fElapsedTime, int bPaused) {
    m_fStateTimer += fElapsedTime;
    if (bPaused) return 1;
    GameSystem* gs = GetGameSystem();
    if (!gs) return 1;
    int accepted = 0;
    Process(fElapsedTime, gs->m_input, &accepted, Vec2(0.0f, 0.0f));
    for (MouseEvent* e : {&gs->m_input.move, &gs->m_input.leftDown, &gs->m_input.leftUp}) {
        if (!e->flag) continue;
        e->flag = 0;
        m_vCursor = Vec2(static_cast<float>(e->pos.x), static_cast<float>(e->pos.y));
    }
    if (m_nState == kFadingIn) return UpdateFadeIn();
    if (m_nState == kFadingOut) return UpdateFadeOut();
    return 1;
}

float ExtraMoneyScene::AnimDuration(const char* sprite, const char* anim) const {
    const Sprite* s = m_sprites.Find(sprite);
    const SpriteAnim* a = s ? s->FindAnim(anim) : nullptr;
    return a ? a->GetDuration() : 0.0f;
}

int ExtraMoneyScene::UpdateFadeIn() {
    if (!(AnimDuration("FADE_IN", "IN") > m_fStateTimer)) {
        m_fStateTimer = 0.0f;
        m_nState = kShowing;
    }
    return 1;
}

int ExtraMoneyScene::UpdateFadeOut() {
    if (!(AnimDuration("FADE_OUT", "OUT") > m_fStateTimer)) {
        m_fStateTimer = 0.0f;
        if (CanSwitchTo(*this, m_sPendingScene))
            m_sNextName = m_sPendingScene;
        else
            m_nState = kShowing;  // nowhere to go in this build: the pages stay
    }
    return 1;
}

int ExtraMoneyScene::Render() {
    if (m_nState == kFadingIn)
        RenderFadeIn();
    else if (m_nState == kFadingOut)
        RenderFadeOut();
    else
        RenderNormal();
    DrawCursor();
    return 1;
}

void ExtraMoneyScene::RenderPage() {
    GameSystem* gs = GetGameSystem();
    if (!gs) return;
    gs->m_gf2d.Clear(Color(0, 0, 0));
    Draw(&gs->m_gf2d);
}

void ExtraMoneyScene::RenderFadeIn() {
    RenderPage();
    if (const Sprite* fade = m_sprites.Find("FADE_IN"))
        fade->DrawAnim(&GetGameSystem()->m_gf2d, 0, Vec2(0.0f, 0.0f), m_fStateTimer);
}

void ExtraMoneyScene::RenderFadeOut() {
    RenderPage();
    if (const Sprite* fade = m_sprites.Find("FADE_OUT"))
        fade->DrawAnim(&GetGameSystem()->m_gf2d, 0, Vec2(0.0f, 0.0f), m_fStateTimer);
}

void ExtraMoneyScene::RenderNormal() { RenderPage(); }

int ExtraMoneyScene::DrawCursor() {
    if (m_pCursor && GetGameSystem()) m_pCursor->DrawAnim(&GetGameSystem()->m_gf2d, m_nCursorAnim, m_vCursor, m_fStateTimer);
    return 1;
}

int ExtraMoneyScene::OnEvent(int nId, int nCode, intptr_t x, intptr_t y) {
    const int action = ActionOf(nId);
    if (action >= 0) {
        const int page = nId >> 16;
        if (nCode == ButtonClick) {
            PlayCue(kClickCue);
            switch (action) {
                case kLinkNeed:
                case kLinkWebsite:
                case kLinkSignUp: OpenLink(action); break;
                case kNextPage: ShowPage(page + 1); break;
                case kPreviousPage: ShowPage(page - 1); break;
                case kClose:
                    m_sPendingScene = "SCENE_MAIN_MENU";
                    m_fStateTimer = 0.0f;
                    m_nState = kFadingOut;
                    break;
            }
        } else if (nCode == MouseEnter) {
            PlayCue(kHoverCue);
        }
        m_nCursorAnim = 1;
    } else if (nId == 0) {
        m_nCursorAnim = 0;
    }
    return WindowContainer::OnEvent(nId, nCode, x, y);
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
