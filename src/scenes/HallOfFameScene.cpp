#include "scenes/HallOfFameScene.h"

#include "engine/app/ShareData.h"
#include "engine/gfx/Gf2D.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "play/GameProgress.h"
#include "scenes/SceneWidgets.h"

namespace {

constexpr const char* kLayout = "HOF_POSITION";
constexpr const char* kLayoutAnim = "ANIMATION_1";
constexpr const char* kSceneMainMenu = "SCENE_MAIN_MENU";

float FirstAnimDuration(const Window* popup) {
    const Dialog* d = static_cast<const Dialog*>(popup);
    const Sprite* s = d ? d->GetBackground() : nullptr;
    const SpriteAnim* a = s ? s->GetAnim(0) : nullptr;
    return a ? a->GetDuration() : 0.0f;
}

}  // namespace

HallOfFameScene::HallOfFameScene() = default;

HallOfFameScene::~HallOfFameScene() {
    delete m_pCounters;
    m_pCounters = nullptr;
}

String HallOfFameScene::HofPath() const {
    const GameShareData* share = GetShareData();
    return GetModeFolder(kModeFolderHallOfFame, share ? share->GetProfileFolder() : String()) + kTrophyFileName;
}

int HallOfFameScene::TrophyOf(int nId, unsigned family) {
    const unsigned id = static_cast<unsigned>(nId);
    if (id < family || id >= family + static_cast<unsigned>(kTrophyCount)) return -1;
    return static_cast<int>(id - family);
}

int HallOfFameScene::Enter() {
    m_fade.Start(GetDevice());
    delete m_pCounters;
    m_pCounters = new TrophyCounters;
    m_pCounters->LoadFromFile(HofPath());  // a missing file leaves every counter 0
    const Vec2 kept = GetKeptCursor();
    m_cursor = Point(static_cast<int>(kept.x), static_cast<int>(kept.y));
    m_cursorSprite.Load(SceneCursor::kMouseCursor, GetImageCache());
    LoadCollection(&m_sprites, "data\\hof.kan");
    BuildWidgets();
    PlayMusic(kMusicTrack);
    return 1;
}

SceneImageButton* HallOfFameScene::AddTrophyButton(int nId, const String& normal, const String& over,
                                                   const String& click, int nLayer) {
    SceneImageButton* b = new SceneImageButton;
    b->m_nId = nId;
    b->SetNormalSprite(m_sprites.Find(normal));
    b->SetHighlightSprite(m_sprites.Find(over));
    b->SetPressedSprite(m_sprites.Find(click));
    b->SetPositionFromFrame(FindLayoutLayer(m_sprites, kLayout, kLayoutAnim, nLayer));
    b->FitToImage();
    b->SetText("");
    m_pPanel->AddChild(b);
    return b;
}

PopupAnimation* HallOfFameScene::AddPopup(int nId, const String& background, int bFit) {
    PopupAnimation* p = new PopupAnimation;
    p->m_nId = nId;
    p->SetBackground(m_sprites.Find(background));
    p->SetPositionFromFrame(FindLastLayer(m_sprites, kLayout, kLayoutAnim));
    if (bFit) p->FitToImage();
    p->SetEnabled(1);
    p->SetVisible(0);
    AddChild(p);
    return p;
}

void HallOfFameScene::BuildWidgets() {
    m_pPanel = AddImageDialog(this, 0, m_sprites, "HOF_BG", FindLastLayer(m_sprites, kLayout, kLayoutAnim));
    m_pPanel->SetEnabled(1);
    m_pPanel->SetVisible(1);
    m_pPanel->SetDraggable(0);

    AddTrophyButton(kIdBack, "BACK_N", "BACK_O", "BACK_C", 0);
    for (int i = 0; i < kTrophyCount; ++i) {
        const String locked = "TRP_B_" + String::FromInt(i, 10);
        AddTrophyButton(BaseId(i), locked, locked, locked, i + 1);
    }
    for (int i = 0; i < kTrophyCount; ++i) {
        const String n = String::FromInt(i, 10);
        SceneImageButton* earned = AddTrophyButton(EarnedId(i), "TRP_N_" + n, "TRP_O_" + n, "TRP_C_" + n, i + 1);
        const int isEarned = m_pCounters ? m_pCounters->IsTrophyEarned(i) : 0;
        earned->SetEnabled(isEarned);
        earned->SetVisible(isEarned);
        m_apEarned[i] = earned;
    }
    for (int i = 0; i < kTrophyCount; ++i) {
        PopupAnimation* opening = AddPopup(OpeningId(i), "TRP_ANIMATEIN_" + String::FromInt(i, 10), 1);
        opening->SetDraggable(1);
        m_apOpening[i] = opening;
    }
    for (int i = 0; i < kTrophyCount; ++i) {
        PopupAnimation* closing = AddPopup(ClosingId(i), "TRP_ANIMATEOUT_" + String::FromInt(i, 10), 0);
        closing->SetDraggable(0);
        m_apClosing[i] = closing;
    }

    m_pDescription = new SceneImageButton;
    m_pDescription->m_nId = 0;
    m_pDescription->SetPosition(Vec2(185.0f, 80.0f));
    m_pDescription->SetSize(Vec2(295.0f, 45.0f));
    m_pDescription->SetAlignment(AlignCentre);
    m_pDescription->SetText("");
    m_pDescription->SetVisible(1);
    m_pDescription->SetEnabled(0);
    m_pPanel->AddChild(m_pDescription);
}

