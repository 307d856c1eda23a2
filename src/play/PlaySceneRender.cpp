// The play scene's picture: the scene's state gathered into a frame view and
// drawn by the frame drawer, with the scene's own widgets (angel windows,
// quit dialog, pop-ups) and angel eggs drawn through its canvas.
#include <functional>

#include "engine/app/ShareData.h"
#include "engine/core/CpuSpeed.h"
#include "engine/gfx/Gf2D.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/TextWatch.h"
#include "gwk/Window.h"
#include "play/AngelEgg.h"
#include "play/Board.h"
#include "play/PlayBlur.h"
#include "play/PlayFrameDrawer.h"
#include "play/PlayScene.h"

namespace {

// The scene's part of the picture: its widget tree and its angel eggs.
class PlaySceneCanvas : public PlayCanvas {
public:
    using PlayCanvas::PlayCanvas;
    // Set by DrawStageFrame for a single frame. While one is unset, its pass draws nothing.
    std::function<void(WidgetPass)> drawWidgets;
    std::function<void()> drawAngels;

    void DrawWidgets(WidgetPass pass) override {
        if (drawWidgets) drawWidgets(pass);
    }
    void DrawAngels() override {
        if (drawAngels) drawAngels();
    }
};

} // namespace

// The catch-up depth is reset before the skip check, so a test that skips drawing still restarts
// the replay's catch-up count on every rendered frame.
int PlayScene::Render() {
    m_nCatchUpDepth = 0;
    if (IsDrawingSkipped() || !m_pBoard) return 1;
    DrawStageFrame();
    return 1;
}

// Advances the overlay blur by one step from the snapshot into the work surface. The progress
// persists in m_nBlurProgress between calls, and the number of passes depends on whether a
// tutorial page is current.
int PlayScene::BlurStep() {
    return BlurOverlayStep(&m_overlaySnapshot, &m_overlayWork, &m_nBlurProgress, BlurPasses(m_nTutorialPopup >= 0));
}