int HallOfFameScene::Leave() {
    StopMusic();
    // The counters go back as they were read (validated).
    if (m_pCounters) m_pCounters->SaveToFile(HofPath());
    delete m_pCounters;
    m_pCounters = nullptr;
    SetKeptCursor(Vec2(static_cast<float>(m_cursor.x), static_cast<float>(m_cursor.y)));
    m_cursorSprite.Release();
    m_sprites.Clear();
    DeleteChildren();
    m_pPanel = nullptr;
    m_pDescription = nullptr;
    for (int i = 0; i < kTrophyCount; ++i) m_apEarned[i] = nullptr, m_apOpening[i] = m_apClosing[i] = nullptr;
    m_fade.Release();
    return 1;
}

int HallOfFameScene::Update(float fElapsedTime, int) {
    m_fade.Advance(fElapsedTime, this);
    ProcessWidgets(fElapsedTime);
    for (int i = 0; i < kTrophyCount; ++i) {
        PopupAnimation* opening = m_apOpening[i];
        if (opening && opening->IsVisible() && FirstAnimDuration(opening) < opening->GetTimer())
            opening->SetEnabled(1);  // it holds its last frame and waits for a press
    }
    for (int i = 0; i < kTrophyCount; ++i) {
        PopupAnimation* closing = m_apClosing[i];
        if (closing && closing->IsEnabled() && closing->IsVisible() && FirstAnimDuration(closing) < closing->GetTimer()) {
            closing->SetVisible(0);
            closing->SetEnabled(0);
            closing->ResetTimer();
            if (m_apEarned[i]) m_apEarned[i]->SetVisible(1);
            if (m_pPanel) m_pPanel->SetEnabled(1);
        }
    }
    TakePointer(&m_cursor, kTakeMoveDownUp);
    return 1;
}

int HallOfFameScene::Render() {
    Gf2D* gf2d = GetDevice();
    if (!gf2d) return 1;
    gf2d->PushState();
    gf2d->PushState();
    DrawWidgets();
    gf2d->PopState();
    m_cursorSprite.Draw(gf2d, Vec2(static_cast<float>(m_cursor.x), static_cast<float>(m_cursor.y)), m_fade.GetClock());
    gf2d->PopState();
    m_fade.DrawOver(gf2d);
    return 1;
}

void HallOfFameScene::SetDescription(const String& text) {
    if (m_pDescription) m_pDescription->SetText(text);
}

int HallOfFameScene::OnEvent(int nId, int nCode, intptr_t x, intptr_t y) {
    const int base = TrophyOf(nId, 0xF0040000u);
    const int earned = TrophyOf(nId, 0xF0010000u);
    if (nId == kIdBack && nCode == ButtonClick) {
        m_fade.FadeOutTo(kSceneMainMenu);
        if (m_pPanel) m_pPanel->SetEnabled(0);  // and with it every control on it
        PlayCue(kClickCue);
    } else if (nId == kIdBack && nCode == MouseEnter) {
        PlayCue(kPointCue);
        SetDescription("Back To Main Menu");
    } else if (base >= 0 && nCode == MouseEnter) {
        SetDescription(GetTrophyText(base));
    } else if (earned >= 0 && nCode == MouseEnter) {
        SetDescription(GetTrophyText(earned));
        PlayCue(kPointCue);
    } else if (earned >= 0 && nCode == ButtonClick) {
        m_apEarned[earned]->SetVisible(0);
        m_apOpening[earned]->SetVisible(1);
        m_apOpening[earned]->SetEnabled(0);
        m_apOpening[earned]->ResetTimer();
        if (m_pPanel) m_pPanel->SetEnabled(0);
        PlayCue(kCardOpenCue);
    } else if (nCode == DialogDragStart) {
        PlayCue(kCardCloseCue);
        const int opening = TrophyOf(nId, 0xF0020000u);
        if (opening >= 0) {
            m_apOpening[opening]->SetVisible(0);
            m_apOpening[opening]->SetEnabled(0);
            m_apOpening[opening]->ResetTimer();
            m_apClosing[opening]->SetVisible(1);
            m_apClosing[opening]->SetEnabled(1);
            m_apClosing[opening]->ResetTimer();
        }
    }
    return FrontEndScene::OnEvent(nId, nCode, x, y);
}

String HallOfFameScene::GetDescription() const { return m_pDescription ? m_pDescription->GetText() : String(); }

int HallOfFameScene::IsTrophyShown(int i) const { return m_apEarned[i] && m_apEarned[i]->IsVisible(); }

int HallOfFameScene::IsOpeningShown(int i) const { return m_apOpening[i] && m_apOpening[i]->IsVisible(); }

int HallOfFameScene::IsClosingShown(int i) const { return m_apClosing[i] && m_apClosing[i]->IsVisible(); }

int HallOfFameScene::IsPanelEnabled() const { return m_pPanel && m_pPanel->IsEnabled(); }