// The drawer gets pointers, not copies: the view points at the scene's art and texts, and the
// state block points at its caches. It can therefore fill and reuse the background cache, overlay
// snapshot and panel texts from one frame to the next.
void PlayScene::DrawStageFrame() {
    Gf2D* g = &GetGameSystem()->m_gf2d;
    PlayFrameView v;
    v.art.pBackground = &m_background;
    v.art.pEggs = &m_eggs;
    v.art.pCursor = &m_cursorSprites;
    v.art.pTablets = &m_tablets;
    v.art.pTexts = &m_texts;
    v.art.pSmallWhite = &m_fontSmallWhite;
    v.art.pSmallBlack = &m_fontSmallBlack;
    v.art.pScore = &m_fontScore;
    v.art.pScoreShadow = &m_fontScoreShadow;
    v.art.pSmallScore = &m_fontSmallScore;
    v.art.pSmallScoreShadow = &m_fontSmallScoreShadow;
    v.art.pTimer = &m_fontTimer;
    v.art.pTimerShadow = &m_fontTimerShadow;
    v.art.pNamed = &m_namedArt;
    v.pBoard = m_pBoard;
    v.bHasFrame = m_pCurrentFrame != nullptr;
    // The same time rule as the trophy and tutorial code, so what is drawn agrees with what the
    // rules saw. The recorded mouse is only set when a frame exists.
    v.fTime = m_pCurrentFrame ? m_pCurrentFrame->GetTime() : m_fStageClock;
    if (m_pCurrentFrame) v.ptFrameMouse = Point(m_pCurrentFrame->GetMouseX(), m_pCurrentFrame->GetMouseY());
    v.fStageClock = m_fStageClock;
    v.bAutoPlay = m_bAutoPlay != 0;
    v.bClassic = GetShare()->m_nGameMode == kGameModeClassic;
    v.fGauge = m_fGauge;
    v.fDoorTimer = m_fDoorTimer;
    v.bEggEntering = m_bEggEntering != 0;
    v.fDisplayedScore = m_fDisplayedScore;
    v.fTimeSinceRemoval = m_fTimeSinceRemoval;
    v.vLastRemovalPoint = m_vLastRemovalPoint;
    v.pGainText = &m_sGainText;
    GetSlideOffset(v.vPanelSlide);
    v.nProcessorMhz = m_pCpuSpeed ? m_pCpuSpeed->GetMhz() : 0;
    v.bDialogUp = IsDialogUp();
    v.bTutorialCurrent = m_nTutorialPopup >= 0;
    v.pTrophyText = &m_sTrophyText;
    v.pTutorialText = &m_sTutorialText;
    // Only when a text watch sink is installed. A trophy pop-up wins over a tutorial page. The
    // local client rect is shifted by the pop-up's global origin: at (100, 50) with client (0, 0,
    // 200, 80), the rect is (100, 50, 300, 130).
    if (textwatch::g_pSink != nullptr) {
        const Window* popup = m_nTrophyPopup >= 0     ? m_popups.TrophyOpening(m_nTrophyPopup)
                              : m_nTutorialPopup >= 0 ? m_popups.TutorialOpening(m_nTutorialPopup)
                                                      : nullptr;
        if (popup != nullptr) {
            Vec2 at;
            popup->LocalToGlobal(at, Vec2());
            Rect c;
            popup->GetClientRect(&c.left, &c.top, &c.right, &c.bottom);
            const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
            v.rcPopup = Rect(x + c.left, y + c.top, x + c.right, y + c.bottom);
        }
    }
    // The live cursor, kept apart from the recorded mouse of the frame.
    v.ptLiveCursor = m_ptCursor;

    PlayFrameState st;
    st.pbBackgroundCached = &m_bBackgroundCached;
    st.pBackgroundCache = &m_backgroundCache;
    st.pbOverlayCaptured = &m_bOverlayCaptured;
    st.pOverlaySnapshot = &m_overlaySnapshot;
    st.pOverlayWork = &m_overlayWork;
    st.pnBlurProgress = &m_nBlurProgress;
    st.pComboText = &m_sComboText;
    st.pPanelTexts = &m_panelTexts;
    st.pbNoFrameLogged = &m_bNoFrameLogged;

    PlaySceneCanvas canvas(g);
    // Each pass hides what belongs to the other pass, draws, then restores the earlier visibility.
    // Drawing therefore never changes what the update logic sees as shown.
    canvas.drawWidgets = [this, g](PlayCanvas::WidgetPass pass) {
        if (pass == PlayCanvas::WidgetPass::kFullFrame) {
            // Angel windows, Exit and the trophy pop-ups; the quit dialog and
            // the tutorial pages wait for the overlay.
            const int bDialog = m_pQuitDialog ? m_pQuitDialog->IsVisible() : 0;
            if (m_pQuitDialog) m_pQuitDialog->SetVisible(0);
            m_popups.HideTutorialForDraw();
            WindowContainer::Draw(g);
            m_popups.RestoreTutorialAfterDraw();
            if (m_pQuitDialog) m_pQuitDialog->SetVisible(bDialog);
            return;
        }
        // Over the snapshot: the quit dialog and the pop-ups, without the
        // angel windows and Exit.
        int shown[kAngelButtonCount] = {};
        // Each widget's own visibility is saved, so a hidden window stays hidden after the
        // restore.
        for (int i = 0; i < kAngelButtonCount; ++i)
            if (m_apAngelWidgets[i]) {
                shown[i] = m_apAngelWidgets[i]->IsVisible();
                m_apAngelWidgets[i]->SetVisible(0);
            }
        WindowContainer::Draw(g);
        for (int i = 0; i < kAngelButtonCount; ++i)
            if (m_apAngelWidgets[i]) m_apAngelWidgets[i]->SetVisible(shown[i]);
    };
    canvas.drawAngels = [this, g]() {
        for (int i = 0; i < m_nAngelCount; ++i) m_pAngels[i].Render(g);
    };
    // The lambdas capture this and g by value and are only called during this call.
    DrawPlayFrame(canvas, v, st);
}
